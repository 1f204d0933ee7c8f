#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/pictures/picture_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ScaleCase {
  const char* own;
  const char* xftDpi;
  const char* gdkScale;
  double scale;
};

TEST(DisplayScale, TakenFromTheOwnSettingThenXftDpiThenGdkScaleToAQuarter) {
  const ScaleCase cases[] = {
      {nullptr, nullptr, nullptr, 1}, {nullptr, "96", nullptr, 1},
      {nullptr, "144", nullptr, 1.5}, {nullptr, "120", "2", 1.25},
      {nullptr, "192.0", nullptr, 2}, {nullptr, nullptr, "2", 2},
      {"1.3", "192", "2", 1.25},      {"3", nullptr, nullptr, 3},
      {"1", "192", "2", 1},           {"big", "144", nullptr, 1.5},
      {"", nullptr, "2", 2},          {"-2", nullptr, nullptr, 1},
      {"nan", "abc", "0", 1},         {nullptr, "72", nullptr, 1},
      {"20", nullptr, nullptr, 4},    {nullptr, "110", nullptr, 1.25},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.own ? c.own : "-") << " " << (c.xftDpi ? c.xftDpi : "-")
                                    << " " << (c.gdkScale ? c.gdkScale : "-"));
    EXPECT_EQ(ScaleFromSettings(c.own, c.xftDpi, c.gdkScale), c.scale);
  }
}

// The receipt window, 238 × 266 device pixels, on screens of several sizes,
// with and without a window manager's frame (both sides together).
TEST(DisplayScale, IsLoweredInQuartersUntilTheMainWindowFitsTheWorkArea) {
  struct FitCase {
    TScreenRoom room;
    double wanted;
    double scale;
  } cases[] = {
      {{1920, 1080, 2, 21}, 4, 3.75}, // 952 × 1064 and a title bar would run off
      {{1920, 1080, 0, 0}, 4, 4},     {{1920, 1050, 2, 21}, 4, 3.75}, {{1024, 768, 2, 21}, 4, 2.75},
      {{1024, 768, 2, 21}, 2, 2},     {{800, 600, 2, 21}, 2.5, 2},    {{640, 480, 2, 21}, 4, 1.5},
      {{500, 2000, 2, 21}, 4, 2}, // too narrow, not too low
      {{320, 240, 2, 21}, 3, 1},  // nothing fits: the device's own size
      {{3840, 2160, 2, 21}, 1, 1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.room.WorkWidth << "x" << c.room.WorkHeight << " frame " << c.room.FrameWidth
                 << "x" << c.room.FrameHeight << " at " << c.wanted);
    EXPECT_EQ(ScaleThatFits(c.wanted, 238, 266, c.room), c.scale);
  }
}

TEST(DisplayScale, EveryDevicePixelValueComesBackFromTheHostUnchanged) {
  for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0}) {
    SetDisplayScale(scale);
    for (int device = -400; device <= 400; ++device)
      ASSERT_EQ(ToDevicePixels(ToHostPixels(device)), device) << "scale " << scale;
  }
  SetDisplayScale(1);
}

uint32_t PixelAt(const TPixels& p, int x, int y) {
  const uint8_t* q = &p.Rgba[(static_cast<size_t>(y) * p.Width + x) * 4];
  return q[0] | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24;
}

// A red pixel beside a fully transparent black one, as pictures with a
// transparent colour decode.
TEST(PictureScaling, EnlargesSmoothlyWithoutDarkeningTheEdgesOfTransparency) {
  const TPixels source{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
  const TPixels scaled = ScalePixels(source, 8, 2);
  ASSERT_EQ(scaled.Width, 8);
  ASSERT_EQ(scaled.Height, 2);
  EXPECT_EQ(PixelAt(scaled, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(scaled, 7, 1) >> 24, 0u);
  int steps = 0;
  for (int x = 0; x < 8; ++x) {
    const uint32_t p = PixelAt(scaled, x, 0);
    if (p >> 24 != 0) {
      EXPECT_EQ(p & 0xFFFFFF, 0x0000FFu) << "x " << x; // still pure red where it shows
    }
    if (x > 0 && PixelAt(scaled, x, 0) != PixelAt(scaled, x - 1, 0))
      ++steps;
  }
  EXPECT_GE(steps, 3); // a ramp of opacity, not one jump
}

} // namespace
