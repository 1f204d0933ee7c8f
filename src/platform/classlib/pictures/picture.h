// TPicture: a picture decoded from a registered resource (BMP, ICO or XPM),
// kept as RGBA pixels with transparency, drawn by the controls that show it.
#pragma once

#include "platform/classlib/pictures/picture_codecs.h"

#include <functional>
#include <memory>
#include <string>

class Fl_RGB_Image;
class TDecodedPicture;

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

  bool Empty() const { return Width() == 0; }
  int Width() const;
  int Height() const;
  // Straight RGBA of one pixel as 0xAABBGGRR.
  uint32_t Pixel(int x, int y) const;

  // The picture for FLTK at the display's scale, or none when empty.
  Fl_RGB_Image* Image() const;
  // Draws the picture at that size in the host's pixels, scaled smoothly from
  // its own pixels, at (x, y) of the current FLTK drawing surface; nothing
  // when empty.
  void Draw(int x, int y, int width, int height) const;

  std::function<void()> OnChange;

private:
  void SetDecoded(std::shared_ptr<const TDecodedPicture> decoded);

  // Never changed once made, so pictures share it: every picture loaded from
  // one resource holds the same one.
  std::shared_ptr<const TDecodedPicture> decoded_;
  std::string sourceName_;
};

class EResNotFound : public Exception {
public:
  using Exception::Exception;
};
