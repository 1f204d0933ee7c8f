#include "platform/classlib/controls/image.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/objects/exceptions.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/pictures/picture.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"

#include <gtest/gtest.h>
// After gtest: FLTK's headers bring Xlib, whose None and Bool macros break gtest's names.
#include <FL/Fl.H>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Info header, colour table and bottom-up rows of a device-independent bitmap
// whose pixel (x, y) is colour(x, y) as 0x00RRGGBB; 8-bit bitmaps index a
// table of the two colours red and blue.
std::vector<uint8_t> Dib(int w, int h, int bits, uint32_t (*colour)(int, int), int heightFactor) {
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h * heightFactor);
  Put16(out, 1);
  Put16(out, bits);
  for (int i = 0; i < 6; ++i)
    Put32(out, i == 4 && bits == 8 ? 2 : 0);
  if (bits == 8) {
    Put32(out, 0xFF0000);
    Put32(out, 0x0000FF);
  }
  for (int y = h - 1; y >= 0; --y) {
    size_t row = 0;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      if (bits == 8) {
        out.push_back(c == 0xFF0000 ? 0 : 1);
        row += 1;
      } else {
        out.push_back(c & 0xFF), out.push_back((c >> 8) & 0xFF), out.push_back(c >> 16);
        row += 3;
      }
    }
    for (; row % 4; ++row)
      out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> Bmp(int w, int h, int bits, uint32_t (*colour)(int, int)) {
  const std::vector<uint8_t> dib = Dib(w, h, bits, colour, 1);
  std::vector<uint8_t> out{'B', 'M'};
  Put32(out, 14 + dib.size());
  Put32(out, 0);
  Put32(out, 14 + 40 + (bits == 8 ? 8 : 0));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

// An icon with one 24-bit image whose mask hides the left column.
std::vector<uint8_t> Ico(int w, int h, uint32_t (*colour)(int, int)) {
  std::vector<uint8_t> image = Dib(w, h, 24, colour, 2);
  const int maskRow = (w + 31) / 32 * 4;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < maskRow; ++i)
      image.push_back(i == 0 ? 0x80 : 0);
  std::vector<uint8_t> out;
  Put16(out, 0), Put16(out, 1), Put16(out, 1);
  out.push_back(w), out.push_back(h), out.push_back(0), out.push_back(0);
  Put16(out, 1), Put16(out, 24);
  Put32(out, image.size());
  Put32(out, 22);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

uint32_t RedTopBlueBottom(int, int y) {
  return y == 0 ? 0xFF0000 : 0x0000FF;
}

uint32_t GreenLeftWhiteRight(int x, int) {
  return x == 0 ? 0x00FF00 : 0xFFFFFF;
}

uint32_t AllRed(int, int) {
  return 0xFF0000;
}

uint32_t AllBlue(int, int) {
  return 0x0000FF;
}

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

constexpr uint32_t red = 0xFF0000FF, blue = 0xFFFF0000, green = 0xFF00FF00, white = 0xFFFFFFFF;

TEST(Picture, DecodesEachResourceTypeWithItsTransparency) {
  RegisterResource("p8", "BMP", Bmp(3, 2, 8, RedTopBlueBottom));
  RegisterResource("p24", "BMP", Bmp(3, 2, 24, RedTopBlueBottom));
  RegisterResource("icon", "ICO", Ico(3, 2, GreenLeftWhiteRight));
  RegisterResource("cross", "XPM",
                   Bytes("/* XPM */\nstatic char *cross[] = {\n"
                         "\"3 2 2 1\",\n\". c None\",\n\"# c #000000\",\n"
                         "\".#.\",\n\"#.#\"};\n"));
  struct Case {
    const char* name;
    const char* type;
    int width, height;
    std::vector<uint32_t> pixels; // row by row
  };
  const Case cases[] = {
      {"p8", "BMP", 3, 2, {red, red, red, blue, blue, blue}},
      {"P24", "bmp", 3, 2, {red, red, red, blue, blue, blue}},
      {"icon", "ICO", 3, 2, {0, white, white, 0, white, white}},
      {"cross", "XPM", 3, 2, {0, 0xFF000000, 0, 0xFF000000, 0, 0xFF000000}},
  };
  for (const Case& c : cases) {
    TPicture picture;
    picture.LoadFromResourceName(c.name, c.type);
    ASSERT_EQ(picture.Width(), c.width) << c.name;
    ASSERT_EQ(picture.Height(), c.height) << c.name;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        pixels.push_back(picture.Pixel(x, y) >> 24 == 0 ? 0 : picture.Pixel(x, y));
    EXPECT_EQ(pixels, c.pixels) << c.name;
  }
}

TEST(Picture, MissingOrDamagedResourcesRaiseAndKeepThePicture) {
  RegisterResource("short", "BMP", Bytes("BM\x10\0\0\0"));
  RegisterResource("ok", "BMP", Bmp(2, 2, 24, AllRed));
  TPicture picture;
  picture.LoadFromResourceName("ok", "BMP");
  EXPECT_THROW(picture.LoadFromResourceName("nothing", "BMP"), EResNotFound);
  EXPECT_THROW(picture.LoadFromResourceName("short", "BMP"), EInvalidGraphic);
  std::vector<uint8_t> truncated = Bmp(2, 2, 24, AllRed);
  truncated.resize(truncated.size() - 4);
  EXPECT_THROW(picture.LoadFromBytes(truncated, "BMP"), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromBytes(Bytes("\"1 1 1 1\""), "XPM"), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Pixel(1, 1), red);
}

TEST(Picture, AResourceRegisteredAgainIsDecodedAgainAndEarlierPicturesKeepTheirs) {
  RegisterResource("swap", "BMP", Bmp(2, 2, 24, AllRed));
  TPicture before;
  before.LoadFromResourceName("swap", "BMP");
  RegisterResource("swap", "BMP", Bmp(3, 1, 24, AllBlue));
  TPicture after;
  after.LoadFromResourceName("swap", "BMP");
  EXPECT_EQ(after.Width(), 3);
  EXPECT_EQ(after.Pixel(2, 0), blue);
  EXPECT_EQ(before.Width(), 2);
  EXPECT_EQ(before.Pixel(1, 1), red);
}

// Windows that open again load their pictures again: each one shows the
// picture enlarged to the display's scale, the first window and the ones after it.
TEST(Picture, EachWindowOpenedAgainDrawsThePictureAtTheDisplayScale) {
  RegisterResource("square", "BMP", Bmp(20, 20, 24, AllRed));
  SetDisplayScale(2);
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(testing::Message() << "opening " << opening);
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 60);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(5, 5, 30, 30);
    image->Picture().LoadFromResourceName("square", "BMP");
    form.Show();
    WaitUntilShown(form);
    const TPixels shot = Snapshot(*image);
    ASSERT_EQ(shot.Width, 60);
    // Red up to 40 host pixels from the corner, the picture's 20 device pixels, and not beyond.
    for (const int at : {1, 38, 42}) {
      const uint8_t* pixel = &shot.Rgba[(static_cast<size_t>(at) * shot.Width + at) * 4];
      EXPECT_EQ(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0, at < 40) << "at " << at;
    }
  }
  SetDisplayScale(1);
}

