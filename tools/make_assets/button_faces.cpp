/*
 * Paints each of the four key pictures twice, released and pressed, and saves every result as its
 * own bitmap. A table pairs a file name with a painter; the loop at the end gives each face a
 * fresh canvas, draws the bevel, moves the origin for a pressed key, and only then calls the
 * painter. Painters therefore draw over the key and need not know which state they are in. Colours
 * are flat and never blended, so a face stays far below the 256 that WriteBmp8 accepts.
 */
#include "button_faces.h"

#include "bmp_file.h"
#include "canvas.h"

#include <array>
#include <string>

namespace {

// The bevel follows this size, but the painters use fixed coordinates meant for 50 pixels, so
// changing it alone would leave the pictures off centre.
constexpr int kFaceSize = 50;

// Doubles as the canvas background, which is why DrawKey paints edges only.
constexpr Rgb kKeyGrey{192, 192, 192};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLightEdge{224, 224, 224};
constexpr Rgb kShadow{128, 128, 128};
constexpr Rgb kDarkShadow{64, 64, 64};

// Two lines of bevel on each side: light above and left, dark below and right
// for a raised key; a pressed key keeps only a dark frame above and left.
void DrawKey(Canvas& face, bool pressed) {
  const int last = kFaceSize - 1;
  if (pressed) {
    face.FillRect(0, 0, kFaceSize, 1, kDarkShadow);
    face.FillRect(0, 0, 1, kFaceSize, kDarkShadow);
    // With no frame on the right or below, the inner lines run on to the edge: 49 pixels from 1
    // end at 49.
    face.FillRect(1, 1, kFaceSize - 1, 1, kShadow);
    face.FillRect(1, 1, 1, kFaceSize - 1, kShadow);
    return;
  }
  face.FillRect(0, 0, kFaceSize, 1, kWhite);
  face.FillRect(0, 0, 1, kFaceSize, kWhite);
  face.FillRect(1, 1, kFaceSize - 2, 1, kLightEdge);
  face.FillRect(1, 1, 1, kFaceSize - 2, kLightEdge);
  // The dark lines come after the light ones and so win the shared corners: (0, 49) and (49, 0)
  // were white until here.
  face.FillRect(0, last, kFaceSize, 1, kDarkShadow);
  face.FillRect(last, 0, 1, kFaceSize, kDarkShadow);
  face.FillRect(1, last - 1, kFaceSize - 2, 1, kShadow);
  face.FillRect(last - 1, 1, 1, kFaceSize - 2, kShadow);
}

// A light-blue pocket calculator: display on top, four rows of green keys.
void DrawCalculator(Canvas& face) {
  constexpr Rgb kOutline{24, 56, 104}, kBody{140, 200, 240}, kBodyLight{196, 228, 250};
  constexpr Rgb kDisplayFrame{40, 60, 60}, kDisplay{188, 210, 170}, kDigits{40, 60, 60};
  constexpr Rgb kKey{46, 170, 64}, kKeyShade{20, 100, 36};
  face.FillRect(12, 5, 26, 40, kOutline);
  face.FillRect(13, 6, 24, 38, kBody);
  face.FillRect(13, 6, 24, 1, kBodyLight);
  face.FillRect(13, 6, 1, 38, kBodyLight);
  face.FillRect(15, 9, 20, 9, kDisplayFrame);
  face.FillRect(16, 10, 18, 7, kDisplay);
  constexpr std::array<const char*, 5> kReading = {"###.###.###", "..#...#.#.#", "###.###.###",
                                                   "#.....#...#", "###.###.###"};
  // The pattern is 11 x 5 cells, filling columns 22 to 32 and rows 11 to 15, which leaves one
  // pixel of display free above, below and to the right.
  face.Stamp(22, 11, kReading, kDigits);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      // Keys repeat every 5 pixels. The shade is one pixel larger than the key each way, so it
      // shows on the right and below; the last column ends at 30 + 4 = 34, level with the display
      // frame.
      const int left = 15 + column * 5, top = 21 + row * 5;
      face.FillRect(left, top, 5, 4, kKeyShade);
      face.FillRect(left, top, 4, 3, kKey);
    }
}

