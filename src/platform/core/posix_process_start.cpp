// Starting a program detached from us: a double fork around posix_spawn.
#include "platform/core/posix_environment.h"

#include "platform/core/toolkit_variables.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the intermediate process reports back through the pipe.
struct StartReport {
  int error;
  pid_t pid;
};

// Everything posix_spawn needs, prepared before the fork so that the
// intermediate process does nothing but spawn, report and exit.
class SpawnSetup {
public:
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
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

} // namespace

int PosixEnvironment::StartProcess(const std::string& file, const std::vector<std::string>& args,
                                   int& processId) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> environment = EnvironmentForStartedPrograms();
  std::vector<char*> envp;
  for (const std::string& entry : environment)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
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
                               argv.data(), envp.data());
    (void)!write(report[1], &result, sizeof result);
    _exit(0);
  }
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
  processId = result.pid;
  return result.error;
}
