// Windows bitmaps and icons share the device-independent bitmap layout: an
// info header, a colour table for 8 bits or fewer, rows padded to 4 bytes and
// stored bottom-up unless the height is negative.
#include "platform/classlib/pictures/picture_codecs.h"

#include <cstdlib>

namespace {

// Little-endian reads at offsets from the start of the bytes, each checked by Need, so a truncated
// image ends in EInvalidGraphic. It holds only a view: the bytes must outlive it.
class TReader {
public:
  explicit TReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint32_t U16(size_t at) const {
    Need(at, 2);
    return bytes_[at] | bytes_[at + 1] << 8;
  }
  uint32_t U32(size_t at) const {
    Need(at, 4);
    return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
           static_cast<uint32_t>(bytes_[at + 3]) << 24;
  }
  uint8_t U8(size_t at) const {
    Need(at, 1);
    return bytes_[at];
  }
  void Need(size_t at, size_t count) const {
    // Compared by subtraction because at + count could wrap round; the first test keeps the
    // subtraction from doing so.
    if (at > bytes_.size() || count > bytes_.size() - at)
      throw EInvalidGraphic("Bitmap image is not valid");
  }

private:
  std::span<const uint8_t> bytes_;
};

// Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes.
size_t RowBytes(int width, int bitsPerPixel) {
  return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Decodes the bitmap whose info header starts at `info`. For icons the header
// counts the mask's rows too (`heightParts` 2) and the AND mask follows the colours.
TPixels DecodeDib(const TReader& in, size_t info, size_t pixelsAt, int heightParts) {
  const uint32_t headerSize = in.U32(info);
  if (headerSize < 40)
    throw EInvalidGraphic("Bitmap image is not valid");
  const int32_t width = static_cast<int32_t>(in.U32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(in.U32(info + 8));
  const int bits = in.U16(info + 14);
  const uint32_t compression = in.U32(info + 16);
  uint32_t colorsUsed = in.U32(info + 32);
  const bool topDown = rawHeight < 0;
  const int height = std::abs(rawHeight) / heightParts;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || compression != 0 ||
      (bits != 8 && bits != 24 && bits != 32))
    throw EInvalidGraphic("Bitmap image is not valid");
  const size_t palette = info + headerSize;
  // A count of 0 stands for the full table, and an 8-bit index can reach no more than 256 entries.
  if (bits == 8 && (colorsUsed == 0 || colorsUsed > 256))
    colorsUsed = 256;
  if (bits != 8)
    colorsUsed = 0;
  // Icons pass 0, and their pixels follow the colour table: with the header at 22, 40 bytes long,
  // and 256 colours, they start at 22 + 40 + 1024 = 1086.
  if (pixelsAt == 0)
    pixelsAt = palette + colorsUsed * 4;
  const size_t rowBytes = RowBytes(width, bits);
  const size_t maskAt = pixelsAt + rowBytes * height;
  const size_t maskRowBytes = RowBytes(width, 1);
  // Checked before the output is allocated, so a short file that claims a large size fails first.
  in.Need(pixelsAt, rowBytes * height);
  // A 32-bit icon takes its transparency from the alpha byte of each pixel, so its mask is neither
  // required nor read.
  const bool masked = heightParts == 2 && bits != 32;
  if (masked)
    in.Need(maskAt, maskRowBytes * height);

  TPixels out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    // The stored row for output row y: of 4 bottom-up rows, y 0 reads row 3.
    const int row = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &out.Rgba[(static_cast<size_t>(y) * width + x) * 4];
      const size_t at = pixelsAt + row * rowBytes;
      uint8_t b, g, r, a = 255;
      if (bits == 8) {
        const uint8_t index = in.U8(at + x);
        if (index >= colorsUsed)
          throw EInvalidGraphic("Bitmap image is not valid");
        const size_t entry = palette + index * 4;
        b = in.U8(entry), g = in.U8(entry + 1), r = in.U8(entry + 2);
      } else {
        const size_t p = at + x * (bits / 8);
        b = in.U8(p), g = in.U8(p + 1), r = in.U8(p + 2);
        // A plain 32-bit bitmap ignores its fourth byte and stays opaque.
        if (bits == 32 && heightParts == 2)
          a = in.U8(p + 3);
      }
      // The leftmost pixel is the high bit: x 10 tests byte 1 with 0x80 >> 2 = 0x20. A set bit
      // makes the pixel transparent.
      if (masked && (in.U8(maskAt + row * maskRowBytes + x / 8) & (0x80 >> (x % 8))))
        a = 0;
      px[0] = r, px[1] = g, px[2] = b, px[3] = a;
    }
  }
  return out;
}

} // namespace

TPixels DecodeBmp(std::span<const uint8_t> bytes) {
  const TReader in(bytes);
  if (in.U16(0) != 0x4D42) // "BM"
    throw EInvalidGraphic("Bitmap image is not valid");
  // The info header follows the 14-byte file header, which holds the pixels' position at offset
  // 10.
  return DecodeDib(in, 14, in.U32(10), 1);
}

TPixels DecodeIco(std::span<const uint8_t> bytes) {
  const TReader in(bytes);
  if (in.U16(0) != 0 || in.U16(2) != 1 || in.U16(4) == 0)
    throw EInvalidGraphic("Icon image is not valid");
  // The first directory entry starts at 6 and has its image's position 12 bytes in; later entries
  // are not looked at.
  return DecodeDib(in, in.U32(6 + 12), 0, 2);
}
