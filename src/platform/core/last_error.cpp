#include "platform/core/last_error.h"

#include <cerrno>

namespace {

// One per thread, as on the device. The program and the companion library
// each carry a copy; each reads only what its own calls set.
thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrnoCode {
  int error;
  DWORD code;
};

constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EAGAIN, ERROR_NO_PROC_SLOTS},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {E2BIG, ERROR_FILENAME_EXCED_RANGE},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
};

} // namespace

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD code) {
  lastError = code;
}

DWORD ErrorFromErrno(int error) {
  if (error == 0)
    return ERROR_SUCCESS;
  for (const ErrnoCode& entry : kErrnoCodes)
    if (entry.error == error)
      return entry.code;
  return kApplicationErrorBit | static_cast<DWORD>(error);
}
