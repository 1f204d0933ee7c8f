#include "platform/classlib/picture.h"

#include "platform/classlib/display_scale.h"
#include "platform/classlib/picture_scaling.h"
#include "platform/classlib/resources.h"

#include <FL/Fl_Image.H>

#include <algorithm>
#include <cctype>
#include <utility>

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromResourceName(const std::string& name, const std::string& type) {
  const auto bytes = FindResource(name, type);
  if (!bytes)
    throw EResNotFound("Resource " + name + " not found");
  LoadFromBytes(*bytes, type);
  sourceName_ = type + "/" + name;
}

void TPicture::SetSourceName(const std::string& source) {
  const size_t slash = source.find('/');
  if (source.empty())
    Clear();
  else if (slash == std::string::npos)
    throw EInvalidGraphic("Picture source " + source + " is not TYPE/name");
  else
    LoadFromResourceName(source.substr(slash + 1), source.substr(0, slash));
}

void TPicture::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& type) {
  std::string kind = type;
  std::transform(kind.begin(), kind.end(), kind.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (kind == "BMP")
    SetPixels(DecodeBmp(bytes));
  else if (kind == "ICO")
    SetPixels(DecodeIco(bytes));
  else if (kind == "XPM")
    SetPixels(DecodeXpm(bytes));
  else
    throw EInvalidGraphic("Unknown picture type " + type);
}

void TPicture::Assign(const TPicture& other) {
  SetPixels(other.pixels_);
  sourceName_ = other.sourceName_;
}

void TPicture::Clear() {
  SetPixels({});
}

uint32_t TPicture::Pixel(int x, int y) const {
  const uint8_t* p = &pixels_.Rgba.at((static_cast<size_t>(y) * pixels_.Width + x) * 4);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

Fl_RGB_Image* TPicture::Image() const {
  const double scale = DisplayScale();
  if (Empty() || scale == 1)
    return image_.get();
  if (scaledFor_ != scale) {
    scaledPixels_ = ScalePixels(pixels_, ToHostPixels(Width()), ToHostPixels(Height()));
    scaledImage_ = std::make_unique<Fl_RGB_Image>(scaledPixels_.Rgba.data(), scaledPixels_.Width,
                                                  scaledPixels_.Height, 4);
    scaledFor_ = scale;
  }
  return scaledImage_.get();
}

void TPicture::SetPixels(TPixels pixels) {
  image_.reset();
  scaledImage_.reset();
  scaledFor_ = 0;
  sourceName_.clear();
  pixels_ = std::move(pixels);
  if (pixels_.Width > 0)
    image_ = std::make_unique<Fl_RGB_Image>(pixels_.Rgba.data(), pixels_.Width, pixels_.Height, 4);
  if (OnChange)
    OnChange();
}
