// File attributes under the device's names. Here a folder is a directory, a
// file is read-only when this user may not write it, and hidden when its name
// starts with ".". Symbolic links are followed.
#pragma once

#include "platform/core/system_types.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// INVALID_FILE_ATTRIBUTES with GetLastError set when the path is missing or
// cannot be reached (a dangling link included).
DWORD GetFileAttributesW(const char16_t* path);
