/*
 * Checks where forms and controls end up after docking, anchoring and resizing, plus inherited
 * colour and tab order, against numbers worked out by hand. BoundsOf reads a control's position
 * and size into a Bounds, so that one comparison covers all four numbers and PrintTo shows them
 * when they differ. ReceiptLayout builds a memo with four pictures below it for the first two
 * tests: one moves the memo itself, the other resizes the window around it. The display scale is
 * set outside any form and outlives it, so the test that changes it puts it back to 1 at its end.
 */
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <array>

namespace {

struct Bounds {
  int left, top, width, height;
  bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const TControl& c) {
  return {c.Left(), c.Top(), c.Width(), c.Height()};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Bounds;
// elsewhere a failure would print raw bytes.
void PrintTo(const Bounds& b, std::ostream* os) {
  *os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

// The receipt window's row of picture buttons under its memo, laid out as its
// FormCreate does for a 240 x 268 work area.
struct ReceiptLayout {
  ReceiptLayout() {
    form.SetBounds(0, 0, 229, 223);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 226, 136);
    for (int i = 0; i < 4; ++i) {
      images[i] = new TImage(&form);
      images[i]->SetParent(&form);
      // Starting places, at lefts 8, 64, 120 and 176; the anchors below replace both left and top.
      images[i]->SetBounds(8 + 56 * i, 144, 50, 50);
    }
    form.SetWidth(240 - 2);
    memo->SetWidth(form.Width());
    // Comes to 184, so with the 2 pixel gap the row starts at 186.
    memo->SetHeight(268 - 26 - 2 - 50 - 6);
    images[0]->SetLeft(memo->Left());
    images[0]->SetAnchorSide(akTop, memo, asrBottom);
    images[0]->SetBorderSpacing({.Top = 2});
    images[3]->SetAnchorSide(akTop, memo, asrBottom);
    images[3]->SetBorderSpacing({.Top = 2});
    images[3]->SetAnchorSide(akRight, memo, asrRight);
    // Leaves akLeft out, so the right edge alone decides the position and the width stays 50: 238
    // - 50 gives a left of 188.
    images[3]->SetAnchors(akTop | akRight);
    for (int i = 1; i <= 2; ++i) {
      images[i]->SetAnchorSide(akTop, memo, asrBottom);
      // Each middle picture hangs on the one to its left, so the lefts add up along the row: 0 +
      // 50 + 4 = 54, then 54 + 50 + 4 = 108.
      images[i]->SetAnchorSide(akLeft, images[i - 1], asrRight);
      images[i]->SetBorderSpacing({.Left = 4, .Top = 2});
      images[i]->SetAnchors(akTop | akLeft);
    }
  }

  // Must be declared before memo: members are initialised in declaration order, and the memo is
  // constructed with this form as its owner.
  TForm form{nullptr};
  TMemo* memo = new TMemo(&form);
  std::array<TImage*, 4> images{};
};

TEST(Layout, ButtonsAnchoredBelowTheMemoAndFlushRight) {
  ReceiptLayout layout;
  TMemo* memo = layout.memo;
  const std::array<TImage*, 4>& images = layout.images;
  // The parentheses around each Bounds keep the macro from taking the commas inside the braces as
  // separators between its arguments.
  EXPECT_EQ(BoundsOf(*memo), (Bounds{0, 0, 238, 184}));
  EXPECT_EQ(BoundsOf(*images[0]), (Bounds{0, 186, 50, 50}));
  EXPECT_EQ(BoundsOf(*images[1]), (Bounds{54, 186, 50, 50}));
  EXPECT_EQ(BoundsOf(*images[2]), (Bounds{108, 186, 50, 50}));
  EXPECT_EQ(BoundsOf(*images[3]), (Bounds{188, 186, 50, 50}));

  // The row follows the memo when it changes later.
  memo->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(BoundsOf(*images[1]), (Bounds{54, 102, 50, 50}));
  // Right edge at the memo's new 200, so left is 200 - 50; the top is 100 + 2.
  EXPECT_EQ(BoundsOf(*images[3]), (Bounds{150, 102, 50, 50}));
}

// The host resizes the shown window, at scale S, to a client area of the
// host pixels given; the memo anchored to all four sides fills it, less the
// button row's 56 pixels below, and the row follows the memo's bottom. A host
// size between two device sizes lays out for the smaller one.
TEST(Layout, ASizeableFormsAnchoredChildrenFollowTheHostsResize) {
  struct Case {
    double scale;
    int hostWidth, hostHeight;
    int width, height; // the client area, in device pixels
  };
  const Case cases[] = {
      {1, 400, 500, 400, 500},  {1, 238, 240, 238, 240},  {1, 300, 260, 300, 260},
      {2, 800, 1000, 400, 500}, {2, 801, 1001, 400, 500}, {1.5, 601, 751, 400, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << ": " << c.hostWidth << " x " << c.hostHeight);
    // Set before the layout is built, so that the form and its controls are made at this scale.
    SetDisplayScale(c.scale);
    ReceiptLayout layout;
    // The memo is 184 high, so a client height of 240 leaves the 56 pixels below it. This has to
    // come before the memo is anchored to the bottom, since that anchor keeps the distance it
    // finds.
    layout.form.SetClientHeight(240);
    layout.memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    layout.form.SetBorderStyle(bsSizeable);
    layout.form.Show();
    WaitUntilShown(layout.form);
    // Through a larger size first, so that the layout also comes back down.
    ResizeWindow(layout.form, c.hostWidth + 50, c.hostHeight + 70);
    ResizeWindow(layout.form, c.hostWidth, c.hostHeight);
    // Stops here if the window did not get the width asked for, since the sizes expected below
    // would then mean nothing.
    ASSERT_EQ(layout.form.Window().w(), c.hostWidth);
    // At scale 1.5 a host width of 601 is 400.67 device pixels, which counts as 400; at scale 2,
    // 801 gives 400 as well.
    EXPECT_EQ(layout.form.ClientWidth(), c.width);
    EXPECT_EQ(layout.form.ClientHeight(), c.height);
    EXPECT_EQ(BoundsOf(*layout.memo), (Bounds{0, 0, c.width, c.height - 56}));
    // The first three hang from the memo's left edge and stay put; the last one follows its right
    // edge.
    const int lefts[] = {0, 54, 108, c.width - 50};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(BoundsOf(*layout.images[i]), (Bounds{lefts[i], c.height - 54, 50, 50})) << i;
    // Widget sizes are in host pixels, so this catches a memo that was rounded up past the
    // window's edge.
    EXPECT_LE(layout.memo->Widget().w(), c.hostWidth);
  }
  SetDisplayScale(1);
}

// Alignment overrides the bounds given to the docked panels except for the one dimension it leaves
// free: the height for alTop and alBottom. The bevel takes one pixel off each side of the frame,
// so 242 leaves a width of 240.
TEST(Layout, DockedPanelsShareTheParentInsideItsBevels) {
  TForm form(nullptr);
  form.SetClientWidth(242);
  form.SetClientHeight(159);
  auto* frame = new TPanel(&form);
  frame->SetParent(&form);
  frame->SetBevelOuter(bvLowered);
  frame->SetAlign(alClient);
  auto* keypad = new TPanel(&form);
  keypad->SetBounds(0, 0, 140, 129);
  keypad->SetParent(frame);
  keypad->SetAlign(alBottom);
  auto* top = new TPanel(&form);
  top->SetBounds(0, 0, 10, 20);
  top->SetParent(frame);
  top->SetAlign(alTop);
  EXPECT_EQ(BoundsOf(*frame), (Bounds{0, 0, 242, 159}));
  // The top is the frame's height less the bevel and the panel's own height: 159 - 1 - 129 = 29.
  // After the form grows to 200 it is 200 - 1 - 129 = 70.
  EXPECT_EQ(BoundsOf(*keypad), (Bounds{1, 29, 240, 129}));
  EXPECT_EQ(BoundsOf(*top), (Bounds{1, 1, 240, 20}));
  form.SetClientHeight(200);
  EXPECT_EQ(BoundsOf(*keypad), (Bounds{1, 70, 240, 129}));
}

TEST(Layout, PanelsFollowTheirParentsColourWhenAsked) {
  TForm form(nullptr);
  form.SetColor(0x00336699);
  auto* frame = new TPanel(&form);
  // Asked for before the panel has a parent, so the colour has to be taken up when SetParent runs.
  // The second panel does not ask and keeps the button face colour.
  frame->SetParentColor(true);
  frame->SetParent(&form);
  auto* plain = new TPanel(&form);
  plain->SetParent(&form);
  EXPECT_EQ(frame->Color(), 0x00336699u);
  EXPECT_EQ(plain->Color(), clBtnFace);
}

TEST(Layout, AnchorsToTheParentKeepTheirDistanceAsItResizes) {
  TPanel parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  struct Case {
    TAnchors anchors;
    Bounds after;
  };
  // The parent grows by 50 across and 20 down. An anchor to one side moves the child with that
  // side, as in 10 + 50 = 60; anchors to both opposite sides stretch it, as in 30 + 50 = 80 or 20
  // + 20 = 40.
  const Case cases[] = {
      {akLeft | akTop, {10, 10, 30, 20}},
      {akRight | akTop, {60, 10, 30, 20}},
      {akLeft | akRight | akTop, {10, 10, 80, 20}},
      {akLeft | akTop | akBottom, {10, 10, 30, 40}},
  };
  for (const Case& c : cases) {
    // Back to the starting size before the child is anchored, because the distances kept are those
    // to this size.
    parent.SetBounds(0, 0, 200, 100);
    auto* child = new TPanel(&parent);
    child->SetParent(&parent);
    child->SetBounds(10, 10, 30, 20);
    child->SetAnchors(c.anchors);
    parent.SetBounds(0, 0, 250, 120);
    EXPECT_EQ(BoundsOf(*child), c.after) << int(c.anchors);
    delete child;
  }
}

TEST(Layout, AutoSizeWrapsTheChildrenWithTheChildSizingSpacing) {
  TForm form(nullptr);
  auto* a = new TPanel(&form);
  a->SetParent(&form);
  a->SetBounds(8, 2, 100, 30);
  auto* b = new TPanel(&form);
  b->SetParent(&form);
  // Set before the bounds, so the width of 20 asked for next is raised to 150.
  b->SetConstraints({.MinWidth = 150});
  b->SetBounds(8, 40, 20, 30);
  form.SetChildSizing({.LeftRightSpacing = 8, .TopBottomSpacing = 8});
  form.SetAutoSize(true);
  EXPECT_EQ(b->Width(), 150);
  // The widest reach decides: the second panel ends at 8 + 150 = 158, past the first one's 108,
  // and the spacing is added after it. The height follows the lower panel in the same way, 40 + 30
  // + 8 = 78.
  EXPECT_EQ(form.ClientWidth(), 8 + 150 + 8);
  EXPECT_EQ(form.ClientHeight(), 40 + 30 + 8);
}

TEST(Layout, TabMovesTheFocusInTabOrder) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 120);
  std::array<TEdit*, 3> edits;
  for (int i = 0; i < 3; ++i) {
    edits[i] = new TEdit(&form);
    edits[i]->SetParent(&form);
    edits[i]->SetBounds(10, 10 + 30 * i, 100, 22);
  }
  // Moving the last edit to the front pushes the other two back by one, so the order becomes
  // third, first, second, and Tab is expected to walk it that way.
  edits[2]->SetTabOrder(0);
  EXPECT_EQ(edits[2]->TabOrder(), 0);
  EXPECT_EQ(edits[0]->TabOrder(), 1);
  form.Show();
  WaitUntilShown(form);
  edits[2]->SetFocus();
  PressKey(form, FL_Tab, "\t");
  EXPECT_TRUE(edits[0]->Focused());
  PressKey(form, FL_Tab, "\t");
  EXPECT_TRUE(edits[1]->Focused());
}

} // namespace
