// The calling thread's last-error code, set by a failing system call. The
// codes are the device's; errno values without a counterpart there are passed
// on as application-defined codes (bit 29 set), so they stay non-zero and
// tell the cause apart.
#pragma once

#include "platform/core/system_types.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_NO_PROC_SLOTS = 89;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD kApplicationErrorBit = 0x20000000;

DWORD GetLastError();
void SetLastError(DWORD code);

// The device's code for an errno value; never 0 for a non-zero errno.
DWORD ErrorFromErrno(int error);
