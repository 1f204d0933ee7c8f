/*
 * Writes a picture as an uncompressed 8-bit bitmap, first collecting its colours into a table and
 * then storing each pixel as an index into it.
 */
#include "bmp_file.h"

#include "file_bytes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kTableEntries = 256;
// 96 / 0.0254 is about 3779.5, rounded up.
constexpr int32_t kPixelsPerMetre = 3780; // 96 dpi

// Colours are listed in order of first appearance, row by row, so the same picture always gives
// the same table.
std::vector<Rgb> ColoursInOrder(const Canvas& picture) {
  std::vector<Rgb> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (std::find(colours.begin(), colours.end(), picture.At(x, y)) == colours.end())
        colours.push_back(picture.At(x, y));
  // Must come before the resize, which would silently drop the extra colours.
  if (colours.size() > kTableEntries)
    throw std::runtime_error("a bitmap picture uses more than 256 colours");
  // Fills up the table, since the header promises 256 entries.
  colours.resize(kTableEntries);
  return colours;
}

} // namespace

void WriteBmp8(const std::filesystem::path& path, const Canvas& picture) {
  const std::vector<Rgb> table = ColoursInOrder(picture);
  // Rounds up to a multiple of 4: a width of 10 gives 12 bytes.
  const int rowBytes = (picture.Width() + 3) / 4 * 4;
  // 14 + 40 + 1024 = 1078.
  const int pixelOffset = kFileHeaderSize + kInfoHeaderSize + kTableEntries * 4;
  const int pixelBytes = rowBytes * picture.Height();

  ByteBuilder out;
  out.Text("BM");
  out.U32(pixelOffset + pixelBytes);
  out.U32(0); // reserved
  out.U32(pixelOffset);

  out.U32(kInfoHeaderSize);
  out.I32(picture.Width());
  out.I32(picture.Height()); // positive: bottom-up
  out.U16(1);                // planes
  out.U16(8);                // bits per pixel
  out.U32(0);                // BI_RGB, uncompressed
  out.U32(pixelBytes);
  out.I32(kPixelsPerMetre);
  out.I32(kPixelsPerMetre);
  out.U32(kTableEntries); // colours used
  out.U32(0);             // all colours important

  for (const Rgb& colour : table) {
    out.U8(colour.b);
    out.U8(colour.g);
    out.U8(colour.r);
    out.U8(0);
  }
  for (int y = picture.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // Always found, as the table was built from these same pixels; the index is below 256 and
      // fits a byte.
      const auto entry = std::find(table.begin(), table.end(), picture.At(x, y));
      out.U8(static_cast<uint8_t>(entry - table.begin()));
    }
    for (int pad = picture.Width(); pad < rowBytes; ++pad)
      out.U8(0);
  }
  WriteWholeFile(path, out.Bytes());
}
