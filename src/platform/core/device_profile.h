// The handheld the program was laid out for: its screen, work area and the
// sizes of the system's bars and borders. Windows are sized in its pixels.
#pragma once

struct TDeviceRect {
  int Left, Top, Right, Bottom;
};

struct TDeviceProfile {
  int ScreenWidth;
  int ScreenHeight;
  int PixelsPerInch;
  TDeviceRect WorkArea;
  int MenuBarHeight;
  int BorderWidth;
};

inline constexpr TDeviceProfile DeviceProfile{240, 320, 96, {0, 26, 240, 294}, 26, 1};
