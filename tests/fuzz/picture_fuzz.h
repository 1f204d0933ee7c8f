// The picture decoders' one property: any bytes give a picture with a size
// and exactly its pixels, or raise EInvalidGraphic.
#pragma once

#include "fuzz_check.h"
#include "platform/classlib/pictures/picture_codecs.h"

#include <cstdint>
#include <span>

inline void FuzzDecoder(TPixels (*decode)(std::span<const uint8_t>), const uint8_t* data,
                        size_t size) {
  try {
    const TPixels pixels = decode({data, size});
    FuzzCheck(pixels.Width > 0 && pixels.Height > 0, "a decoded picture has a size");
    FuzzCheck(pixels.Rgba.size() == static_cast<size_t>(pixels.Width) * pixels.Height * 4,
              "a decoded picture has four bytes for each pixel");
  } catch (const EInvalidGraphic&) {
  }
}
