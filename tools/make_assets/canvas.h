// A small RGB raster that the asset pictures are painted on. Shapes cover a
// pixel when the pixel's centre lies inside them, so the result is crisp and
// the same on every run; nothing is blended.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Point {
  double x, y;
};

class Canvas {
public:
  Canvas(int width, int height, Rgb background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[y * width_ + x]; }

  // Moves everything drawn afterwards by (dx, dy) pixels.
  void SetOrigin(int dx, int dy);

  // Pixels outside the canvas are silently dropped.
  void Set(int x, int y, Rgb colour);
  void FillRect(int left, int top, int width, int height, Rgb colour);
  void FillDisc(double cx, double cy, double radius, Rgb colour);
  // A stroke of the given width with round ends.
  void DrawLine(Point from, Point to, double width, Rgb colour);
  // Even-odd fill of a closed outline.
  void FillPolygon(std::span<const Point> corners, Rgb colour);
  // Paints the '#' cells of a small hand-drawn pattern, one string per row.
  void Stamp(int left, int top, std::span<const char* const> rows, Rgb colour);

private:
  int width_, height_;
  int originX_ = 0, originY_ = 0;
  std::vector<Rgb> pixels_;
};
