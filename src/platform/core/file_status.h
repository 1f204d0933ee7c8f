// The attributes behind GetFileAttributesW and the folder enumeration, from
// the environment's status of the path with symbolic links followed.
// Core-internal.
#pragma once

#include "platform/core/system_types.h"

#include <string>

struct EntryStatus {
  DWORD attributes = 0;
  // Folders and regular files; FIFOs, sockets and devices are not listed.
  bool listable = false;
  uint64_t size = 0;
};

// 0, or the errno value of the failed status call.
int ReadEntryStatus(const std::string& path, EntryStatus& status);