// A dark-blue floppy disk: metal shutter at the top, white label below.
void DrawFloppy(Canvas& face) {
  constexpr Rgb kOutline{10, 20, 60}, kBody{28, 48, 130}, kMetal{196, 200, 210};
  constexpr Rgb kMetalShade{120, 126, 140}, kLabel{244, 244, 240}, kRule{140, 160, 210};
  constexpr std::array<Point, 5> kOutlineCorners = {Point{8, 8}, Point{37, 8}, Point{42, 13},
                                                    Point{42, 42}, Point{8, 42}};
  // The fractions keep the outline even along the cut corner: x - y is 29 on the outer slant and
  // 27.6 on this one, a gap of 1.4 / 1.414, or about one pixel.
  constexpr std::array<Point, 5> kBodyCorners = {Point{9, 9}, Point{36.6, 9}, Point{41, 13.4},
                                                 Point{41, 41}, Point{9, 41}};
  face.FillPolygon(kOutlineCorners, kOutline);
  face.FillPolygon(kBodyCorners, kBody);
  face.FillRect(15, 9, 19, 12, kMetalShade);
  face.FillRect(15, 9, 18, 11, kMetal);
  // The shutter's opening, painted in the body colour so that the disk seems to show through.
  face.FillRect(27, 11, 4, 7, kBody);
  face.FillRect(13, 25, 24, 16, kLabel);
  for (int y = 29; y <= 37; y += 4)
    face.FillRect(15, y, 20, 1, kRule);
}

// A yellow envelope with a red speech balloon holding a white at sign.
void DrawEnvelopeWithBalloon(Canvas& face) {
  constexpr Rgb kPaperEdge{138, 104, 0}, kPaper{248, 214, 60}, kFold{196, 150, 20};
  constexpr Rgb kBalloonEdge{120, 14, 14}, kBalloon{214, 36, 36}, kWhiteInk{255, 255, 255};
  face.FillRect(5, 19, 32, 24, kPaperEdge);
  face.FillRect(6, 20, 30, 22, kPaper);
  face.DrawLine({6.5, 20.5}, {21, 32}, 1.2, kFold);
  face.DrawLine({35.5, 20.5}, {21, 32}, 1.2, kFold);
  face.DrawLine({6.5, 41.5}, {16, 33}, 1.2, kFold);
  face.DrawLine({35.5, 41.5}, {26, 33}, 1.2, kFold);

  constexpr std::array<Point, 3> kTailEdge = {Point{25, 20}, Point{31, 22}, Point{21, 31}};
  constexpr std::array<Point, 3> kTail = {Point{26.5, 20.5}, Point{30, 22}, Point{23, 28.5}};
  // Both edges go down before both fills. The tail's base lies inside the disc, so the fills merge
  // into one balloon; finishing the tail first would leave the disc's dark rim running across it.
  face.FillPolygon(kTailEdge, kBalloonEdge);
  face.FillDisc(33, 15, 11, kBalloonEdge);
  face.FillPolygon(kTail, kBalloon);
  face.FillDisc(33, 15, 10, kBalloon);
  constexpr std::array<const char*, 11> kAtSign = {
      "...#####...", //
      "..#.....#..", //
      ".#.......#.", //
      "#...###..#.", //
      "#..#..#..#.", //
      "#..#..#..#.", //
      "#..#..#..#.", //
      "#...##.##..", //
      ".#.........", //
      "..#.....#..", //
      "...#####...",
  };
  face.Stamp(28, 10, kAtSign, kWhiteInk);
}

// A red disc with a white diagonal cross.
void DrawCloseDisc(Canvas& face) {
  constexpr Rgb kRim{140, 20, 16}, kRed{222, 44, 32}, kCross{255, 255, 255};
  // The red disc on top leaves a rim 17 - 15.8 = 1.2 pixels wide.
  face.FillDisc(25, 25, 17, kRim);
  face.FillDisc(25, 25, 15.8, kRed);
  face.DrawLine({18.5, 18.5}, {31.5, 31.5}, 4.2, kCross);
  face.DrawLine({31.5, 18.5}, {18.5, 31.5}, 4.2, kCross);
}

struct Face {
  const char* name;
  void (*draw)(Canvas&);
};

constexpr std::array<Face, 4> kFaces = {
    Face{"calc", DrawCalculator},
    Face{"save", DrawFloppy},
    Face{"email", DrawEnvelopeWithBalloon},
    Face{"close", DrawCloseDisc},
};

} // namespace

void WriteButtonFaces(const std::filesystem::path& folder) {
  for (const Face& face : kFaces)
    for (bool pressed : {false, true}) {
      Canvas canvas(kFaceSize, kFaceSize, kKeyGrey);
      // Must come before SetOrigin: shifted by (1, 1), the bevel would leave row 0 and column 0
      // plain grey.
      DrawKey(canvas, pressed);
      // A pressed key's picture sits one pixel lower and further right.
      canvas.SetOrigin(pressed ? 1 : 0, pressed ? 1 : 0);
      face.draw(canvas);
      WriteBmp8(folder / (std::string(face.name) + (pressed ? "_d" : "") + ".bmp"), canvas);
    }
}
