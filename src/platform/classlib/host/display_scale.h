// The factor S at which the class library draws. The program lays its windows
// out in the device's pixels; on the host every bound, font, border and
// picture is S times larger. Device and host pixels meet only here.
#pragma once

#include "platform/classlib/host/screen_room.h"

#include <string>

// S from the settings: the program's own TALLYSTRIP_SCALE, else the desktop's
// Xft.dpi / 96, else GDK_SCALE (each may be absent: null). A setting that is
// not a positive number is passed over. Rounded to a quarter and kept within
// 1 to 4: below 1 a device pixel would no longer map back to itself.
double ScaleFromSettings(const char* ownScale, const char* xftDpi, const char* gdkScale);

// The largest S from `wanted` down to 1, in quarter steps, at which a window
// of the given size in device pixels fits the room in its frame; 1 when none
// does.
double ScaleThatFits(double wanted, int deviceWidth, int deviceHeight, const TScreenRoom& room);

// What GTK is told to draw its file dialog at: a whole factor for everything
// (GDK_SCALE) and one more for its fonts (GDK_DPI_SCALE). GTK sizes its fonts
// by the desktop's Xft.dpi (may be null) of its own accord, so the font
// factor leaves that part out.
struct TGtkScale {
  std::string Scale, DpiScale;
};
TGtkScale GtkScaleFor(double scale, const char* xftDpi);

// The process's S, read once from the environment and the display's X
// resources, and lowered until the main window, which fills the device's work
// area, fits the host screen's. GTK's file dialog is given the same scale
// unless the user set GDK_SCALE or GDK_DPI_SCALE.
double DisplayScale();
// Windows made afterwards are drawn at this scale, and so is a GTK dialog
// when GTK has not started yet. For tests.
void SetDisplayScale(double scale);

int ToHostPixels(int devicePixels);
int ToDevicePixels(int hostPixels);
