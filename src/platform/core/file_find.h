// Folder enumeration under the device's names. FindFirstFileW takes a folder
// and a name pattern ("/home/a/*.txt"; see name_pattern.h) and reports the
// folders and regular files that match, symbolic links followed and
// dangling ones, FIFOs, sockets, devices, "." and ".." left out, in byte
// order of their names so that a listing is stable.
#pragma once

#include "platform/core/system_types.h"

constexpr DWORD MAX_PATH = 260;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  char16_t cFileName[MAX_PATH];
};

static_assert(sizeof(WIN32_FIND_DATAW) == 40 + 2 * MAX_PATH);

// The first match, or INVALID_HANDLE_VALUE with GetLastError set:
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND or
// ERROR_ACCESS_DENIED when the folder cannot be read. A name longer than the
// record holds is skipped. The times are left 0.
HANDLE FindFirstFileW(const char16_t* pattern, WIN32_FIND_DATAW* found);
// FALSE with ERROR_NO_MORE_FILES after the last match.
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* found);
BOOL FindClose(HANDLE search);
