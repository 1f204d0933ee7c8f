// The attributes behind GetFileAttributesW and the folder enumeration, from
// one stat of the path with symbolic links followed. Core-internal.
#pragma once

#include "platform/core/system_types.h"

#include <string>

struct FileStatus {
  DWORD attributes = 0;
  // Folders and regular files; FIFOs, sockets and devices are not listed.
  bool listable = false;
  uint64_t size = 0;
};

// 0, or the errno value of the failed stat.
int ReadFileStatus(const std::string& path, FileStatus& status);
