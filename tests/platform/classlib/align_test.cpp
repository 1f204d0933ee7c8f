/*
 * Checks how panels dock inside a parent, how a child takes its parent's colour and how a button
 * loads its glyph. Each test builds its own small tree of controls, sets properties and reads the
 * results back from the controls, with no window shown.
 */
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Bounds {
  int left, top, width, height;
  bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const TControl& c) {
  return {c.Left(), c.Top(), c.Width(), c.Height()};
}

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Bounds; a
// failed comparison then prints as "1,29 240x129".
void PrintTo(const Bounds& b, std::ostream* os) {
  *os << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

// The lowered bevel takes one pixel from each side, leaving 240 of 242 across. The bottom panel
// starts at 159 - 1 - 129 = 29, and the client panel gets the 18 pixels between 11 and 29.
TEST(Align, DockedChildrenShareTheClientAreaInsideTheBevels) {
  TPanel frame(nullptr);
  frame.SetBevelOuter(bvLowered);
  frame.SetBounds(0, 0, 242, 159);
  auto* bottom = new TPanel(&frame);
  bottom->SetHeight(129);
  bottom->SetParent(&frame);
  bottom->SetAlign(alBottom);
  auto* top = new TPanel(&frame);
  top->SetHeight(10);
  top->SetParent(&frame);
  top->SetAlign(alTop);
  // Aligned before it has a parent, the reverse of the other two, so both orders must work.
  auto* rest = new TPanel(&frame);
  rest->SetAlign(alClient);
  rest->SetParent(&frame);

  EXPECT_EQ(BoundsOf(*bottom), (Bounds{1, 29, 240, 129}));
  EXPECT_EQ(BoundsOf(*top), (Bounds{1, 1, 240, 10}));
  EXPECT_EQ(BoundsOf(*rest), (Bounds{1, 11, 240, 18}));

  frame.SetBounds(0, 0, 300, 200);
  EXPECT_EQ(BoundsOf(*bottom), (Bounds{1, 70, 298, 129}));
  // A second bevel makes the inset two pixels: 300 - 4 = 296 across, and the top at 200 - 2 - 129
  // = 69.
  frame.SetBevelInner(bvLowered);
  EXPECT_EQ(BoundsOf(*bottom), (Bounds{2, 69, 296, 129}));
}

TEST(Align, ClientPanelFillsTheFormsClientArea) {
  TForm form(nullptr);
  auto* frame = new TPanel(&form);
  frame->SetParent(&form);
  frame->SetAlign(alClient);
  // Sized after the panel is docked, so the panel must follow each change.
  form.SetClientHeight(159);
  form.SetClientWidth(242);
  EXPECT_EQ(BoundsOf(*frame), (Bounds{0, 0, 242, 159}));
}

TEST(ParentColor, AChildTakesItsParentsColour) {
  TPanel parent(nullptr);
  parent.SetColor(0x00123456);
  auto* child = new TPanel(&parent);
  child->SetParentColor(true);
  child->SetParent(&parent);
  EXPECT_EQ(child->Color(), 0x00123456u);
  // The counterpart: without ParentColor the parent's colour is not taken.
  auto* own = new TPanel(&parent);
  own->SetParent(&parent);
  EXPECT_NE(own->Color(), 0x00123456u);
}

TEST(SpeedButton, ShowsItsGlyphFromAResource) {
  const std::string xpm = "/* XPM */\nstatic const char* const dot[] = {\n\"3 3 2 1\",\n"
                          "\". c None\",\n\"# c #000000\",\n\"...\",\n\".#.\",\n\"...\"};\n";
  RegisterResource("dot", "XPM", TResourceBytes(xpm.begin(), xpm.end()));
  TCustomSpeedButton button(nullptr);
  EXPECT_TRUE(button.Glyph().Empty());
  button.Glyph().LoadFromResourceName("dot", "XPM");
  EXPECT_EQ(button.Glyph().Width(), 3);
  // Pixels carry alpha in the top byte: the black centre is opaque, the "None" corner has alpha 0.
  EXPECT_EQ(button.Glyph().Pixel(1, 1), 0xFF000000u);
  EXPECT_EQ(button.Glyph().Pixel(0, 0) >> 24, 0u);
}

} // namespace
