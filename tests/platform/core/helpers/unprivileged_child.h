// Runs a piece of a test in a child process, optionally as a user without
// privileges, so that permission checks apply even when the tests run as
// root (as in CI). The child's result comes back as text through a pipe.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The user the child switches to when run as root; none when there is no such user.
inline std::optional<std::pair<uid_t, gid_t>> UnprivilegedIds() {
  if (getuid() != 0)
    return std::make_pair(getuid(), getgid());
  const passwd* nobody = getpwnam("nobody");
  if (!nobody)
    return std::nullopt;
  return std::make_pair(nobody->pw_uid, nobody->pw_gid);
}

// The body's text, or none when the child could not run it to the end.
inline std::optional<std::string> RunInChild(const std::function<std::string()>& body,
                                             bool unprivileged = false) {
  const auto ids = UnprivilegedIds();
  if (unprivileged && !ids)
    return std::nullopt;
  int channel[2];
  if (pipe(channel) != 0)
    return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (unprivileged && getuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(ids->second) != 0 || setuid(ids->first) != 0))
      _exit(3);
    const std::string text = body();
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
      const ssize_t written = write(channel[1], data, left);
      if (written <= 0)
        _exit(4);
      data += written;
      left -= static_cast<size_t>(written);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return text;
}

inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
  return RunInChild(body, true);
}
