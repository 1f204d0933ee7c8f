#include "program_icon.h"

#include "canvas.h"
#include "file_bytes.h"
#include "ico_file.h"
#include "icon_colours.h"
#include "png_file.h"
#include "small_icon_art.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kIconSize = 32;
// Each smoothed desktop icon pixel is the average of this many samples across
// and down, so slanted edges come out smooth at every size.
constexpr int kSamples = 4;

// A filled outline in the 32 x 32 icon's own coordinates. Rectangles are
// outlines too, so that at scale 1 each covers exactly the pixels it names.
struct Shape {
  std::array<Point, 4> corners;
  Rgb colour;
};

class IconShapes {
public:
  void Rect(double left, double top, double width, double height, Rgb colour) {
    shapes_.push_back({{Point{left, top}, Point{left + width, top},
                        Point{left + width, top + height}, Point{left, top + height}},
                       colour});
  }
  void Polygon(const std::array<Point, 4>& corners, Rgb colour) {
    shapes_.push_back({corners, colour});
  }
  const std::vector<Shape>& Shapes() const { return shapes_; }

private:
  std::vector<Shape> shapes_;
};

// The body leans back, as a desk calculator does, with the slot for the strip
// along its top and rows of yellow keys below a dark display.
void AddDeskCalculator(IconShapes& icon) {
  constexpr std::array<Point, 4> kOutlineCorners = {Point{4, 10}, Point{28, 10}, Point{31, 31},
                                                    Point{1, 31}};
  constexpr std::array<Point, 4> kBodyCorners = {Point{5, 11}, Point{27, 11}, Point{30, 30},
                                                 Point{2, 30}};
  icon.Polygon(kOutlineCorners, kIconOutline);
  icon.Polygon(kBodyCorners, kIconTeal);
  icon.Rect(6, 11, 21, 1, kIconTealLight);
  icon.Rect(7, 12, 18, 2, kIconSlot);
  icon.Rect(7, 15, 18, 4, kIconDisplay);
  icon.Rect(15, 16, 9, 2, kIconReading);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) {
      const int left = 5 + column * 5 - row / 2, top = 20 + row * 3;
      icon.Rect(left, top, 4, 2, kIconKeyShade);
      icon.Rect(left, top, 3, 1, kIconKey);
    }
}

// Drawn over the body so that the strip runs down into its slot.
void AddPaperStrip(IconShapes& icon) {
  icon.Rect(10, 0, 12, 13, kIconPaperEdge);
  icon.Rect(11, 1, 10, 12, kIconPaper);
  constexpr std::array<int, 5> kLineLengths = {6, 8, 5, 7, 8};
  for (int line = 0; line < 5; ++line)
    icon.Rect(20 - kLineLengths[line], 2 + line * 2, kLineLengths[line], 1, kIconPrint);
}

std::vector<Shape> IconDrawing() {
  IconShapes icon;
  AddDeskCalculator(icon);
  AddPaperStrip(icon);
  return icon.Shapes();
}

Canvas DrawIcon(int size) {
  Canvas canvas(size, size, kIconClear);
  const double scale = static_cast<double>(size) / kIconSize;
  for (const Shape& shape : IconDrawing()) {
    std::array<Point, 4> scaled;
    for (size_t i = 0; i < scaled.size(); ++i)
      scaled[i] = {shape.corners[i].x * scale, shape.corners[i].y * scale};
    canvas.FillPolygon(scaled, shape.colour);
  }
  return canvas;
}

// Averages each `samples` x `samples` block; the transparent samples give the
// pixel's alpha and take no part in its colour.
std::vector<uint8_t> Downsample(const Canvas& fine, int size, int samples) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const Rgb sample = fine.At(x * samples + sx, y * samples + sy);
          if (sample == kIconClear)
            continue;
          r += sample.r, g += sample.g, b += sample.b, ++covered;
        }
      const int all = samples * samples;
      const auto average = [&](int sum) {
        return static_cast<uint8_t>(covered ? (sum + covered / 2) / covered : 0);
      };
      rgba.insert(rgba.end(), {average(r), average(g), average(b),
                               static_cast<uint8_t>((covered * 255 + all / 2) / all)});
    }
  return rgba;
}

std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

} // namespace

void WriteProgramIcon(const std::filesystem::path& path) {
  WriteIco24(path, DrawIcon(kIconSize), kIconClear);
}

void WriteDesktopIcon(const std::filesystem::path& path, int size) {
  // The small sizes and 32 keep their pixels as drawn: one sample each.
  if (std::optional<Canvas> art = SmallIconArt(size))
    WritePngRgba(path, size, size, Downsample(*art, size, 1));
  else if (size == kIconSize)
    WritePngRgba(path, size, size, Downsample(DrawIcon(size), size, 1));
  else
    WritePngRgba(path, size, size, Downsample(DrawIcon(size * kSamples), size, kSamples));
}

void WriteDesktopSvg(const std::filesystem::path& path) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                    "viewBox=\"0 0 32 32\">\n";
  for (const Shape& shape : IconDrawing()) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", shape.colour.r, shape.colour.g,
                  shape.colour.b);
    svg += "  <polygon points=\"";
    for (const Point& corner : shape.corners)
      svg += SvgNumber(corner.x) + "," + SvgNumber(corner.y) + " ";
    svg.pop_back();
    svg += "\" fill=\"" + std::string(colour) + "\"/>\n";
  }
  svg += "</svg>\n";
  WriteWholeFile(path, svg);
}
