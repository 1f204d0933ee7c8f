#include "program_icon.h"

#include "canvas.h"
#include "ico_file.h"
#include "png_file.h"

#include <array>

namespace {

constexpr int kIconSize = 32;
// Marks what stays transparent; the picture itself never uses it.
constexpr Rgb kClear{255, 0, 255};
// Each desktop icon pixel is the average of this many samples across and down,
// so slanted edges come out smooth at every size.
constexpr int kSamples = 4;

// Draws in the 32 x 32 icon's own coordinates, scaled to the canvas. A
// rectangle is drawn as a polygon so that at scale 1 it covers exactly the
// pixels it names.
class IconPainter {
public:
  IconPainter(Canvas& canvas, double scale) : canvas_(canvas), scale_(scale) {}

  void Rect(double left, double top, double width, double height, Rgb colour) {
    const std::array<Point, 4> corners = {Point{left, top}, Point{left + width, top},
                                          Point{left + width, top + height},
                                          Point{left, top + height}};
    Polygon(corners, colour);
  }

  void Polygon(const std::array<Point, 4>& corners, Rgb colour) {
    std::array<Point, 4> scaled;
    for (size_t i = 0; i < corners.size(); ++i)
      scaled[i] = {corners[i].x * scale_, corners[i].y * scale_};
    canvas_.FillPolygon(scaled, colour);
  }

private:
  Canvas& canvas_;
  double scale_;
};

// Drawn over the body so that the strip runs down into its slot.
void DrawPaperStrip(IconPainter& icon) {
  constexpr Rgb kEdge{120, 120, 110}, kPaper{252, 252, 240}, kPrint{210, 24, 24};
  icon.Rect(10, 0, 12, 13, kEdge);
  icon.Rect(11, 1, 10, 12, kPaper);
  constexpr std::array<int, 5> kLineLengths = {6, 8, 5, 7, 8};
  for (int line = 0; line < 5; ++line)
    icon.Rect(20 - kLineLengths[line], 2 + line * 2, kLineLengths[line], 1, kPrint);
}

// The body leans back, as a desk calculator does, with the slot for the strip
// along its top and rows of yellow keys below a dark display.
void DrawDeskCalculator(IconPainter& icon) {
  constexpr Rgb kOutline{8, 60, 64}, kTeal{26, 160, 160}, kTealLight{90, 200, 196};
  constexpr Rgb kSlot{20, 30, 30}, kDisplay{30, 50, 50}, kReading{120, 230, 160};
  constexpr Rgb kKey{250, 214, 30}, kKeyShade{150, 110, 10};
  constexpr std::array<Point, 4> kOutlineCorners = {Point{4, 10}, Point{28, 10}, Point{31, 31},
                                                    Point{1, 31}};
  constexpr std::array<Point, 4> kBodyCorners = {Point{5, 11}, Point{27, 11}, Point{30, 30},
                                                 Point{2, 30}};
  icon.Polygon(kOutlineCorners, kOutline);
  icon.Polygon(kBodyCorners, kTeal);
  icon.Rect(6, 11, 21, 1, kTealLight);
  icon.Rect(7, 12, 18, 2, kSlot);
  icon.Rect(7, 15, 18, 4, kDisplay);
  icon.Rect(15, 16, 9, 2, kReading);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) {
      const int left = 5 + column * 5 - row / 2, top = 20 + row * 3;
      icon.Rect(left, top, 4, 2, kKeyShade);
      icon.Rect(left, top, 3, 1, kKey);
    }
}

Canvas DrawIcon(int size) {
  Canvas canvas(size, size, kClear);
  IconPainter painter(canvas, static_cast<double>(size) / kIconSize);
  DrawDeskCalculator(painter);
  DrawPaperStrip(painter);
  return canvas;
}

// Averages each kSamples x kSamples block; the transparent samples give the
// pixel's alpha and take no part in its colour.
std::vector<uint8_t> Downsample(const Canvas& fine, int size) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb sample = fine.At(x * kSamples + sx, y * kSamples + sy);
          if (sample == kClear)
            continue;
          r += sample.r, g += sample.g, b += sample.b, ++covered;
        }
      const int all = kSamples * kSamples;
      const auto average = [&](int sum) {
        return static_cast<uint8_t>(covered ? (sum + covered / 2) / covered : 0);
      };
      rgba.insert(rgba.end(), {average(r), average(g), average(b),
                               static_cast<uint8_t>((covered * 255 + all / 2) / all)});
    }
  return rgba;
}

} // namespace

void WriteProgramIcon(const std::filesystem::path& path) {
  WriteIco24(path, DrawIcon(kIconSize), kClear);
}

void WriteDesktopIcon(const std::filesystem::path& path, int size) {
  WritePngRgba(path, size, size, Downsample(DrawIcon(size * kSamples), size));
}
