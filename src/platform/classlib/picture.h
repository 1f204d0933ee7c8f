// TPicture: a picture decoded from a registered resource (BMP, ICO or XPM),
// kept as RGBA pixels with transparency, drawn by the controls that show it.
#pragma once

#include "platform/classlib/picture_codecs.h"

#include <functional>
#include <memory>
#include <string>

class Fl_RGB_Image;

class TPicture {
public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Loads the resource of that name; the type ("BMP", "ICO", "XPM") picks the
  // decoder. Throws EResNotFound or EInvalidGraphic; the picture is kept then.
  void LoadFromResourceName(const std::string& name, const std::string& type);
  void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& type);
  void Assign(const TPicture& other);
  void Clear();

  // "TYPE/name" of the resource the picture was loaded from, for form data;
  // empty otherwise. SetSourceName loads that resource (empty: clears).
  const std::string& SourceName() const { return sourceName_; }
  void SetSourceName(const std::string& source);

  bool Empty() const { return pixels_.Width == 0; }
  int Width() const { return pixels_.Width; }
  int Height() const { return pixels_.Height; }
  // Straight RGBA of one pixel as 0xAABBGGRR.
  uint32_t Pixel(int x, int y) const;

  // The picture for FLTK at the display's scale, or none when empty.
  Fl_RGB_Image* Image() const;

  std::function<void()> OnChange;

private:
  void SetPixels(TPixels pixels);

  TPixels pixels_;
  std::string sourceName_;
  std::unique_ptr<Fl_RGB_Image> image_;
  // Enlarged once for each scale it is drawn at.
  mutable TPixels scaledPixels_;
  mutable std::unique_ptr<Fl_RGB_Image> scaledImage_;
  mutable double scaledFor_ = 0;
};

class EResNotFound : public Exception {
public:
  using Exception::Exception;
};
