/*
 * Finds the file that a program name stands for and starts programs so that they do not remain
 * children of this process. The file found can be handed to StartDetached, which prepares
 * arguments and spawn settings, then forks a short-lived process to call posix_spawn. That process
 * sends the error code and new process id back over a pipe. StartDetached waits for this report,
 * so a failed start is returned as an errno value.
 */
#include "platform/core/program_start.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ExecutableFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length == static_cast<ssize_t>(sizeof path))
    return {};
  std::string folder(path, static_cast<size_t>(length));
  return folder.substr(0, folder.rfind('/'));
}

// What the intermediate process reports back through the pipe.
struct StartReport {
  int error;
  pid_t pid;
};

// Everything posix_spawn needs, prepared before the fork so that the
// intermediate process does nothing but spawn, report and exit.
class SpawnSetup {
public:
  // Blocked and ignored signals would pass on to the new program, so the mask is emptied and every
  // signal set to its default. Descriptors from 3 up are closed, leaving the standard three.
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  // A copy would destroy the same spawn objects twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

} // namespace

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos)
    return name;
  if (name.empty())
    return std::nullopt;
  std::vector<std::string> folders{ExecutableFolder()};
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    // "/a::/b" gives "/a" and "/b": the empty entry at 3 is passed over, and start ends at 7,
    // beyond the size of 6.
    for (size_t start = 0; start <= list.size();) {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
        end = list.size();
      // An empty entry would mean the working folder; that is never searched.
      if (end > start)
        folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const std::string& folder : folders) {
    if (folder.empty())
      continue;
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate))
      return candidate;
  }
  return std::nullopt;
}

int StartDetached(const std::string& file, const std::vector<std::string>& args, pid_t& pid) {
  // The pointers refer into args, which must stay unchanged until the spawn is done.
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  SpawnSetup setup;

  // Double fork: the intermediate process spawns the program, reports, and
  // exits at once; we reap it, and the program is re-parented to init.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    return errno;
  const pid_t intermediate = fork();
  if (intermediate < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (intermediate == 0) {
    StartReport result{};
    result.error = posix_spawn(&result.pid, file.c_str(), &setup.actions, &setup.attributes,
                               argv.data(), environ);
    (void)!write(report[1], &result, sizeof result);
    // _exit skips exit handlers and the flushing of stdio buffers copied from the parent, which
    // would otherwise be written twice.
    _exit(0);
  }
  // With the parent's write end closed, the read below sees end of file if the intermediate
  // process dies without reporting, instead of waiting forever.
  close(report[1]);
  StartReport result{EIO, 0};
  ssize_t got;
  do
    got = read(report[0], &result, sizeof result);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (got != static_cast<ssize_t>(sizeof result))
    return EIO;
  // The id has meaning only when the returned error is 0.
  pid = result.pid;
  return result.error;
}
