/*
 * Each overridden call except Now goes through Count first, which numbers it within its kind and
 * looks up a planned errno; a nonzero one is returned at once, otherwise the call goes on to
 * EnvironmentWrapper. One mutex guards the counters, the plans and the fixed time, and it is
 * released before the wrapped call. Counters only go up, so a fault must be planned before the
 * call it is meant for.
 */
#include "platform/core/testing/fault_injecting_environment.h"

#include <cerrno>

void FaultInjectingEnvironment::FailCall(CallKind kind, int nth, int error) {
  std::lock_guard lock(mutex);
  // Planning the same kind and number again replaces the errno, and an errno of 0 cancels the
  // fault.
  failures[{kind, nth}] = error;
}

void FaultInjectingEnvironment::ShortenWrite(int nth) {
  std::lock_guard lock(mutex);
  shortWrite = nth;
}

void FaultInjectingEnvironment::FixClock(const LocalTime& time) {
  std::lock_guard lock(mutex);
  fixedTime = time;
}

int FaultInjectingEnvironment::Calls(CallKind kind) const {
  std::lock_guard lock(mutex);
  const auto found = calls.find(kind);
  return found == calls.end() ? 0 : found->second;
}

int FaultInjectingEnvironment::Count(CallKind kind) {
  std::lock_guard lock(mutex);
  // A kind not seen yet starts at 0, so its first call is 1. After FailCall(Read, 2, EIO) the
  // first Read finds no entry for {Read, 1}, and the second gets EIO.
  const int nth = ++calls[kind];
  const auto found = failures.find({kind, nth});
  return found == failures.end() ? 0 : found->second;
}

int FaultInjectingEnvironment::CreateNew(const std::string& path, uint32_t mode, int& file) {
  if (const int error = Count(CallKind::Create))
    return error;
  return EnvironmentWrapper::CreateNew(path, mode, file);
}

int FaultInjectingEnvironment::OpenForReading(const std::string& path, int& file) {
  if (const int error = Count(CallKind::Open))
    return error;
  return EnvironmentWrapper::OpenForReading(path, file);
}

int FaultInjectingEnvironment::Read(int file, char* buffer, size_t size, size_t& got) {
  if (const int error = Count(CallKind::Read))
    return error;
  return EnvironmentWrapper::Read(file, buffer, size, got);
}

int FaultInjectingEnvironment::Write(int file, const char* data, size_t size, size_t& written) {
  if (const int error = Count(CallKind::Write))
    return error;
  bool shorten = false;
  {
    // Count takes this same non-recursive mutex, so it must have returned before the lock here.
    std::lock_guard lock(mutex);
    if (diskFull)
      return ENOSPC;
    // The counter is at least 1 by now, so the default shortWrite of 0 matches no write.
    if (calls[CallKind::Write] == shortWrite)
      shorten = diskFull = true;
  }
  // A 7-byte write chosen for shortening passes on 3 bytes.
  return EnvironmentWrapper::Write(file, data, shorten ? size / 2 : size, written);
}

int FaultInjectingEnvironment::Sync(int file) {
  if (const int error = Count(CallKind::Sync))
    return error;
  return EnvironmentWrapper::Sync(file);
}

int FaultInjectingEnvironment::Rename(const std::string& from, const std::string& to) {
  if (const int error = Count(CallKind::Rename))
    return error;
  return EnvironmentWrapper::Rename(from, to);
}

int FaultInjectingEnvironment::Remove(const std::string& path) {
  if (const int error = Count(CallKind::Remove))
    return error;
  return EnvironmentWrapper::Remove(path);
}

int FaultInjectingEnvironment::SyncFolder(const std::string& path) {
  if (const int error = Count(CallKind::SyncFolder))
    return error;
  return EnvironmentWrapper::SyncFolder(path);
}

LocalTime FaultInjectingEnvironment::Now() {
  {
    std::lock_guard lock(mutex);
    if (fixedTime)
      return *fixedTime;
  }
  return EnvironmentWrapper::Now();
}

int FaultInjectingEnvironment::StartProcess(const std::string& file,
                                            const std::vector<std::string>& args, int& processId) {
  if (const int error = Count(CallKind::StartProcess))
    return error;
  return EnvironmentWrapper::StartProcess(file, args, processId);
}
