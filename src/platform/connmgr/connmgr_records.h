// The connection manager's records and values, under the device's names and
// in the device's layout: the connect takes them, and its test seam reports them.
#pragma once

#include <cstddef>

#include "platform/core/system_types.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};

// {436EF144-B4FB-4863-A041-8F905A62C572}: the Internet destination.
constexpr GUID IID_DestNetInternet = {
    0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x8000;

// Status values reported through the connect's status argument.
constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;
constexpr DWORD CONNMGR_STATUS_NOPATHTODESTINATION = 0x20;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

struct CONNMGR_CONNECTIONINFO {
  DWORD cbSize;
  DWORD dwParams;
  DWORD dwFlags;
  DWORD dwPriority;
  BOOL bExclusive;
  BOOL bDisabled;
  GUID guidDestNet;
  HWND hWnd;
  uint32_t uMsg;
  LPARAM lParam;
  uint32_t ulMaxCost;
  uint32_t ulMinRcvBw;
  uint32_t ulMaxConnLatency;
};

static_assert(sizeof(GUID) == 16);
static_assert(offsetof(CONNMGR_CONNECTIONINFO, guidDestNet) == 24);
static_assert(!kDeviceAbi || sizeof(CONNMGR_CONNECTIONINFO) == 64);
static_assert(!kDeviceAbi || offsetof(CONNMGR_CONNECTIONINFO, hWnd) == 40);
