// Process creation under the device's name. The new program receives the
// command line as one argument, exactly as given: no shell, no splitting.
#pragma once

#include <cstddef>

#include "platform/core/system_types.h"

// The device's record; here both handles stay 0 because the started program
// is detached at once and there is nothing to close. The ids are filled in.
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

static_assert(!kDeviceAbi || sizeof(PROCESS_INFORMATION) == 16);
static_assert(!kDeviceAbi || offsetof(PROCESS_INFORMATION, dwProcessId) == 8);

struct SECURITY_ATTRIBUTES;
struct STARTUPINFOW;

// Starts image with argv {image, commandLine} ({image} for a null command
// line); an image name without "/" is looked up as FindProgram does. The
// image must not be null; the attributes, environment, folder and start-up
// information must be null and the flags 0, as the device requires. Returns FALSE with GetLastError
// set when the program cannot be started, a command line the kernel will not take as one argument
// included; it is never cut short.
BOOL CreateProcessW(const char16_t* image, const char16_t* commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment,
                    const char16_t* currentFolder, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);
