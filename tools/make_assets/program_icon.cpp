#include "program_icon.h"

#include "canvas.h"
#include "ico_file.h"

#include <array>

namespace {

constexpr int kIconSize = 32;
// Marks what stays transparent; the picture itself never uses it.
constexpr Rgb kClear{255, 0, 255};

// Drawn over the body so that the strip runs down into its slot.
void DrawPaperStrip(Canvas& icon) {
  constexpr Rgb kEdge{120, 120, 110}, kPaper{252, 252, 240}, kPrint{210, 24, 24};
  icon.FillRect(10, 0, 12, 13, kEdge);
  icon.FillRect(11, 1, 10, 12, kPaper);
  constexpr std::array<int, 5> kLineLengths = {6, 8, 5, 7, 8};
  for (int line = 0; line < 5; ++line)
    icon.FillRect(20 - kLineLengths[line], 2 + line * 2, kLineLengths[line], 1, kPrint);
}

// The body leans back, as a desk calculator does, with the slot for the strip
// along its top and rows of yellow keys below a dark display.
void DrawDeskCalculator(Canvas& icon) {
  constexpr Rgb kOutline{8, 60, 64}, kTeal{26, 160, 160}, kTealLight{90, 200, 196};
  constexpr Rgb kSlot{20, 30, 30}, kDisplay{30, 50, 50}, kReading{120, 230, 160};
  constexpr Rgb kKey{250, 214, 30}, kKeyShade{150, 110, 10};
  constexpr std::array<Point, 4> kOutlineCorners = {Point{4, 10}, Point{28, 10}, Point{31, 31},
                                                    Point{1, 31}};
  constexpr std::array<Point, 4> kBodyCorners = {Point{5, 11}, Point{27, 11}, Point{30, 30},
                                                 Point{2, 30}};
  icon.FillPolygon(kOutlineCorners, kOutline);
  icon.FillPolygon(kBodyCorners, kTeal);
  icon.FillRect(6, 11, 21, 1, kTealLight);
  icon.FillRect(7, 12, 18, 2, kSlot);
  icon.FillRect(7, 15, 18, 4, kDisplay);
  icon.FillRect(15, 16, 9, 2, kReading);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) {
      const int left = 5 + column * 5 - row / 2, top = 20 + row * 3;
      icon.FillRect(left, top, 4, 2, kKeyShade);
      icon.FillRect(left, top, 3, 1, kKey);
    }
}

} // namespace

void WriteProgramIcon(const std::filesystem::path& path) {
  Canvas icon(kIconSize, kIconSize, kClear);
  DrawDeskCalculator(icon);
  DrawPaperStrip(icon);
  WriteIco24(path, icon, kClear);
}