uint32_t RedLeftBlueRight(int x, int) {
  return x < 50 ? 0xFF0000 : 0x0000FF;
}

// The receipt's buttons: a 100-pixel picture stretched into a 50-pixel image.
// It is scaled once, from its own pixels, to the size drawn, so at S = 2 it
// is drawn pixel for pixel and the edge between its halves stays sharp.
TEST(Picture, AStretchedPictureIsScaledOnceFromItsOwnPixelsToTheSizeDrawn) {
  RegisterResource("halves", "BMP", Bmp(100, 100, 24, RedLeftBlueRight));
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "S = " << scale);
    SetDisplayScale(scale);
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 60);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 50, 50);
    image->SetStretch(true);
    image->SetProportional(true);
    image->Picture().LoadFromResourceName("halves", "BMP");
    form.Show();
    WaitUntilShown(form);
    const TPixels shot = Snapshot(*image);
    ASSERT_EQ(shot.Width, 50 * scale);
    const int edge = 25 * scale;
    const auto colour = [&](int x) {
      const uint8_t* pixel = &shot.Rgba[(static_cast<size_t>(edge) * shot.Width + x) * 4];
      return static_cast<uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
    };
    EXPECT_EQ(colour(edge - 1), 0xFF0000u);
    EXPECT_EQ(colour(edge), 0x0000FFu);
    EXPECT_EQ(colour(shot.Width - 1), 0x0000FFu);
  }
  SetDisplayScale(1);
}

