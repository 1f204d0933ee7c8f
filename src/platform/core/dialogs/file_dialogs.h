// The device's open and save file dialogs, shown with FLTK's native file
// chooser. The user's choice comes back as a full path in the record's file
// buffer.
#pragma once

#include <cstddef>

#include "platform/core/system_types.h"

constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_EXPLORER = 0x80000;

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char16_t* lpstrFilter;
  char16_t* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  char16_t* lpstrFile;
  DWORD nMaxFile;
  char16_t* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const char16_t* lpstrInitialDir;
  const char16_t* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char16_t* lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  const char16_t* lpTemplateName;
};

static_assert(!kDeviceAbi || sizeof(OPENFILENAMEW) == 76);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, lpstrFilter) == 12);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, lpstrFile) == 28);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, nMaxFile) == 32);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, lpstrInitialDir) == 44);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, lpstrTitle) == 48);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, Flags) == 52);
static_assert(!kDeviceAbi || offsetof(OPENFILENAMEW, lpstrDefExt) == 60);

// Both show a modal chooser and return TRUE with the chosen path in
// lpstrFile, or FALSE when the user cancels or the path does not fit
// nMaxFile. lpstrDefExt (no dot) is added to a name whose last component has
// no dot after its first character. With OFN_PATHMUSTEXIST a name in a
// missing folder is refused and the user chooses again; with
// OFN_OVERWRITEPROMPT (save) the user is asked before an existing file, by its
// final name, is chosen. A null or empty initial folder means the user's
// documents folder (UserDocumentsFolder), a null or empty title "Open" or
// "Save As". The other flags mean nothing here.
BOOL GetOpenFileNameW(OPENFILENAMEW* record);
BOOL GetSaveFileNameW(OPENFILENAMEW* record);
