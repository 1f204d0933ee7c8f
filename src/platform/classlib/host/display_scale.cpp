#include "platform/classlib/host/display_scale.h"

#include "platform/classlib/host/host_display.h"

#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr double minScale = 1, maxScale = 4;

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

double& CurrentScale() {
  static double scale =
      ScaleFromSettings(std::getenv("TALLYSTRIP_SCALE"), XftDpi(), std::getenv("GDK_SCALE"));
  return scale;
}

} // namespace

double ScaleFromSettings(const char* ownScale, const char* xftDpi, const char* gdkScale) {
  const double setting = ScaleSetting(ownScale, xftDpi, gdkScale).value_or(1);
  return std::clamp(std::round(setting * 4) / 4, minScale, maxScale);
}

double DisplayScale() {
  return CurrentScale();
}

void SetDisplayScale(double scale) {
  CurrentScale() = scale;
}

int ToHostPixels(int devicePixels) {
  return static_cast<int>(std::lround(devicePixels * DisplayScale()));
}

int ToDevicePixels(int hostPixels) {
  return static_cast<int>(std::lround(hostPixels / DisplayScale()));
}
