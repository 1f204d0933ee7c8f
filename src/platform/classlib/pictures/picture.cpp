#include "platform/classlib/pictures/picture.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"
#include "platform/classlib/fltk_tuning/server_picture.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/pictures/picture_scaling.h"

#include <FL/Fl_Image.H>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

bool IsOpaque(const TPixels& pixels) {
  for (size_t alpha = 3; alpha < pixels.Rgba.size(); alpha += 4)
    if (pixels.Rgba[alpha] != 255)
      return false;
  return true;
}

} // namespace

// A picture's pixels and what is drawn from them at each size, made when first
// drawn at it: the FLTK images that widgets hold, which stay for the picture's
// life, and the opaque picture's copies kept by the X server.
class TDecodedPicture {
public:
  explicit TDecodedPicture(TPixels pixels) : Pixels(std::move(pixels)), opaque_(IsOpaque(Pixels)) {}
  TDecodedPicture(const TDecodedPicture&) = delete;
  TDecodedPicture& operator=(const TDecodedPicture&) = delete;

  Fl_RGB_Image* Image(int width, int height) const;
  void Draw(int x, int y, int width, int height) const;

  const TPixels Pixels;

private:
  struct TDrawn {
    TPixels pixels; // scaled; empty at the picture's own size, where Pixels are drawn
    std::unique_ptr<Fl_RGB_Image> image;
  };
  const bool opaque_;
  mutable std::map<std::pair<int, int>, TDrawn> drawn_;
  mutable std::map<std::pair<int, int>, TServerPicture> sent_;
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

// What has no transparency to blend is copied from the server's copy; the
// rest is blended by FLTK from the program's pixels.
void TDecodedPicture::Draw(int x, int y, int width, int height) const {
  if (!opaque_ || !FltkTuningApplies()) {
    Image(width, height)->draw(x, y);
    return;
  }
  auto sent = sent_.find({width, height});
  if (sent == sent_.end()) {
    auto scaled = [this, width, height](int firstRow, int rowCount, uint8_t* target) {
      ScaleRows(Pixels, width, height, firstRow, rowCount, target);
    };
    sent = sent_.try_emplace({width, height}, width, height, scaled).first;
  }
  sent->second.Draw(x, y);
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
  return Empty() ? nullptr : decoded_->Image(ToHostPixels(Width()), ToHostPixels(Height()));
}

void TPicture::Draw(int x, int y, int width, int height) const {
  if (!Empty())
    decoded_->Draw(x, y, width, height);
}

void TPicture::SetDecoded(std::shared_ptr<const TDecodedPicture> decoded) {
  decoded_ = std::move(decoded);
  sourceName_.clear();
  if (OnChange)
    OnChange();
}
