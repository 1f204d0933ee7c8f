/*
 * Shows the open or save dialog that mode selects from a table and returns either the shared
 * buffer or the constant kCancel, so the caller has nothing to free. Because the buffer is shared,
 * calls must not overlap.
 */
#include "platform/core/dialogs/file_dialogs.h"
#include "pocketops/pocketops.h"

namespace {

constexpr char16_t kCancel[] = u"CANCEL";
// Counted in char16_t units, ending NUL included, not in bytes.
constexpr DWORD kFileBufferSize = 4960;
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = kOpenFlags | OFN_OVERWRITEPROMPT | OFN_EXTENSIONDIFFERENT;

struct DialogMode {
  DWORD flags;
  BOOL (*show)(OPENFILENAMEW*);
};

constexpr DialogMode kModes[] = {{kOpenFlags, GetOpenFileNameW}, {kSaveFlags, GetSaveFileNameW}};

// The library's only state: the chosen path lives here until the next call.
char16_t fileBuffer[kFileBufferSize];

} // namespace

const char16_t* myOpenSaveDialog(int32_t mode, const char16_t* initialFolder,
                                 const char16_t* filterList, const char16_t* defaultExtension) {
  if (mode < 0)
    mode = 0;
  // Mode 2 and above returns before the buffer is touched, so an earlier path stays intact.
  if (mode > 1)
    return kCancel;
  OPENFILENAMEW record{};
  record.lStructSize = sizeof record;
  record.lpstrFilter = filterList;
  record.lpstrFile = fileBuffer;
  record.nMaxFile = kFileBufferSize;
  record.lpstrInitialDir = initialFolder;
  record.Flags = kModes[mode].flags;
  record.lpstrDefExt = defaultExtension;
  // The dialog reads this buffer as its initial file name; without the reset the last choice would
  // be offered again.
  fileBuffer[0] = u'\0';
  return kModes[mode].show(&record) ? fileBuffer : kCancel;
}
