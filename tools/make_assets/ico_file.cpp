/*
 * Lays out a one-image icon in memory: directory, entry, info header, colour rows, then mask rows.
 * Sizes are worked out first because the headers state them ahead of the pixels.
 */
#include "ico_file.h"

#include "file_bytes.h"

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;

} // namespace

void WriteIco24(const std::filesystem::path& path, const Canvas& picture, Rgb clear) {
  const int width = picture.Width(), height = picture.Height();
  // Both kinds of row are padded to whole 4-byte units: 10 pixels take 30 bytes, stored as 32, and
  // their mask bits take 4.
  const int colourRowBytes = (width * 3 + 3) / 4 * 4;
  const int maskRowBytes = (width + 31) / 32 * 4;
  const int imageBytes = kInfoHeaderSize + colourRowBytes * height + maskRowBytes * height;

  ByteBuilder out;
  out.U16(0); // reserved
  out.U16(1); // icon
  out.U16(1); // one image

  // A width of 256 wraps to 0, which is how the format writes 256.
  out.U8(static_cast<uint8_t>(width));
  out.U8(static_cast<uint8_t>(height));
  out.U8(0);  // no colour table
  out.U8(0);  // reserved
  out.U16(1); // planes
  out.U16(24);
  out.U32(imageBytes);
  out.U32(kDirectorySize + kEntrySize);

  out.U32(kInfoHeaderSize);
  out.I32(width);
  out.I32(height * 2); // colour image and mask stacked, as icons count them
  out.U16(1);
  out.U16(24);
  out.U32(0); // uncompressed
  out.U32(imageBytes - kInfoHeaderSize);
  out.I32(0);
  out.I32(0);
  out.U32(0);
  out.U32(0);

  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb colour = picture.At(x, y) == clear ? Rgb{} : picture.At(x, y);
      out.U8(colour.b);
      out.U8(colour.g);
      out.U8(colour.r);
    }
    for (int pad = width * 3; pad < colourRowBytes; ++pad)
      out.U8(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int byte = 0; byte < maskRowBytes; ++byte) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        // The width test keeps padding bits from reading beyond the row. The leftmost pixel is the
        // highest bit: x = 10 sets 0x20 in byte 1.
        if (x < width && picture.At(x, y) == clear)
          bits |= 0x80 >> bit;
      }
      out.U8(bits);
    }
  }
  WriteWholeFile(path, out.Bytes());
}
