// File attributes under the device's names. Here a folder is a directory, a
// file is read-only when this user may not write it, and hidden when its name
// starts with ".". Symbolic links are followed.
#pragma once

#include "platform/core/file_attribute_flags.h"

// INVALID_FILE_ATTRIBUTES with GetLastError set when the path is missing or
// cannot be reached (a dangling link included).
DWORD GetFileAttributesW(const char16_t* path);
