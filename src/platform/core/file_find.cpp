/*
 * FindFirstFileW takes a snapshot of the matching entries and returns the Search that holds them
 * as the handle. FindNextFileW only moves an index through it, so files created or removed later
 * do not change the listing. The caller passes each valid handle to FindClose once, which frees
 * the Search; a failed FindFirstFileW leaves nothing to close.
 */
#include "platform/core/file_find.h"

#include "platform/core/environment.h"
#include "platform/core/file_status.h"
#include "platform/core/last_error.h"
#include "platform/core/name_pattern.h"
#include "platform/core/unicode.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FoundEntry {
  std::u16string name;
  EntryStatus status;
};

// The matches are read up front, in byte order; the handle walks them.
struct Search {
  std::vector<FoundEntry> entries;
  // Index of the entry to report next: 1 after FindFirstFileW succeeds, entries.size() when all
  // are reported.
  size_t next = 0;
};

void Fill(const FoundEntry& entry, WIN32_FIND_DATAW& found) {
  // Clearing the record also ends cFileName: the copy below adds no terminator, and ReadMatches
  // admits only names shorter than MAX_PATH.
  found = {};
  found.dwFileAttributes = entry.status.attributes;
  // A size of 5 GiB, 0x140000000, is split into 1 here and 0x40000000 in the low half.
  found.nFileSizeHigh = static_cast<DWORD>(entry.status.size >> 32);
  found.nFileSizeLow = static_cast<DWORD>(entry.status.size);
  std::copy(entry.name.begin(), entry.name.end(), found.cFileName);
}

// 0 or the errno value of reading the folder.
int ReadMatches(const std::string& folder, const std::string& pattern,
                std::vector<FoundEntry>& entries) {
  std::vector<std::string> names;
  // A folder that is not there is a path not found, as on the device.
  if (const int error = CurrentEnvironment().ListFolder(folder.empty() ? "/" : folder, names))
    return error == ENOENT ? ENOTDIR : error;
  for (const std::string& name : names) {
    FoundEntry found;
    const std::optional<std::u16string> wide = Utf8ToUtf16(name);
    if (!NameMatchesPattern(name, pattern) || !wide || wide->size() >= MAX_PATH)
      continue;
    // An entry whose status cannot be read, such as a dangling link or a file removed since the
    // listing, is skipped and does not fail the search.
    if (ReadEntryStatus(folder + "/" + name, found.status) != 0 || !found.status.listable)
      continue;
    found.name = *wide;
    entries.push_back(std::move(found));
  }
  return 0;
}

} // namespace

HANDLE FindFirstFileW(const char16_t* pattern, WIN32_FIND_DATAW* found) {
  const std::string text = Utf16ToUtf8(pattern);
  const size_t slash = text.rfind('/');
  if (!found || slash == std::string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto* search = new Search;
  const int error = ReadMatches(text.substr(0, slash), text.substr(slash + 1), search->entries);
  if (error != 0 || search->entries.empty()) {
    delete search;
    SetLastError(error != 0 ? ErrorFromErrno(error) : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  Fill(search->entries[search->next++], *found);
  return search;
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* found) {
  auto* search = static_cast<Search*>(handle);
  if (!search || handle == INVALID_HANDLE_VALUE || !found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The index stays at the end, so further calls fail the same way.
  if (search->next == search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(search->entries[search->next++], *found);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  delete static_cast<Search*>(handle);
  return TRUE;
}
