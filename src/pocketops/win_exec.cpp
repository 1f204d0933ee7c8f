#include "platform/core/last_error.h"
#include "platform/core/process.h"
#include "platform/core/shell_execute.h"
#include "pocketops/pocketops.h"

namespace {

constexpr char16_t kOpenVerb[] = u"open";

} // namespace

int32_t WinExecCE(const char16_t* program, const char16_t* commandLine) {
  PROCESS_INFORMATION processInformation{};
  if (!CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                      &processInformation))
    return static_cast<int32_t>(GetLastError());
  // The start leaves the program detached, so the handles are 0 and there is
  // nothing of ours to close; the program is not waited for.
  return 0;
}

int32_t cmdWinexec(const char16_t* fileOrProgram) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = nullptr;
  info.lpVerb = kOpenVerb;
  info.lpFile = fileOrProgram;
  info.lpParameters = nullptr;
  info.lpDirectory = nullptr;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteEx(&info);
  return 0;
}
