// Reads the committed design data (button faces, program icon, calculator key
// pictures, sounds) with parsers of its own, and checks that make_assets still
// produces exactly those files.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRoot = TALLYSTRIP_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so callers check the size before they rely
// on offsets.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads two bytes, low byte first: 0x5E 0x0E gives 0x0E5E, which is 3678. The casts stop a char of
// 0x80 or more from being sign-extended into the upper bits. at() throws when the data is too
// short.
uint32_t U16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes.at(at)) | static_cast<uint8_t>(bytes.at(at + 1)) << 8;
}

// The low half comes first, and the shift binds tighter than the OR.
uint32_t U32(const std::string& bytes, size_t at) {
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

// Width and height are signed in a bitmap header; a negative height would mean rows stored
// top-down.
int32_t I32(const std::string& bytes, size_t at) {
  return static_cast<int32_t>(U32(bytes, at));
}

// ---- Button faces: 8-bit Windows bitmaps -----------------------------------

const char* const kFaceNames[] = {"calc", "save", "email", "close"};

std::filesystem::path FacePath(const std::string& name) {
  return kRoot / "src/receipt/faces" / (name + ".bmp");
}

// Brightness of a face pixel (top row is y 0), looked up in the colour table.
int Brightness(const std::string& bmp, int x, int y) {
  // With 50 rows, y 0 is stored row 49. Its pixels start at 1078 + 49 * 52 = 3626, and the row
  // ends with the file at 3678.
  const size_t row = 49 - y; // stored bottom-up
  // The header field at 10 holds the offset of the pixels. A row takes 52 bytes because 50 is
  // rounded up to a multiple of 4.
  const auto index = static_cast<uint8_t>(bmp.at(U32(bmp, 10) + row * 52 + x));
  // The colour table follows the 14-byte file header and the 40-byte info header. The three
  // channels are added unweighted, so the result runs from 0 to 765.
  const size_t entry = 54 + index * 4; // blue, green, red, reserved
  return static_cast<uint8_t>(bmp[entry]) + static_cast<uint8_t>(bmp[entry + 1]) +
         static_cast<uint8_t>(bmp[entry + 2]);
}

TEST(ButtonFaces, AreUncompressed8BitBitmapsOf50By50WithFullColourTables) {
  for (const char* face : kFaceNames)
    for (const std::string suffix : {"", "_d"}) {
      // The suffix is a std::string so that this plus joins text; two plain character pointers
      // could not be added.
      const std::string name = face + suffix;
      SCOPED_TRACE(name);
      const std::string bmp = ReadBytes(FacePath(name));
      // 14 + 40 bytes of headers, 256 * 4 of colour table and 50 * 52 of pixels make 3678. The
      // assertion stops here on a missing file, before the header is read.
      ASSERT_EQ(bmp.size(), 3678u);
      EXPECT_EQ(bmp.substr(0, 2), "BM");
      EXPECT_EQ(U32(bmp, 2), 3678u);  // file size
      EXPECT_EQ(U32(bmp, 10), 1078u); // pixels after both headers and 256 entries
      EXPECT_EQ(U32(bmp, 14), 40u);   // BITMAPINFOHEADER
      EXPECT_EQ(I32(bmp, 18), 50);    // width
      EXPECT_EQ(I32(bmp, 22), 50);    // height, bottom-up
      EXPECT_EQ(U16(bmp, 26), 1u);    // planes
      EXPECT_EQ(U16(bmp, 28), 8u);    // bits per pixel
      EXPECT_EQ(U32(bmp, 30), 0u);    // BI_RGB
      EXPECT_EQ(U32(bmp, 34), 2600u); // 50 rows of 52 bytes
      EXPECT_EQ(U32(bmp, 46), 256u);  // colours in the table
      // Columns 50 and 51 are the padding of each row and must be zero.
      for (int row = 0; row < 50; ++row)
        for (int pad = 50; pad < 52; ++pad)
          EXPECT_EQ(bmp[1078 + row * 52 + pad], '\0');
    }
}

TEST(ButtonFaces, ReleasedKeysAreRaisedAndPressedKeysSunkenAlongTopAndLeft) {
  for (const std::string face : kFaceNames) {
    SCOPED_TRACE(face);
    const std::string released = ReadBytes(FacePath(face));
    const std::string pressed = ReadBytes(FacePath(face + "_d"));
    ASSERT_EQ(released.size(), 3678u);
    ASSERT_EQ(pressed.size(), 3678u);
    // The frame is two pixels deep. Corners are left out, since two edges with different shading
    // meet there.
    for (int along = 2; along < 48; ++along)
      for (int depth = 0; depth < 2; ++depth) {
        // Each edge pixel is compared with its mirror on the opposite edge: depth 1 at the top
        // with row 48 at the bottom.
        EXPECT_GT(Brightness(released, along, depth), Brightness(released, along, 49 - depth));
        EXPECT_GT(Brightness(released, depth, along), Brightness(released, 49 - depth, along));
        EXPECT_LT(Brightness(pressed, along, depth), Brightness(released, along, depth));
        EXPECT_LT(Brightness(pressed, depth, along), Brightness(released, depth, along));
      }
  }
}

TEST(ButtonFaces, PressedFaceShowsTheSamePicture) {
  // The picture moves by at most a pixel; well inside the frame most of it matches.
  for (const std::string face : kFaceNames) {
    SCOPED_TRACE(face);
    const std::string released = ReadBytes(FacePath(face));
    const std::string pressed = ReadBytes(FacePath(face + "_d"));
    int same = 0, differentFromKey = 0;
    for (int y = 4; y < 45; ++y)
      for (int x = 4; x < 45; ++x) {
        // The pressed picture is expected one pixel to the right and down, so its coordinates
        // reach 45 while the released ones stop at 44.
        same += Brightness(released, x, y) == Brightness(pressed, x + 1, y + 1);
        // The pixel at 4,4 serves as the key's plain colour; pixels that differ from it count as
        // picture.
        differentFromKey += Brightness(released, x, y) != Brightness(released, 4, 4);
      }
    // x and y each run from 4 to 44, so all 1681 compared pixels must match.
    EXPECT_EQ(same, 41 * 41);
    EXPECT_GT(differentFromKey, 300); // there is a picture at all
  }
}

// ---- Program icon -----------------------------------------------------------

// A pixel of the icon's AND mask is set where the icon is transparent.
bool Transparent(const std::string& ico, int x, int y) {
  // The mask follows the 6-byte icon header, the 16-byte directory entry, the 40-byte bitmap
  // header and 3072 bytes of colour, so it starts at 3134.
  const size_t mask = 22 + 40 + 32 * 32 * 3;
  // A mask row holds 32 bits in 4 bytes, and rows are stored bottom-up like the colours.
  const auto byte = static_cast<uint8_t>(ico.at(mask + (31 - y) * 4 + x / 8));
  // The leftmost pixel is the highest bit: x 10 lies in byte 1 under 0x80 >> 2, which is 0x20.
  return byte & (0x80 >> (x % 8));
}

TEST(ProgramIcon, IsOne32By32TrueColourImageWithMask) {
  const std::string ico = ReadBytes(kRoot / "src/app/mainicon.ico");
  // 22 bytes of directory and 3240 of image, the latter being 40 of header, 3072 of colour and 128
  // of mask.
  ASSERT_EQ(ico.size(), 3262u);
  EXPECT_EQ(U16(ico, 0), 0u); // reserved
  EXPECT_EQ(U16(ico, 2), 1u); // icon
  EXPECT_EQ(U16(ico, 4), 1u); // one image
  EXPECT_EQ(static_cast<uint8_t>(ico[6]), 32);
  EXPECT_EQ(static_cast<uint8_t>(ico[7]), 32);
  EXPECT_EQ(ico[8], '\0'); // no colour table
  EXPECT_EQ(U16(ico, 10), 1u);
  EXPECT_EQ(U16(ico, 12), 24u);
  EXPECT_EQ(U32(ico, 14), 3240u); // image bytes
  EXPECT_EQ(U32(ico, 18), 22u);   // image offset
  EXPECT_EQ(U32(ico, 22), 40u);
  EXPECT_EQ(I32(ico, 26), 32);
  EXPECT_EQ(I32(ico, 30), 64); // colour rows and mask rows together
  EXPECT_EQ(U16(ico, 34), 1u);
  EXPECT_EQ(U16(ico, 36), 24u);
  EXPECT_EQ(U32(ico, 38), 0u);
}

TEST(ProgramIcon, MaskKeepsThePictureAndClearsAroundIt) {
  const std::string ico = ReadBytes(kRoot / "src/app/mainicon.ico");
  ASSERT_EQ(ico.size(), 3262u);
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
    EXPECT_TRUE(Transparent(ico, x, y)) << x << "," << y;
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      opaque += !Transparent(ico, x, y);
      if (Transparent(ico, x, y)) { // black under the mask, as icons are drawn
        // Colours start at 22 + 40 = 62, three bytes a pixel. Drawing combines them with the
        // masked background by XOR, so a colour other than black would alter what shows through.
        const size_t colour = 62 + ((31 - y) * 32 + x) * 3;
        EXPECT_EQ(ico.substr(colour, 3), std::string(3, '\0')) << x << "," << y;
      }
    }
  EXPECT_FALSE(Transparent(ico, 16, 16));
  // More than 512 of the 1024 pixels must belong to the picture.
  EXPECT_GT(opaque, 32 * 32 / 2);
}

