#include "calculator_pictures.h"

#include "canvas.h"
#include "xpm_file.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr int kHeight = 13;
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kPaper{255, 255, 255};

// Both diagonals of a size x size square; each stroke covers the pixels at most
// `reach` columns off its diagonal.
void DrawDiagonalCross(Canvas& picture, int left, int top, int size, int reach) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::abs(x - y) <= reach || std::abs(x + y - (size - 1)) <= reach)
        picture.Set(left + x, top + y, kInk);
}

void DrawPlus(Canvas& picture, int left, int top, int size) {
  const int armStart = (size - 2) / 2;
  picture.FillRect(left, top + armStart, size, 2, kInk);
  picture.FillRect(left + armStart, top, 2, size, kInk);
}

void DrawCancel(Canvas& picture) {
  DrawDiagonalCross(picture, 1, 2, 9, 1);
}

void DrawMinus(Canvas& picture) {
  picture.FillRect(1, 6, 8, 2, kInk);
}

// A 2 x 2 brush along both diagonals of a 7 x 7 square: strokes as heavy as
// the minus and plus bars beside it.
void DrawTimes(Canvas& picture) {
  constexpr int size = 7, left = 1, top = 3;
  for (int step = 0; step + 1 < size; ++step) {
    picture.FillRect(left + step, top + step, 2, 2, kInk);
    picture.FillRect(left + size - 2 - step, top + step, 2, 2, kInk);
  }
}

// Two pixels thick: a short stroke down to the right, then a long one up.
void DrawTick(Canvas& picture) {
  for (int step = 0; step < 4; ++step) {
    picture.Set(1 + step, 6 + step, kInk);
    picture.Set(1 + step, 7 + step, kInk);
  }
  for (int step = 0; step < 8; ++step) {
    picture.Set(4 + step, 9 - step, kInk);
    picture.Set(4 + step, 10 - step, kInk);
  }
}

void DrawPlusSign(Canvas& picture) {
  DrawPlus(picture, 1, 3, 8);
}

void DrawPlusMinus(Canvas& picture) {
  DrawPlus(picture, 2, 2, 6);
  picture.FillRect(1, 9, 8, 2, kInk);
}

struct Picture {
  const char* name;
  int width;
  void (*draw)(Canvas&);
};

constexpr std::array<Picture, 6> kPictures = {
    Picture{"btncalccancel", 11, DrawCancel}, Picture{"btncalcmin", 10, DrawMinus},
    Picture{"btncalcmul", 9, DrawTimes},      Picture{"btncalcok", 13, DrawTick},
    Picture{"btncalcplus", 10, DrawPlusSign}, Picture{"btncalcpmin", 10, DrawPlusMinus},
};

} // namespace

void WriteCalculatorPictures(const std::filesystem::path& folder) {
  for (const Picture& picture : kPictures) {
    Canvas canvas(picture.width, kHeight, kPaper);
    picture.draw(canvas);
    WriteXpmMask(folder / (std::string(picture.name) + ".xpm"), picture.name, canvas);
  }
}
