#include "platform/classlib/host/display_scale.h"

#include "platform/classlib/host/host_display.h"
#include "platform/core/toolkit_variables.h"

#include <FL/x.H>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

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

std::string Decimal(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// GTK draws the file dialog and reads its scale when it starts, at the first
// dialog: a whole factor for everything and one more for its fonts.
void HandScaleToGtk(double scale) {
  const int whole = static_cast<int>(scale);
  SetToolkitVariables(
      {{"GDK_SCALE", std::to_string(whole)}, {"GDK_DPI_SCALE", Decimal(scale / whole)}});
}

double& CurrentScale() {
  static double scale = [] {
    const double settled =
        ScaleFromSettings(std::getenv("TALLYSTRIP_SCALE"), XftDpi(), std::getenv("GDK_SCALE"));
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
