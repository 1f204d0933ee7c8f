// The device screen's work area and the sizes of its bars and borders, under
// the device's call names. They come from the device profile: the program
// lays its windows out for the handheld's screen whatever the host's is.
#pragma once

#include "platform/core/system_types.h"

struct RECT {
  int32_t left, top, right, bottom;
};

constexpr UINT SPI_GETWORKAREA = 48;
// Only SPI_GETWORKAREA is known here: fills the RECT that `value` points to.
BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT winIni);

constexpr int SM_CXBORDER = 5;
constexpr int SM_CYMENU = 15;
// 0 for a metric not known here.
int GetSystemMetrics(int index);