// ---- Calculator key pictures: XPM -------------------------------------------

struct Xpm {
  int width = 0, height = 0;
  std::vector<std::string> rows; // '#' black, '.' transparent
  int colours = 0, transparentColours = 0;
};

// Reads the quoted strings of an XPM 3 file: header, colours, then pixel rows.
Xpm ParseXpm(const std::filesystem::path& path) {
  const std::string text = ReadBytes(path);
  std::vector<std::string> strings;
  // Quotes are taken in pairs and the text between pairs is skipped. A quote without a partner
  // makes the whole file unreadable.
  for (size_t open = text.find('"'); open != std::string::npos;) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
      return {};
    strings.push_back(text.substr(open + 1, close - open - 1));
    open = text.find('"', close + 1);
  }
  Xpm xpm;
  if (strings.empty())
    return xpm;
  int perPixel = 0;
  // If a number is missing or malformed, extraction stops and perPixel keeps its 0, which the next
  // check rejects.
  std::istringstream(strings[0]) >> xpm.width >> xpm.height >> xpm.colours >> perPixel;
  // The string count must add up exactly: two colours and 13 rows need 1 + 2 + 13 = 16 strings.
  // This keeps the indexing below in range.
  if (perPixel != 1 || strings.size() != static_cast<size_t>(1 + xpm.colours + xpm.height))
    return {};
  std::string black, clear;
  for (int i = 1; i <= xpm.colours; ++i) {
    // The symbol is cut off before the words are split, because it may itself be a space: "  c
    // None" has the symbol ' ', the key c and the value None.
    std::istringstream line(strings[i].substr(1));
    std::string key, value;
    line >> key >> value;
    if (key != "c")
      return {};
    if (value == "None") {
      ++xpm.transparentColours;
      clear = strings[i].substr(0, 1);
    } else if (value == "#000000" || value == "black") {
      black = strings[i].substr(0, 1);
    }
  }
  for (int y = 0; y < xpm.height; ++y) {
    std::string row = strings[1 + xpm.colours + y];
    // Pixels of another colour become '?', which the tests can look for. If no black or
    // transparent colour was declared, its string is empty and equals no pixel.
    for (char& pixel : row)
      pixel = std::string(1, pixel) == black ? '#' : std::string(1, pixel) == clear ? '.' : '?';
    xpm.rows.push_back(row);
  }
  return xpm;
}

