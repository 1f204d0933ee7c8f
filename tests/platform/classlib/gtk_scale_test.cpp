// GTK draws the file dialog: it is handed the scale the class library draws at.
#include "platform/classlib/host/display_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void ForgetGtkScale() {
  for (const char* name : {"GDK_SCALE", "GDK_DPI_SCALE", "TALLYSTRIP_TOOLKIT_VARIABLES"})
    unsetenv(name);
}

// Run first in its process (ctest gives each case one): the scale is read once.
TEST(GtkScale, TheScaleReadAtStartReachesGtk) {
  ForgetGtkScale();
  setenv("TALLYSTRIP_SCALE", "2.5", 1);
  EXPECT_EQ(DisplayScale(), 2.5);
  EXPECT_EQ(Variable("GDK_SCALE"), "2");
  EXPECT_EQ(Variable("GDK_DPI_SCALE"), "1.25");
}

TEST(GtkScale, IsSplitIntoAWholeScaleAndAFontFactor) {
  struct Case {
    double scale;
    const char* gdkScale;
    const char* gdkDpiScale;
  } cases[] = {{1, "1", "1"},      {1.25, "1", "1.25"}, {1.5, "1", "1.5"},    {2, "2", "1"},
               {2.5, "2", "1.25"}, {3.75, "3", "1.25"}, {2.75, "2", "1.375"}, {4, "4", "1"}};
  ForgetGtkScale();
  for (const Case& c : cases) {
    SetDisplayScale(c.scale);
    EXPECT_EQ(Variable("GDK_SCALE"), c.gdkScale) << c.scale;
    EXPECT_EQ(Variable("GDK_DPI_SCALE"), c.gdkDpiScale) << c.scale;
  }
  SetDisplayScale(1);
}

// GTK sizes its fonts by Xft.dpi itself: at Xft.dpi 192 and a whole scale of
// 2 they would be four times their size.
TEST(GtkScale, FontsAreNotEnlargedAgainForXftDpi) {
  struct Case {
    double scale;
    const char* xftDpi;
    const char* gdkScale;
    const char* gdkDpiScale;
  } cases[] = {{2, "192", "2", "0.5"}, {1.5, "144", "1", "1"},  {2.5, "240", "2", "0.5"},
               {1, "192", "1", "0.5"}, {3, "96", "3", "1"},     {2.5, nullptr, "2", "1.25"},
               {2, "none", "2", "1"},  {1.25, "120", "1", "1"}, {2, "144", "2", "0.666667"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << (c.xftDpi ? c.xftDpi : "-"));
    const TGtkScale gtk = GtkScaleFor(c.scale, c.xftDpi);
    EXPECT_EQ(gtk.Scale, c.gdkScale);
    EXPECT_EQ(gtk.DpiScale, c.gdkDpiScale);
  }
}

TEST(GtkScale, TheUsersOwnGtkScaleIsLeftAlone) {
  ForgetGtkScale();
  setenv("GDK_SCALE", "3", 1);
  SetDisplayScale(1.5);
  EXPECT_EQ(Variable("GDK_SCALE"), "3");
  EXPECT_EQ(Variable("GDK_DPI_SCALE"), std::nullopt);
  SetDisplayScale(1);
}

} // namespace
