// For tests: the host system with faults put in on purpose. It fails the nth
// call of a kind with a chosen errno, cuts a write short as a filling disk
// does, and fixes the clock; every other call goes to the base environment.
// Put it in force with EnvironmentScope. Safe to use from several threads.
#pragma once

#include <map>
#include <mutex>
#include <optional>

#include "platform/core/environment_wrapper.h"

enum class CallKind { Create, Open, Read, Write, Sync, SyncFolder, Rename, Remove, StartProcess };

class FaultInjectingEnvironment : public EnvironmentWrapper {
public:
  explicit FaultInjectingEnvironment(Environment& base = Environment::Posix())
      : EnvironmentWrapper(base) {}

  // The nth call of that kind through this environment (the first is 1)
  // fails with error and does nothing else.
  void FailCall(CallKind kind, int nth, int error);
  // The nth write stores only the first half of its bytes (rounded down)
  // and reports that; every later write fails with ENOSPC, as on a disk
  // that has just filled up.
  void ShortenWrite(int nth);
  // Now() gives this time from here on.
  void FixClock(const LocalTime& time);
  // The calls of that kind made through this environment so far, failed ones
  // included.
  int Calls(CallKind kind) const;

  int CreateNew(const std::string& path, uint32_t mode, int& file) override;
  int OpenForReading(const std::string& path, int& file) override;
  int Read(int file, char* buffer, size_t size, size_t& got) override;
  int Write(int file, const char* data, size_t size, size_t& written) override;
  int Sync(int file) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int SyncFolder(const std::string& path) override;
  LocalTime Now() override;
  int StartProcess(const std::string& file, const std::vector<std::string>& args,
                   int& processId) override;

private:
  // Counts the call and gives the errno it is to fail with, or 0.
  int Count(CallKind kind);

  mutable std::mutex mutex;
  std::map<CallKind, int> calls;
  std::map<std::pair<CallKind, int>, int> failures;
  int shortWrite = 0;
  bool diskFull = false;
  std::optional<LocalTime> fixedTime;
};
