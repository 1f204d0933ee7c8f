/*
 * Turns shapes into pixels held row by row from the top. Painting goes through Set, which adds the
 * origin and drops what falls outside, so the shape loops may run past the edges freely. Reading
 * with At ignores the origin.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), background) {}

// Replaces the previous offset rather than adding to it; pixels already painted stay where they
// are.
void Canvas::SetOrigin(int dx, int dy) {
  originX_ = dx;
  originY_ = dy;
}

void Canvas::Set(int x, int y, Rgb colour) {
  x += originX_;
  y += originY_;
  if (x >= 0 && y >= 0 && x < width_ && y < height_)
    pixels_[y * width_ + x] = colour;
}

void Canvas::FillRect(int left, int top, int width, int height, Rgb colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      Set(x, y, colour);
}

void Canvas::FillDisc(double cx, double cy, double radius, Rgb colour) {
  // The cast rounds towards zero, so the extra 1 keeps the first pixel in range when the bound is
  // negative: -0.5 becomes 0, then -1.
  for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius; ++y)
    for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius)
        Set(x, y, colour);
    }
}

namespace {

double DistanceToSegment(Point p, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double lengthSquared = vx * vx + vy * vy;
  // t is the nearest point's position along the segment, 0 at a and 1 at b. Clamping it is what
  // rounds a stroke's ends, and a zero-length segment becomes a dot.
  double t = lengthSquared == 0 ? 0 : ((p.x - a.x) * vx + (p.y - a.y) * vy) / lengthSquared;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

} // namespace

void Canvas::DrawLine(Point from, Point to, double width, Rgb colour) {
  const double half = width / 2;
  const int left = static_cast<int>(std::min(from.x, to.x) - half) - 1;
  const int right = static_cast<int>(std::max(from.x, to.x) + half) + 1;
  const int top = static_cast<int>(std::min(from.y, to.y) - half) - 1;
  const int bottom = static_cast<int>(std::max(from.y, to.y) + half) + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (DistanceToSegment({x + 0.5, y + 0.5}, from, to) <= half)
        Set(x, y, colour);
}

void Canvas::FillPolygon(std::span<const Point> corners, Rgb colour) {
  for (int y = 0; y < height_; ++y) {
    // Scans canvas pixels, so the origin is taken off for the test and put back by Set.
    const double cy = y + 0.5 - originY_;
    for (int x = 0; x < width_; ++x) {
      const double cx = x + 0.5 - originX_;
      bool inside = false;
      for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[i], b = corners[j];
        // Counts edges crossed to the right of the centre; an odd count is inside. The first half
        // rejects horizontal edges, so the division never meets a zero height, and counts a shared
        // corner once.
        if ((a.y > cy) != (b.y > cy) && cx < a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y))
          inside = !inside;
      }
      if (inside)
        Set(x - originX_, y - originY_, colour);
    }
  }
}

void Canvas::Stamp(int left, int top, std::span<const char* const> rows, Rgb colour) {
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    for (int column = 0; rows[row][column] != '\0'; ++column)
      if (rows[row][column] == '#')
        Set(left + column, top + row, colour);
}
