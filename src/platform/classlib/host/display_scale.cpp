#include "platform/classlib/host/display_scale.h"

#include "platform/classlib/host/host_display.h"
#include "platform/core/device_profile.h"
#include "platform/core/toolkit_variables.h"

#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr double minScale = 1, maxScale = 4, scaleStep = 0.25;

// The main window runs down the device's work area, inside its borders.
constexpr int mainWidth =
    DeviceProfile.WorkArea.Right - DeviceProfile.WorkArea.Left - 2 * DeviceProfile.BorderWidth;
constexpr int mainHeight =
    DeviceProfile.WorkArea.Bottom - DeviceProfile.WorkArea.Top - 2 * DeviceProfile.BorderWidth;

std::optional<double> PositiveNumber(const char* text) {
  if (!text || !*text)
    return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

std::optional<double> ScaleSetting(const char* ownScale, const char* xftDpi, const char* gdkScale) {
  if (auto own = PositiveNumber(ownScale))
    return own;
  if (auto dpi = PositiveNumber(xftDpi))
    return *dpi / 96;
  return PositiveNumber(gdkScale);
}

// The desktop's Xft.dpi, when a display can be opened to ask.
const char* XftDpi() {
  if (!fl_display && !DisplayAvailable())
    return nullptr;
  return XGetDefault(fl_display, "Xft", "dpi");
}

// GTK's factors need a few decimals at most. They are written from whole
// numbers: a double's shortest form touches some 100 kB of the C++ library's
// tables, at every start.
std::string Decimal(double value) {
  constexpr long millionthsInOne = 1000000;
  const long millionths = std::lround(value * millionthsInOne);
  std::string fraction = std::to_string(millionthsInOne + millionths % millionthsInOne).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return std::to_string(millionths / millionthsInOne) + (fraction.empty() ? "" : "." + fraction);
}

// GTK reads its scale when it starts, at the first dialog.
void HandScaleToGtk(double scale) {
  const TGtkScale gtk = GtkScaleFor(scale, XftDpi());
  SetToolkitVariables({{"GDK_SCALE", gtk.Scale}, {"GDK_DPI_SCALE", gtk.DpiScale}});
}

// The window manager is asked for its frame only when the window might not
// fit with the allowance: the answer takes it a moment.
double FittedToScreen(double wanted) {
  if (wanted <= minScale || !fl_display)
    return wanted;
  const double roughly = ScaleThatFits(wanted, mainWidth, mainHeight, HostScreenRoom(false));
  if (roughly == wanted)
    return wanted;
  return ScaleThatFits(wanted, mainWidth, mainHeight, HostScreenRoom(true));
}

double& CurrentScale() {
  static double scale = [] {
    const double wanted =
        ScaleFromSettings(std::getenv("TALLYSTRIP_SCALE"), XftDpi(), std::getenv("GDK_SCALE"));
    const double settled = FittedToScreen(wanted);
    HandScaleToGtk(settled);
    return settled;
  }();
  return scale;
}

} // namespace

double ScaleFromSettings(const char* ownScale, const char* xftDpi, const char* gdkScale) {
  const double setting = ScaleSetting(ownScale, xftDpi, gdkScale).value_or(1);
  return std::clamp(std::round(setting * 4) / 4, minScale, maxScale);
}

double ScaleThatFits(double wanted, int deviceWidth, int deviceHeight, const TScreenRoom& room) {
  const auto fits = [&](double scale) {
    return std::lround(deviceWidth * scale) + room.FrameWidth <= room.WorkWidth &&
           std::lround(deviceHeight * scale) + room.FrameHeight <= room.WorkHeight;
  };
  double scale = wanted;
  while (scale > minScale && !fits(scale))
    scale -= scaleStep;
  return std::max(scale, minScale);
}

TGtkScale GtkScaleFor(double scale, const char* xftDpi) {
  const int whole = static_cast<int>(scale);
  const double gtkOwnFontScale = PositiveNumber(xftDpi).value_or(96) / 96;
  return {std::to_string(whole), Decimal(scale / whole / gtkOwnFontScale)};
}

double DisplayScale() {
  return CurrentScale();
}

void SetDisplayScale(double scale) {
  CurrentScale() = scale;
  HandScaleToGtk(scale);
}

int ToHostPixels(int devicePixels) {
  return static_cast<int>(std::lround(devicePixels * DisplayScale()));
}

int ToDevicePixels(int hostPixels) {
  return static_cast<int>(std::lround(hostPixels / DisplayScale()));
}
