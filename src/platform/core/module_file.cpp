/*
 * Resolves the kernel's link to the running executable and hands the path out as UTF-16, writing
 * to the buffer only once it is known to fit.
 */
#include "platform/core/module_file.h"

#include "platform/core/unicode.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

DWORD GetModuleFileNameW(HMODULE module, char16_t* fileName, DWORD size) {
  if (module || !fileName || size == 0)
    return 0;
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long target without notice, so a full buffer counts as failure.
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path))
    return 0;
  const std::optional<std::u16string> wide = Utf8ToUtf16(std::string(path, length));
  if (!wide || wide->size() >= size)
    return 0;
  std::copy(wide->begin(), wide->end(), fileName);
  fileName[wide->size()] = u'\0';
  return static_cast<DWORD>(wide->size());
}
