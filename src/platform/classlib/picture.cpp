#include "platform/classlib/picture.h"

#include "platform/classlib/display_scale.h"
#include "platform/classlib/picture_scaling.h"
#include "platform/classlib/resources.h"

#include <FL/Fl_Image.H>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <utility>

// A picture's pixels and the FLTK images drawn from them, one for each size
// drawn, made when first drawn at it. An image stays for the picture's life,
// since a widget may hold it.
class TDecodedPicture {
public:
  explicit TDecodedPicture(TPixels pixels) : Pixels(std::move(pixels)) {}
  TDecodedPicture(const TDecodedPicture&) = delete;
  TDecodedPicture& operator=(const TDecodedPicture&) = delete;

  Fl_RGB_Image* Image(int width, int height) const;

  const TPixels Pixels;

private:
  struct TDrawn {
    TPixels pixels; // scaled; empty at the picture's own size, where Pixels are drawn
    std::unique_ptr<Fl_RGB_Image> image;
  };
  mutable std::map<std::pair<int, int>, TDrawn> drawn_;
};

Fl_RGB_Image* TDecodedPicture::Image(int width, int height) const {
  TDrawn& drawn = drawn_[{width, height}];
  if (!drawn.image) {
    const bool ownSize = width == Pixels.Width && height == Pixels.Height;
    if (!ownSize)
      drawn.pixels = ScalePixels(Pixels, width, height);
    const TPixels& shown = ownSize ? Pixels : drawn.pixels;
    drawn.image = std::make_unique<Fl_RGB_Image>(shown.Rgba.data(), shown.Width, shown.Height, 4);
  }
  return drawn.image.get();
}

namespace {

std::shared_ptr<const TDecodedPicture> Decode(std::span<const uint8_t> bytes,
                                              const std::string& type) {
  std::string kind = type;
  std::transform(kind.begin(), kind.end(), kind.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (kind == "BMP")
    return std::make_shared<const TDecodedPicture>(DecodeBmp(bytes));
  if (kind == "ICO")
    return std::make_shared<const TDecodedPicture>(DecodeIco(bytes));
  if (kind == "XPM")
    return std::make_shared<const TDecodedPicture>(DecodeXpm(bytes));
  throw EInvalidGraphic("Unknown picture type " + type);
}

// The program's pictures are resources that never change, and windows load
// the same ones again each time they open: each registration of a resource is
// decoded once, and scaled once for each size drawn. Kept to the end of the process
// and never destroyed, so no FLTK image is freed after the display has gone.
std::shared_ptr<const TDecodedPicture> DecodedResource(const std::string& name,
                                                       const std::string& type) {
  static auto& decoded = *new std::map<uint64_t, std::shared_ptr<const TDecodedPicture>>;
  const auto bytes = FindResource(name, type);
  if (!bytes)
    throw EResNotFound("Resource " + name + " not found");
  std::shared_ptr<const TDecodedPicture>& known = decoded[ResourceRegistration(name, type)];
  if (!known)
    known = Decode(*bytes, type);
  return known;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromResourceName(const std::string& name, const std::string& type) {
  SetDecoded(DecodedResource(name, type));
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
  SetDecoded(Decode(bytes, type));
}

void TPicture::Assign(const TPicture& other) {
  SetDecoded(other.decoded_);
  sourceName_ = other.sourceName_;
}

void TPicture::Clear() {
  SetDecoded(nullptr);
}

int TPicture::Width() const {
  return decoded_ ? decoded_->Pixels.Width : 0;
}

int TPicture::Height() const {
  return decoded_ ? decoded_->Pixels.Height : 0;
}

uint32_t TPicture::Pixel(int x, int y) const {
  if (!decoded_)
    throw std::out_of_range("TPicture::Pixel of an empty picture");
  const TPixels& pixels = decoded_->Pixels;
  const uint8_t* p = &pixels.Rgba.at((static_cast<size_t>(y) * pixels.Width + x) * 4);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

Fl_RGB_Image* TPicture::Image() const {
  return Image(ToHostPixels(Width()), ToHostPixels(Height()));
}

Fl_RGB_Image* TPicture::Image(int width, int height) const {
  return Empty() ? nullptr : decoded_->Image(width, height);
}

void TPicture::SetDecoded(std::shared_ptr<const TDecodedPicture> decoded) {
  decoded_ = std::move(decoded);
  sourceName_.clear();
  if (OnChange)
    OnChange();
}
