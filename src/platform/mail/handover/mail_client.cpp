/*
 * Starts xdg-email directly, with no shell between, so the URI and the path arrive as single
 * arguments unchanged. The call blocks until xdg-email exits.
 */
#include "platform/mail/handover/mail_client.h"

#include "platform/core/program_lookup.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

size_t AttachmentUriBytes(const std::string& path) {
  // An upper bound: a path of 40 bytes counts as 8 + 120 = 128.
  return std::string("&attach=").size() + 3 * path.size();
}

bool HandToMailClient(const std::string& mailtoUri, const std::optional<std::string>& attachment) {
  const std::optional<std::string> program = FindProgram("xdg-email");
  if (!program)
    return false;
  // These pointers borrow the callers' strings, which outlive the spawn.
  std::vector<char*> argv{const_cast<char*>("xdg-email")};
  if (attachment) {
    argv.push_back(const_cast<char*>("--attach"));
    argv.push_back(const_cast<char*>(attachment->c_str()));
  }
  argv.push_back(const_cast<char*>(mailtoUri.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
