// The running program's own file, under the device's call name.
#pragma once

#include "platform/core/system_types.h"

// Writes the full path of the running program (module must be null: the
// program itself) as NUL-terminated UTF-16 and returns its length without
// the NUL; returns 0 when it cannot be read or does not fit in size units.
DWORD GetModuleFileNameW(HMODULE module, char16_t* fileName, DWORD size);
