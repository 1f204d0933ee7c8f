#include "platform/core/environment.h"

#include <atomic>
#include <cerrno>

namespace {

// Null while no scope is in force. Atomic, because a worker thread may read
// it while a test's scope ends on another.
std::atomic<Environment*> scoped{nullptr};

} // namespace

Environment& CurrentEnvironment() {
  Environment* environment = scoped.load();
  return environment ? *environment : Environment::Posix();
}

EnvironmentScope::EnvironmentScope(Environment& environment)
    : previous(scoped.exchange(&environment)) {}

EnvironmentScope::~EnvironmentScope() {
  scoped.store(previous);
}

int WriteAll(Environment& environment, int file, std::string_view data) {
  while (!data.empty()) {
    size_t written = 0;
    if (const int error = environment.Write(file, data.data(), data.size(), written))
      return error;
    // A write that stores nothing would otherwise be retried for ever.
    if (written == 0)
      return EIO;
    data.remove_prefix(written);
  }
  return 0;
}