// Pictures without transparency are drawn from the display server's copy,
// the others blended by the toolkit: both must show at the size drawn, with
// the form showing through the transparent half only.
TEST(Picture, ATransparentPictureShowsTheFormThroughItAndAnOpaqueOneCoversIt) {
  std::string xpm = "/* XPM */\nstatic char *half[] = {\n\"10 10 2 1\",\n\". c None\",\n"
                    "\"# c #000000\",\n";
  for (int row = 0; row < 10; ++row)
    xpm += "\".....#####\",\n";
  RegisterResource("half", "XPM", Bytes(xpm + "};\n"));
  RegisterResource("black", "BMP", Bmp(10, 10, 24, [](int, int) { return 0u; }));
  SetDisplayScale(2);
  for (const char* name : {"half", "black"}) {
    SCOPED_TRACE(name);
    TForm form(nullptr);
    form.SetBounds(0, 0, 40, 40);
    form.SetColor(0x00FF00);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(5, 5, 10, 10);
    image->Picture().LoadFromResourceName(name, name == std::string("half") ? "XPM" : "BMP");
    form.Show();
    WaitUntilShown(form);
    const TPixels shot = Snapshot(*image);
    ASSERT_EQ(shot.Width, 20);
    const auto colour = [&](int x) {
      const uint8_t* pixel = &shot.Rgba[(static_cast<size_t>(10) * shot.Width + x) * 4];
      return static_cast<uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
    };
    EXPECT_EQ(colour(4), name == std::string("half") ? 0x00FF00u : 0u);
    EXPECT_EQ(colour(15), 0u);
  }
  SetDisplayScale(1);
}

// An image button as the receipt window makes them: pressed face on mouse
// down, released face on mouse up, painted at once through ProcessMessages.
struct ImageButton : testing::Test {
  ImageButton() {
    RegisterResource("face", "BMP", Bmp(50, 50, 24, AllRed));
    RegisterResource("face_d", "BMP", Bmp(50, 50, 8, AllBlue));
    form.SetBounds(0, 0, 200, 120);
    image->SetParent(&form);
    image->SetBounds(20, 30, 50, 50);
    image->SetStretch(true);
    image->SetProportional(true);
    image->Picture().LoadFromResourceName("face", "BMP");
    image->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back("down");
      image->Picture().LoadFromResourceName("face_d", "BMP");
      Application->ProcessMessages();
    };
    image->OnClick = [this](TObject*) { log.push_back("click " + FaceOnScreen()); };
    image->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back("up");
      image->Picture().LoadFromResourceName("face", "BMP");
      Application->ProcessMessages();
    };
    form.Show();
    WaitUntilShown(form);
  }

  std::string FaceOnScreen() {
    const TPixels shot = Snapshot(*image);
    const uint8_t* centre = &shot.Rgba[(25 * shot.Width + 25) * 4];
    return centre[0] == 255 && centre[2] == 0 ? "red" : centre[2] == 255 ? "blue" : "other";
  }

  TForm form{nullptr};
  TImage* image = new TImage(&form);
  std::vector<std::string> log;
};

TEST_F(ImageButton, ReleaseOverTheImageClicksBeforeMouseUp) {
  MouseDown(*image, 10, 10);
  MouseUp(*image, 40, 40);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "click blue", "up"}));
  EXPECT_EQ(FaceOnScreen(), "red");
}

TEST_F(ImageButton, ACommandThatFailsLetsThePictureUpBeforeTheErrorReport) {
  image->OnClick = [](TObject*) { throw Exception("Unable to create file"); };
  std::string report;
  PushModalScript([&](TCustomForm& box) {
    log.push_back("report " + FaceOnScreen());
    report = dynamic_cast<TMessageForm&>(box).Text();
    box.SetModalResult(mrOk);
  });
  ClickControl(*image);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "report red"}));
  EXPECT_EQ(report, ErrorReportText("Unable to create file"));
  EXPECT_EQ(FaceOnScreen(), "red");
}

bool AudioLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libasound") != std::string::npos;
}

