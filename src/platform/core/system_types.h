// The device's basic types, as its system calls take them. Handles and window
// handles are pointer-sized: on the device's 32-bit ABI each is four bytes.
#pragma once

#include <cstdint>

using BOOL = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using UINT = uint32_t;
using HRESULT = int32_t;
using HANDLE = void*;
using HWND = void*;
using HINSTANCE = void*;
using HMODULE = void*;
using LPARAM = intptr_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Records whose layout must match the device's 32-bit ABI check it with this.
constexpr bool kDeviceAbi = sizeof(void*) == 4;
