// The environment that calls the host system directly. Only core's own
// sources see this; everyone else reaches it as Environment::Posix().
#pragma once

#include "platform/core/environment.h"

// Implements the environment interface on the host's own system calls and holds no state of its
// own, so the one shared instance needs no set-up. Files and locks are descriptors kept by the
// caller and passed back in. Apart from the clock, methods return 0 for success or an errno value.
class PosixEnvironment final : public Environment {
public:
  int CreateNew(const std::string& path, uint32_t mode, int& file) override;
  int OpenForReading(const std::string& path, int& file) override;
  // Read and Write may move fewer bytes than asked, so callers loop on the count; a Read that gets
  // 0 bytes has reached the end.
  int Read(int file, char* buffer, size_t size, size_t& got) override;
  int Write(int file, const char* data, size_t size, size_t& written) override;
  int Sync(int file) override;
  int Close(int file) override;
  int CopyModeAndOwner(int file, const FileStatus& source) override;
  int StatusOf(int file, FileStatus& status) override;
  int Status(const std::string& path, FileStatus& status) override;
  int CheckAccess(const std::string& path, AccessCheck check) override;
  int ReadLink(const std::string& path, std::string& target) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int SyncFolder(const std::string& path) override;
  int ListFolder(const std::string& path, std::vector<std::string>& names) override;
  int CreateFolder(const std::string& path, uint32_t mode) override;
  int LockFolder(const std::string& path, int& lock) override;
  LocalTime Now() override;
  // In posix_process_start.cpp.
  int StartProcess(const std::string& file, const std::vector<std::string>& args,
                   int& processId) override;
};