// The command a press is likely to run plays a sound: its output is readied in
// the background while the pressed face shows.
TEST_F(ImageButton, PressingReadiesTheSoundOutputInTheBackground) {
  ASSERT_FALSE(AudioLibraryMapped());
  MouseDown(*image, 10, 10);
  EXPECT_EQ(FaceOnScreen(), "blue");
  bool mapped = false;
  for (int tries = 0; tries < 200 && !(mapped = AudioLibraryMapped()); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(mapped);
  MouseUp(*image, 60, 10);
}

TEST_F(ImageButton, SlidingOffBeforeReleasingRunsNoClick) {
  MouseDown(*image, 10, 10);
  EXPECT_EQ(FaceOnScreen(), "blue");
  MouseUp(*image, 60, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(FaceOnScreen(), "red");
}

// Space and Return press a focused picture as the left button does: the
// pressed face while the key is down, the click and the face let up at its
// release; a key held down repeats its press without pressing again.
TEST_F(ImageButton, SpaceAndReturnPressItAsTheMouseDoes) {
  const std::pair<int, const char*> keys[] = {{' ', " "}, {FL_Enter, "\r"}, {FL_KP_Enter, "\r"}};
  for (const auto& [key, text] : keys) {
    SCOPED_TRACE(text);
    log.clear();
    image->SetFocus();
    ASSERT_TRUE(image->Focused());
    PressKey(form, key, text);
    PressKey(form, key, text);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    EXPECT_EQ(FaceOnScreen(), "blue");
    ReleaseKey(form, key);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click blue", "up"}));
    EXPECT_EQ(FaceOnScreen(), "red");
  }
}

// Ctrl+Space and other keys leave the picture alone; a picture held down by a
// key comes up unclicked when the focus moves on, as one the pointer slid off.
TEST_F(ImageButton, OtherKeysAndAFocusMovedOnClickNothing) {
  auto* other = new TImage(&form);
  other->SetParent(&form);
  other->SetBounds(100, 30, 50, 50);
  other->OnClick = [](TObject*) {};
  image->SetFocus();
  PressKey(form, ' ', " ", FL_CTRL);
  ReleaseKey(form, ' ');
  TypeChar(form, 'a');
  EXPECT_TRUE(log.empty());
  PressKey(form, ' ', " ");
  other->SetFocus();
  ReleaseKey(form, ' ');
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(FaceOnScreen(), "red");
}

uint32_t AllWhite(int, int) {
  return 0xFFFFFF;
}

// Tab reaches a picture that does something when clicked, and passes over one
// that does not. The focused one is framed in dots a device pixel square, at
// every scale, and the frame goes with the focus.
TEST(PictureFocus, TabReachesAClickablePictureWhichShowsAFocusMark) {
  RegisterResource("white", "BMP", Bmp(20, 20, 24, AllWhite));
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "S = " << scale);
    SetDisplayScale(scale);
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    TImage* images[3];
    for (int i = 0; i < 3; ++i) {
      images[i] = new TImage(&form);
      images[i]->SetParent(&form);
      images[i]->SetBounds(10 + 60 * i, 10, 20, 20);
      images[i]->Picture().LoadFromResourceName("white", "BMP");
    }
    // The middle picture shows only; the outer two are buttons.
    images[0]->OnClick = images[2]->OnClick = [](TObject*) {};
    form.Show();
    WaitUntilShown(form);
    images[0]->SetFocus();
    ASSERT_TRUE(images[0]->Focused());
    images[1]->SetFocus();
    EXPECT_FALSE(images[1]->Focused());
    Fl::flush();
    const TPixels unfocused = Snapshot(*images[2]);
    PressKey(form, FL_Tab, "\t");
    ASSERT_TRUE(images[2]->Focused());
    Fl::flush();
    const TPixels shot = Snapshot(*images[2]);
    const auto dark = [&](int x, int y) {
      const uint8_t* pixel = &shot.Rgba[(static_cast<size_t>(y) * shot.Width + x) * 4];
      return pixel[0] + pixel[1] + pixel[2] < 3 * 128;
    };
    const int last = shot.Width - 1;
    // Dots of S × S from the top left corner, every other one round the
    // edges, and the picture inside.
    for (const auto& [x, y] : {std::pair{0, 0},
                               {scale - 1, scale - 1},
                               {last, last},
                               {2 * scale, 0},
                               {0, 2 * scale},
                               {last, scale}})
      EXPECT_TRUE(dark(x, y)) << x << "," << y;
    for (const auto& [x, y] :
         {std::pair{scale, 0}, {0, scale}, {scale, scale}, {last, 0}, {last / 2, last / 2}})
      EXPECT_FALSE(dark(x, y)) << x << "," << y;
    PressKey(form, FL_Tab, "\t");
    ASSERT_TRUE(images[0]->Focused());
    Fl::flush();
    EXPECT_EQ(Snapshot(*images[2]).Rgba, unfocused.Rgba);
  }
  SetDisplayScale(1);
}

} // namespace
