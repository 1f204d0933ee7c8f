/*
 * Turns a path's entry status into the device's attribute word, or its errno value into the last
 * error.
 */
#include "platform/core/file_attributes.h"

#include "platform/core/file_status.h"
#include "platform/core/last_error.h"
#include "platform/core/unicode.h"

#include <cerrno>
#include <string>

DWORD GetFileAttributesW(const char16_t* path) {
  const std::string name = Utf16ToUtf8(path);
  EntryStatus status;
  // An empty name counts as missing, without asking the environment.
  const int error = name.empty() ? ENOENT : ReadEntryStatus(name, status);
  if (error != 0) {
    SetLastError(ErrorFromErrno(error));
    return INVALID_FILE_ATTRIBUTES;
  }
  return status.attributes;
}
