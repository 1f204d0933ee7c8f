// The factor S at which the class library draws. The program lays its windows
// out in the device's pixels; on the host every bound, font, border and
// picture is S times larger. Device and host pixels meet only here.
#pragma once

// S from the settings: the program's own TALLYSTRIP_SCALE, else the desktop's
// Xft.dpi / 96, else GDK_SCALE (each may be absent: null). A setting that is
// not a positive number is passed over. Rounded to a quarter and kept within
// 1 to 4: below 1 a device pixel would no longer map back to itself.
double ScaleFromSettings(const char* ownScale, const char* xftDpi, const char* gdkScale);

// The process's S, read once from the environment and the display's X resources.
// GTK's file dialog is given the same scale (GDK_SCALE, GDK_DPI_SCALE) unless
// the user set those.
double DisplayScale();
// Windows made afterwards are drawn at this scale, and so is a GTK dialog
// when GTK has not started yet. For tests.
void SetDisplayScale(double scale);

int ToHostPixels(int devicePixels);
int ToDevicePixels(int hostPixels);