Xpm Picture(const std::string& name) {
  return ParseXpm(kRoot / "src/calculator/pictures" / (name + ".xpm"));
}

// Edges are inclusive, so left 1 and right 9 give width 9. The starting values lie outside the
// pictures, so the first ink pixel replaces all four; without ink the box stays inverted and loops
// over it do not run.
struct Box {
  int left = 99, top = 99, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Grows the box over every '#' pixel. Rows must be at least as long as the width, since they are
// indexed without a check.
Box InkBox(const Xpm& xpm) {
  Box box;
  for (int y = 0; y < xpm.height; ++y)
    for (int x = 0; x < xpm.width; ++x)
      if (xpm.rows[y][x] == '#')
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
  return box;
}

// Column x is compared with left + right - x: in a box from 1 to 9, column 3 pairs with 7 and
// column 5 with itself. Only rows inside the box count.
bool MirrorsLeftToRight(const Xpm& xpm, const Box& box) {
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (xpm.rows[y][x] != xpm.rows[y][box.left + box.right - x])
        return false;
  return true;
}

struct PictureCase {
  const char* name;
  int width;
  int inkWidth, inkHeight; // 0 where only the border limits the drawing
};

const PictureCase kPictures[] = {
    {"btncalccancel", 11, 9, 9}, {"btncalcmin", 10, 8, 2},  {"btncalcmul", 9, 7, 7},
    {"btncalcok", 13, 0, 0},     {"btncalcplus", 10, 8, 8}, {"btncalcpmin", 10, 8, 0},
};

TEST(CalculatorPictures, AreBlackOnTransparent13HighWithAClearBorder) {
  for (const PictureCase& picture : kPictures) {
    SCOPED_TRACE(picture.name);
    const Xpm xpm = Picture(picture.name);
    EXPECT_EQ(xpm.width, picture.width);
    ASSERT_EQ(xpm.height, 13);
    EXPECT_EQ(xpm.colours, 2);
    EXPECT_EQ(xpm.transparentColours, 1);
    for (const std::string& row : xpm.rows) {
      // Asserted before InkBox, which indexes each row up to the width.
      ASSERT_EQ(row.size(), static_cast<size_t>(picture.width));
      EXPECT_EQ(row.find('?'), std::string::npos) << row;
    }
    const Box box = InkBox(xpm);
    EXPECT_GE(box.left, 1);
    EXPECT_GE(box.top, 1);
    // The last column is width - 1, so ink may reach width - 2 at most. For btncalccancel that
    // leaves columns 1 to 9, exactly its ink width.
    EXPECT_LE(box.right, xpm.width - 2);
    EXPECT_LE(box.bottom, xpm.height - 2);
    if (picture.inkWidth != 0) {
      EXPECT_EQ(box.Width(), picture.inkWidth);
    }
    if (picture.inkHeight != 0) {
      EXPECT_EQ(box.Height(), picture.inkHeight);
    }
  }
}

TEST(CalculatorPictures, CrossesRunCornerToCornerThroughTheirMiddle) {
  for (const char* name : {"btncalccancel", "btncalcmul"}) {
    SCOPED_TRACE(name);
    const Xpm xpm = Picture(name);
    ASSERT_EQ(xpm.height, 13);
    const Box box = InkBox(xpm);
    EXPECT_TRUE(MirrorsLeftToRight(xpm, box));
    // Whole rows are compared with their mirror rows, which tests symmetry from top to bottom.
    for (int y = box.top; y <= box.bottom; ++y)
      EXPECT_EQ(xpm.rows[y], xpm.rows[box.top + box.bottom - y]);
    // Four corners and the centre. The ink sizes 9 and 7 are odd, so the halved sums name an exact
    // middle pixel.
    for (auto [x, y] : {std::pair{box.left, box.top},
                        {box.right, box.top},
                        {box.left, box.bottom},
                        {box.right, box.bottom},
                        {(box.left + box.right) / 2, (box.top + box.bottom) / 2}})
      EXPECT_EQ(xpm.rows[y][x], '#') << x << "," << y;
  }
  // Both crosses' strokes are two pixels thick where they start.
  const Xpm cancel = Picture("btncalccancel");
  const Box box = InkBox(cancel);
  EXPECT_EQ(cancel.rows[box.top].substr(box.left, 9), "##.....##");
  const Xpm times = Picture("btncalcmul");
  const Box timesBox = InkBox(times);
  EXPECT_EQ(times.rows[timesBox.top].substr(timesBox.left, 7), "##...##");
  EXPECT_EQ(times.rows[timesBox.top + 1].substr(timesBox.left, 7), "###.###");
}

TEST(CalculatorPictures, MinusAndPlusHaveSolidBarsTwoPixelsThick) {
  const Xpm minus = Picture("btncalcmin");
  ASSERT_EQ(minus.height, 13);
  const Box bar = InkBox(minus);
  // A bar two rows thick cannot be centred in 13 rows, so rows 5 and 6 or rows 6 and 7 are both
  // accepted.
  EXPECT_TRUE(bar.top == 5 || bar.top == 6) << bar.top; // across the middle rows
  for (int y = bar.top; y <= bar.bottom; ++y)
    EXPECT_EQ(minus.rows[y].substr(bar.left, 8), "########");

  const Xpm plus = Picture("btncalcplus");
  ASSERT_EQ(plus.height, 13);
  const Box box = InkBox(plus);
  int ink = 0;
  for (const std::string& row : plus.rows)
    ink += std::count(row.begin(), row.end(), '#');
  // Two bars of 16 pixels share a 2 by 2 crossing, which leaves 28. Together with the solid bars
  // checked below, the exact count rules out stray ink.
  EXPECT_EQ(ink, 8 * 2 + 8 * 2 - 2 * 2);
  // In an 8-pixel box the two middle lines are at offsets 3 and 4; the columns below use the same
  // offsets.
  for (int y = box.top + 3; y <= box.top + 4; ++y)
    EXPECT_EQ(plus.rows[y].substr(box.left, 8), "########");
  for (int y = box.top; y <= box.bottom; ++y)
    EXPECT_EQ(plus.rows[y].substr(box.left + 3, 2), "##");
}

TEST(CalculatorPictures, PlusMinusIsAPlusAboveASeparateBar) {
  const Xpm xpm = Picture("btncalcpmin");
  ASSERT_EQ(xpm.height, 13);
  const Box box = InkBox(xpm);
  const std::string bar = "########";
  EXPECT_EQ(xpm.rows[box.bottom].substr(box.left, 8), bar);
  // Climbs from the bottom through inked rows to the first empty one. Without such a row it stops
  // at the top of the box and the assertion fails.
  int gap = box.bottom;
  while (gap > box.top && xpm.rows[gap].find('#') != std::string::npos)
    --gap;
  ASSERT_GT(gap, box.top) << "no empty row between plus and bar";
  for (int y = gap + 1; y <= box.bottom; ++y)
    EXPECT_EQ(xpm.rows[y].substr(box.left, 8), bar);
  // The plus keeps the left and right edges of the whole drawing, so the mirror test also requires
  // it to be centred over the bar.
  const Box plus{box.left, box.top, box.right, gap - 1};
  EXPECT_TRUE(MirrorsLeftToRight(xpm, plus));
  int widest = 0, tallest = 0;
  for (int y = plus.top; y <= plus.bottom; ++y)
    widest = std::max<int>(widest, std::count(xpm.rows[y].begin(), xpm.rows[y].end(), '#'));
  // With an even width the division picks the left of the two middle columns: edges 1 and 8 give
  // 4.
  const int middle = (box.left + box.right) / 2;
  for (int y = plus.top; y <= plus.bottom; ++y)
    tallest += xpm.rows[y][middle] == '#';
  EXPECT_GE(widest, 5);
  // Ink in the middle column on every row of the plus means its upright has no break.
  EXPECT_EQ(tallest, plus.Height());
}

TEST(CalculatorPictures, TickRisesToTheRight) {
  const Xpm xpm = Picture("btncalcok");
  ASSERT_EQ(xpm.height, 13);
  const Box box = InkBox(xpm);
  // Gives the row of the highest ink in a column, or the picture height if the column is empty.
  // The box's edge columns hold ink by definition.
  auto topInk = [&](int x) {
    int y = 0;
    while (y < xpm.height && xpm.rows[y][x] != '#')
      ++y;
    return y;
  };
  EXPECT_EQ(topInk(box.right), box.top);   // the long stroke ends highest, at the right
  EXPECT_LT(topInk(box.left), box.bottom); // the short stroke starts above the point
  EXPECT_GT(box.Width(), box.Height() / 2);
  // Later matches overwrite earlier ones, so this ends as the rightmost inked column of the bottom
  // row.
  int lowest = box.left;
  for (int x = box.left; x <= box.right; ++x)
    if (xpm.rows[box.bottom][x] == '#')
      lowest = x;
  EXPECT_LT(lowest, (box.left + box.right) / 2); // the point sits left of centre
}

// ---- Sounds -------------------------------------------------------------------

struct SoundCase {
  const char* file;
  double shortest, longest; // seconds
};

const SoundCase kSounds[] = {
    {"click.WAV", 0.001, 0.02},
    {"pinflip.WAV", 0.07, 0.13},
    {"parolacorretta.WAV", 0.28, 0.42},
};

TEST(ProgramSounds, AreShortMono16BitPcmThatStartAndEndQuietly) {
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.file);
    // libsndfile expects the format field to be zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open((kRoot / "res" / sound.file).c_str(), SFM_READ, &info);
    // With a null handle, sf_strerror describes the failed open.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_TRUE(info.samplerate == 22050 || info.samplerate == 44100) << info.samplerate;
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    EXPECT_GE(seconds, sound.shortest);
    EXPECT_LE(seconds, sound.longest);
    // A frame holds one sample per channel, so for mono one short per frame is enough.
    std::vector<short> samples(static_cast<size_t>(info.frames));
    EXPECT_EQ(sf_readf_short(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(std::abs(samples.front()), 300);
    EXPECT_LE(std::abs(samples.back()), 300);
    // std::abs promotes the short to int, so -32768 becomes 32768 without overflow and std::max
    // compares two ints.
    int loudest = 0;
    for (short sample : samples)
      loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 3000); // audible
  }
}

// ---- The generator --------------------------------------------------------------

TEST(MakeAssets, ReproducesTheCommittedFilesByteForByte) {
  const std::filesystem::path out = testing::TempDir() + "make_assets_out";
  // Files left by an earlier run would otherwise be compared and counted too.
  std::filesystem::remove_all(out);
  const std::string command = std::string(TALLYSTRIP_BIN_DIR) + "/make_assets " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file())
      continue;
    // The generator's output mirrors the source tree, so the path below the output folder also
    // names the committed file.
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), out);
    SCOPED_TRACE(relative.string());
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(kRoot / relative));
    ++files;
  }
  // Four faces in two states, one icon, six key pictures and three sounds make 18. The loop sees
  // only files that were produced, so this count is what reveals a missing one.
  EXPECT_EQ(files, 8 + 1 + 6 + 3);
}

} // namespace
