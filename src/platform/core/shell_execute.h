// Shell execution under the device's name: start a program, or open a
// document or URL with the desktop's default application (xdg-open).
#pragma once

#include <cstddef>

#include "platform/core/system_types.h"

constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x40;
constexpr int SW_SHOWNORMAL = 1;

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  const char16_t* lpVerb;
  const char16_t* lpFile;
  const char16_t* lpParameters;
  const char16_t* lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  const char16_t* lpClass;
  void* hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};

static_assert(!kDeviceAbi || sizeof(SHELLEXECUTEINFO) == 60);
static_assert(!kDeviceAbi || offsetof(SHELLEXECUTEINFO, lpFile) == 16);
static_assert(!kDeviceAbi || offsetof(SHELLEXECUTEINFO, nShow) == 28);
static_assert(!kDeviceAbi || offsetof(SHELLEXECUTEINFO, hProcess) == 56);

// One pair of double quotes around lpFile is removed first. A program (a bare
// name found as FindProgram finds it, or a path to an executable regular
// file) starts with argv {program, lpParameters}; an existing document is
// opened by xdg-open with its absolute path, a URL by xdg-open as it is. A
// null verb and "open" both mean this default action. Returns once the
// process has started, without waiting; FALSE with GetLastError set when
// there is nothing to start. hProcess is never filled in: nothing here would
// close it. The owner window, folder and show command have no use here.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
