// libPocketops.so: a few device services behind plain C exports that take
// only 32-bit integers and NUL-terminated UTF-16 strings. The library keeps no
// pointer a caller passes in beyond the call.
#pragma once

#include <cstdint>

#define POCKETOPS_EXPORT extern "C" __attribute__((visibility("default")))

// Asks the connection manager for the Internet connection, synchronously.
// 1 when connected, 0 otherwise. The connection is never released.
POCKETOPS_EXPORT int32_t ConnectToNetwork(int32_t timeoutSeconds);

// Starts program with commandLine as its one argument and does not wait.
// 0 when started, else the system's error code (never 0).
POCKETOPS_EXPORT int32_t WinExecCE(const char16_t* program, const char16_t* commandLine);

// Opens a document or URL, or starts a program, through the shell. Always 0.
POCKETOPS_EXPORT int32_t cmdWinexec(const char16_t* fileOrProgram);

// Mode 0 (or negative) shows the open dialog, mode 1 the save dialog; the
// filter list (description NUL pattern ... NUL NUL), initial folder and
// default extension (no dot) may each be null. Returns the chosen full path
// or "CANCEL", never null. The text belongs to the library: copy it at once;
// it stays valid until the next call of myOpenSaveDialog.
POCKETOPS_EXPORT const char16_t* myOpenSaveDialog(int32_t mode, const char16_t* initialFolder,
                                                  const char16_t* filterList,
                                                  const char16_t* defaultExtension);
