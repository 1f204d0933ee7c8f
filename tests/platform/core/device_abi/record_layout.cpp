// Compiled for the device's 32-bit ABI by the record_layout_32bit test: every
// record the program hands to a system call must have the device's byte
// layout there, or the sizes it writes into cbSize-style fields would lie.
#include <cstddef>

#include "platform/connmgr/connmgr.h"
#include "platform/core/dialogs/file_dialogs.h"
#include "platform/core/local_time.h"
#include "platform/core/process.h"
#include "platform/core/shell_execute.h"

// The offsets below hold only with 4-byte pointers and handles; a 64-bit build would widen those
// fields and move what follows them.
static_assert(sizeof(void*) == 4, "build this with -m32");
static_assert(kDeviceAbi);

// Two 4-byte handles followed by two 4-byte ids: 4 * 4 = 16, with no padding.
static_assert(sizeof(PROCESS_INFORMATION) == 16);
static_assert(offsetof(PROCESS_INFORMATION, hThread) == 4);
static_assert(offsetof(PROCESS_INFORMATION, dwProcessId) == 8);
static_assert(offsetof(PROCESS_INFORMATION, dwThreadId) == 12);

// hProcess is the last field, so its offset of 56 plus 4 bytes gives the full 60.
static_assert(sizeof(SHELLEXECUTEINFO) == 60);
static_assert(offsetof(SHELLEXECUTEINFO, fMask) == 4);
static_assert(offsetof(SHELLEXECUTEINFO, hwnd) == 8);
static_assert(offsetof(SHELLEXECUTEINFO, lpVerb) == 12);
static_assert(offsetof(SHELLEXECUTEINFO, lpFile) == 16);
static_assert(offsetof(SHELLEXECUTEINFO, lpParameters) == 20);
static_assert(offsetof(SHELLEXECUTEINFO, lpDirectory) == 24);
static_assert(offsetof(SHELLEXECUTEINFO, nShow) == 28);
static_assert(offsetof(SHELLEXECUTEINFO, hInstApp) == 32);
static_assert(offsetof(SHELLEXECUTEINFO, hProcess) == 56);

// nFileOffset and nFileExtension are 16-bit and share the four bytes from 56, which is why
// lpstrDefExt follows at 60. The last field starts at 72 and ends the record at 76.
static_assert(sizeof(OPENFILENAMEW) == 76);
static_assert(offsetof(OPENFILENAMEW, hwndOwner) == 4);
static_assert(offsetof(OPENFILENAMEW, lpstrFilter) == 12);
static_assert(offsetof(OPENFILENAMEW, nFilterIndex) == 24);
static_assert(offsetof(OPENFILENAMEW, lpstrFile) == 28);
static_assert(offsetof(OPENFILENAMEW, nMaxFile) == 32);
static_assert(offsetof(OPENFILENAMEW, lpstrInitialDir) == 44);
static_assert(offsetof(OPENFILENAMEW, lpstrTitle) == 48);
static_assert(offsetof(OPENFILENAMEW, Flags) == 52);
static_assert(offsetof(OPENFILENAMEW, nFileOffset) == 56);
static_assert(offsetof(OPENFILENAMEW, nFileExtension) == 58);
static_assert(offsetof(OPENFILENAMEW, lpstrDefExt) == 60);
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) == 72);

// The 16-byte GUID at 24 pushes hWnd to 40, and ulMaxConnLatency at 60 closes the record at 64. A
// caller puts this size into cbSize, so a shift in any field would change what the call is told.
static_assert(sizeof(CONNMGR_CONNECTIONINFO) == 64);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, dwParams) == 4);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, dwPriority) == 12);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, guidDestNet) == 24);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, hWnd) == 40);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, uMsg) == 44);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, lParam) == 48);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, ulMaxConnLatency) == 60);

// Eight 16-bit fields, so the size does not depend on the pointer width.
static_assert(sizeof(SYSTEMTIME) == 16);
