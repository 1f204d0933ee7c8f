/*
 * Resamples RGBA pictures to another size in integer arithmetic, a band of rows at a time if
 * wanted. ScalePixels makes the buffer and has ScaleRows fill all of it; ScaleRows finds the
 * column positions once, then a row position for each target row, and blends four source pixels. A
 * row depends only on the source and the full target size, so separately scaled bands join
 * exactly.
 */
#include "platform/classlib/pictures/picture_scaling.h"

#include <algorithm>
#include <array>

namespace {

// Where the centre of a target pixel falls among the source's pixels: the
// pixel before it, the one after, and how far along between them in 256ths.
struct TSpan {
  int before, after;
  uint32_t along;
};

TSpan SpanOf(int at, int sourceSize, int targetSize) {
  const double position =
      std::clamp((at + 0.5) * sourceSize / targetSize - 0.5, 0.0, double(sourceSize - 1));
  const int before = static_cast<int>(position);
  // A fraction of 0.25 becomes 64. Rounding can give 256, which puts the whole weight on the pixel
  // after, and 256 - along is then 0, never negative.
  return {before, std::min(before + 1, sourceSize - 1),
          static_cast<uint32_t>((position - before) * 256 + 0.5)};
}

std::vector<TSpan> SpansOf(int sourceSize, int targetSize) {
  std::vector<TSpan> spans(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i)
    spans[static_cast<size_t>(i)] = SpanOf(i, sourceSize, targetSize);
  return spans;
}

} // namespace

TPixels ScalePixels(const TPixels& source, int width, int height) {
  TPixels out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  ScaleRows(source, width, height, 0, height, out.Rgba.data());
  return out;
}

void ScaleRows(const TPixels& source, int width, int height, int firstRow, int rowCount,
               uint8_t* target) {
  // Nothing is written for an empty source: the buffer from ScalePixels is already zero, but
  // another caller's target keeps what it held.
  if (source.Width == 0 || source.Height == 0)
    return;
  const std::vector<TSpan> columns = SpansOf(source.Width, width);
  const auto row = [&](int y) { return &source.Rgba[static_cast<size_t>(y) * source.Width * 4]; };
  for (int y = firstRow; y < firstRow + rowCount; ++y) {
    const TSpan sy = SpanOf(y, source.Height, height);
    const uint8_t* above = row(sy.before);
    const uint8_t* below = row(sy.after);
    for (const TSpan& sx : columns) {
      const std::array<const uint8_t*, 4> corners{above + sx.before * 4, above + sx.after * 4,
                                                  below + sx.before * 4, below + sx.after * 4};
      // Weights in 65536ths; the sums stay within 32 bits (65536 × 255 × 255).
      const std::array<uint32_t, 4> weights{(256 - sx.along) * (256 - sy.along),
                                            sx.along * (256 - sy.along),
                                            (256 - sx.along) * sy.along, sx.along * sy.along};
      std::array<uint32_t, 4> sum{};
      for (size_t i = 0; i < 4; ++i) {
        const uint32_t opacity = weights[i] * corners[i][3];
        for (size_t c = 0; c < 3; ++c)
          sum[c] += opacity * corners[i][c];
        sum[3] += opacity;
      }
      // Half the divisor is added to round to nearest; even the largest sum, 4261478400 + 8355840,
      // fits in 32 bits. Without any opacity there is nothing to divide by, and the colour is
      // black.
      for (size_t c = 0; c < 3; ++c)
        target[c] = sum[3] > 0 ? static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]) : 0;
      // The four weights add up to 65536, so the shift leaves the average alpha: half of 255 gives
      // (8355840 + 32768) >> 16 = 128.
      target[3] = static_cast<uint8_t>((sum[3] + 32768) >> 16);
      target += 4;
    }
  }
}
