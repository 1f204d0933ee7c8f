// Decoders of the picture formats the program carries: Windows bitmaps (8-bit
// with a colour table, 24-bit), Windows icons (the first image, with its
// mask) and XPM text. Each gives straight RGBA rows, top row first, or throws
// EInvalidGraphic.
#pragma once

#include "platform/classlib/objects/exceptions.h"

#include <cstdint>
#include <span>
#include <vector>

class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba; // Width * Height * 4 bytes
};

TPixels DecodeBmp(std::span<const uint8_t> bytes);
TPixels DecodeIco(std::span<const uint8_t> bytes);
TPixels DecodeXpm(std::span<const uint8_t> bytes);
