/*
 * Turns a shell-execute request into the start of one process. ShellExecuteEx converts and
 * unquotes the file name, then tries it as a program, as an existing path and as a URL, in that
 * order. The first kind that fits decides: if its start fails, the later kinds are not tried. Each
 * failure sets a last-error code before FALSE is returned.
 */
#include "platform/core/shell_execute.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/environment.h"
#include "platform/core/last_error.h"
#include "platform/core/program_lookup.h"
#include "platform/core/unicode.h"

namespace {

std::string StripQuotes(std::string text) {
  // The length check keeps a lone quote from counting as both ends.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

bool Exists(const std::string& path) {
  FileStatus status;
  return CurrentEnvironment().Status(path, status) == 0;
}

// scheme ":" with a scheme of two or more letters, digits, "+", "-", "."
// starting with a letter.
bool IsUrl(std::string_view text) {
  const size_t colon = text.find(':');
  // A colon at index 1 is taken for a drive letter, as in C:/a, and is refused; in mailto:a it
  // stands at index 6 and passes.
  if (colon == std::string_view::npos || colon < 2 ||
      !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  for (char c : text.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  return true;
}

BOOL Start(const std::string& file, const std::vector<std::string>& args) {
  int pid = 0;
  // StartProcess gives 0 or an errno, which is translated here for GetLastError.
  if (const int error = CurrentEnvironment().StartProcess(file, args, pid)) {
    SetLastError(ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

BOOL Open(const std::string& target) {
  const std::optional<std::string> opener = FindProgram("xdg-open");
  if (!opener) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return Start(*opener, {"xdg-open", target});
}

} // namespace

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFO) || !info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->lpVerb && Utf16ToUtf8(info->lpVerb) != "open") {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const std::string file = StripQuotes(Utf16ToUtf8(info->lpFile));
  std::optional<std::string> program;
  if (file.find('/') == std::string::npos)
    program = FindProgram(file);
  else if (IsExecutableFile(file))
    program = file;
  if (program) {
    std::vector<std::string> args{file};
    if (info->lpParameters)
      args.push_back(Utf16ToUtf8(info->lpParameters));
    return Start(*program, args);
  }
  // Existing paths come before URLs, so a file named mailto:a is opened as a file.
  if (!file.empty() && Exists(file)) {
    // Absolute, so that a name starting with "-" cannot pass for an option.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    if (!error)
      return Open(path.string());
  }
  if (IsUrl(file))
    return Open(file);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}
