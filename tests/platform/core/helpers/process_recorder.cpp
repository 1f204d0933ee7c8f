// Started by the tests in place of a real program: writes what it received
// (argc, the bytes of argv, its environment, open descriptors, signal mask
// and actions, its ids) to $RECORD_DIR/<pid>, then exits.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

std::string Hex(const char* text) {
  std::string hex;
  for (const char* p = text; *p; ++p) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(*p));
    hex += digits;
  }
  return hex;
}

std::string OpenDescriptors() {
  std::string list;
  DIR* folder = opendir("/proc/self/fd");
  if (!folder)
    return "?";
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(folder))
      continue;
    list += std::string(list.empty() ? "" : ",") + entry->d_name;
  }
  closedir(folder);
  return list;
}

std::string BlockedSignals() {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  std::string list;
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&mask, sig) == 1)
      list += std::string(list.empty() ? "" : ",") + std::to_string(sig);
  return list;
}

const char* ActionOf(int sig) {
  struct sigaction action;
  sigaction(sig, nullptr, &action);
  return action.sa_handler == SIG_DFL   ? "default"
         : action.sa_handler == SIG_IGN ? "ignore"
                                        : "handler";
}

} // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("RECORD_DIR");
  if (!folder)
    return 0;
  std::string text = "argc=" + std::to_string(argc) + "\n";
  for (int i = 0; i < argc; ++i)
    text += "argv=" + Hex(argv[i]) + "\n";
  for (char** entry = environ; *entry; ++entry)
    text += "env=" + Hex(*entry) + "\n";
  text += "fds=" + OpenDescriptors() + "\n";
  text += "blocked=" + BlockedSignals() + "\n";
  text += std::string("sigint=") + ActionOf(SIGINT) + "\n";
  text += "pid=" + std::to_string(getpid()) + "\n";
  text += "ppid=" + std::to_string(getppid()) + "\n";
  // Written under a temporary name, so a reader never sees half a record.
  const std::string path = std::string(folder) + "/" + std::to_string(getpid());
  FILE* file = std::fopen((path + ".part").c_str(), "w");
  if (!file)
    return 1;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 1;
}
