// An environment that hands every call to another one: the base for
// environments that change a few calls and keep the rest.
#pragma once

#include "platform/core/environment.h"

// Passes the arguments on untouched and returns the base's result as it came, so error codes and
// output parameters keep the base's meaning. A derived class overrides the calls it wants to
// change. To pass one of those on, it calls EnvironmentWrapper's version, because base is private.
// A wrapper is itself an Environment, so wrappers can be stacked or put in force with an
// EnvironmentScope.
class EnvironmentWrapper : public Environment {
public:
  // REQUIRES: base outlives the wrapper.
  explicit EnvironmentWrapper(Environment& base) : base(base) {}

  int CreateNew(const std::string& path, uint32_t mode, int& file) override {
    return base.CreateNew(path, mode, file);
  }
  int OpenForReading(const std::string& path, int& file) override {
    return base.OpenForReading(path, file);
  }
  int Read(int file, char* buffer, size_t size, size_t& got) override {
    return base.Read(file, buffer, size, got);
  }
  // One call here is one call on the base, and a short write is reported as it is. WriteAll does
  // the repeating, through this virtual call, so an override that shortens writes takes effect on
  // each round.
  int Write(int file, const char* data, size_t size, size_t& written) override {
    return base.Write(file, data, size, written);
  }
  int Sync(int file) override { return base.Sync(file); }
  int Close(int file) override { return base.Close(file); }
  int CopyModeAndOwner(int file, const FileStatus& source) override {
    return base.CopyModeAndOwner(file, source);
  }
  int StatusOf(int file, FileStatus& status) override { return base.StatusOf(file, status); }
  int Status(const std::string& path, FileStatus& status) override {
    return base.Status(path, status);
  }
  int CheckAccess(const std::string& path, AccessCheck check) override {
    return base.CheckAccess(path, check);
  }
  int ReadLink(const std::string& path, std::string& target) override {
    return base.ReadLink(path, target);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return base.Rename(from, to);
  }
  int Remove(const std::string& path) override { return base.Remove(path); }
  int SyncFolder(const std::string& path) override { return base.SyncFolder(path); }
  int ListFolder(const std::string& path, std::vector<std::string>& names) override {
    return base.ListFolder(path, names);
  }
  int CreateFolder(const std::string& path, uint32_t mode) override {
    return base.CreateFolder(path, mode);
  }
  int LockFolder(const std::string& path, int& lock) override {
    return base.LockFolder(path, lock);
  }
  LocalTime Now() override { return base.Now(); }
  int StartProcess(const std::string& file, const std::vector<std::string>& args,
                   int& processId) override {
    return base.StartProcess(file, args, processId);
  }

private:
  // Held by reference and not owned: destroying the wrapper leaves the base alone.
  Environment& base;
};
