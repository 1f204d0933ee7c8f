/*
 * Resamples an RGBA picture to another size in floating point. Each target pixel's centre is
 * mapped back onto the source, and the four source pixels around it are blended by nearness times
 * opacity. Nothing is kept between calls; the result is a new picture.
 */
#include "platform/classlib/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Where the centre of target pixel `at` falls among the source's pixels: the
// pixel before it, the one after, and how far along between them.
struct TSpan {
  int before, after;
  double along;
};

// Scaling 2 pixels to 4, target pixel 1 falls at 1.5 * 2 / 4 - 0.5 = 0.25: before 0, after 1,
// along 0.25. Pixel 0 would fall at -0.25; the clamp makes it 0, so edges never reach outside the
// source.
TSpan SpanOf(int at, int sourceSize, int targetSize) {
  const double position =
      std::clamp((at + 0.5) * sourceSize / targetSize - 0.5, 0.0, double(sourceSize - 1));
  const int before = static_cast<int>(position);
  return {before, std::min(before + 1, sourceSize - 1), position - before};
}

} // namespace

TPixels ScalePixels(const TPixels& source, int width, int height) {
  TPixels out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // An empty source has no corners to read, so the result stays fully transparent at the requested
  // size.
  if (source.Width == 0 || source.Height == 0)
    return out;
  const auto pixel = [&](int x, int y) {
    return &source.Rgba[(static_cast<size_t>(y) * source.Width + x) * 4];
  };
  uint8_t* target = out.Rgba.data();
  for (int y = 0; y < height; ++y) {
    const TSpan sy = SpanOf(y, source.Height, height);
    for (int x = 0; x < width; ++x, target += 4) {
      const TSpan sx = SpanOf(x, source.Width, width);
      const std::array<const uint8_t*, 4> corners{
          pixel(sx.before, sy.before), pixel(sx.after, sy.before), pixel(sx.before, sy.after),
          pixel(sx.after, sy.after)};
      const std::array<double, 4> weights{(1 - sx.along) * (1 - sy.along),
                                          sx.along * (1 - sy.along), (1 - sx.along) * sy.along,
                                          sx.along * sy.along};
      std::array<double, 4> sum{};
      for (size_t i = 0; i < 4; ++i) {
        const double opacity = weights[i] * corners[i][3];
        for (size_t c = 0; c < 3; ++c)
          sum[c] += opacity * corners[i][c];
        sum[3] += opacity;
      }
      // Dividing by the summed opacity takes the weighting out again: half way between opaque red
      // and a transparent pixel the red stays 255 and only alpha drops, to 128.
      for (size_t c = 0; c < 3; ++c)
        target[c] = sum[3] > 0 ? static_cast<uint8_t>(std::lround(sum[c] / sum[3])) : 0;
      target[3] = static_cast<uint8_t>(std::lround(sum[3]));
    }
  }
  return out;
}
