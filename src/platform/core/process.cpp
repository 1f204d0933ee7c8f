/*
 * Turns a device-style request into a host process in three steps: reject parameters that have no
 * counterpart here, resolve the image name to a file, and have the environment start it. Each
 * failing step sets the last-error code before returning FALSE.
 */
#include "platform/core/process.h"

#include <cerrno>

#include "platform/core/environment.h"
#include "platform/core/last_error.h"
#include "platform/core/program_lookup.h"
#include "platform/core/unicode.h"

BOOL CreateProcessW(const char16_t* image, const char16_t* commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment,
                    const char16_t* currentFolder, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation) {
  if (!image || processAttributes || threadAttributes || inheritHandles || creationFlags ||
      environment || currentFolder || startupInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string name = Utf16ToUtf8(image);
  const std::optional<std::string> file = FindProgram(name);
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The program sees the name as the caller gave it in argv[0], not the path that the lookup
  // found.
  std::vector<std::string> args{name};
  if (commandLine)
    args.push_back(Utf16ToUtf8(commandLine));
  int pid = 0;
  if (const int error = CurrentEnvironment().StartProcess(*file, args, pid)) {
    SetLastError(ErrorFromErrno(error));
    return FALSE;
  }
  // A Linux process's first thread has the process's own id, so one number fills both fields.
  if (processInformation)
    *processInformation = {nullptr, nullptr, static_cast<DWORD>(pid), static_cast<DWORD>(pid)};
  return TRUE;
}
