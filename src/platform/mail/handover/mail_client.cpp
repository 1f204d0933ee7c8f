#include "platform/mail/handover/mail_client.h"

#include "platform/core/program_lookup.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool HandToMailClient(const std::string& mailtoUri) {
  const std::optional<std::string> program = FindProgram("xdg-email");
  if (!program || mailtoUri.size() > kMaxArgumentBytes)
    return false;
  char* argv[] = {const_cast<char*>("xdg-email"), const_cast<char*>(mailtoUri.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv, environ) != 0)
    return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
