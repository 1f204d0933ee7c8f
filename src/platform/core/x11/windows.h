// Top-level windows of the desktop, under the device's call names: finding a
// window by its title, restoring it and bringing it to the front. Each call
// speaks to the X display on a connection of its own, so it works before the
// program has opened its own.
#pragma once

#include "platform/core/system_types.h"

constexpr int SW_RESTORE = 9;

// The first top-level window whose title is windowName (and, when className is
// given, whose WM_CLASS class is className); null when there is none or no display.
HWND FindWindowW(const char16_t* className, const char16_t* windowName);

// Only SW_RESTORE is known here: un-minimises and shows the window.
BOOL ShowWindow(HWND window, int command);

// Asks the window manager to activate the window (raises and focuses it without one).
BOOL SetForegroundWindow(HWND window);
