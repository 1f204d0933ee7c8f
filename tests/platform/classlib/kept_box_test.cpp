// Before X11's headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "platform/classlib/fltk_tuning/kept_box.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/host/host_look.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <memory>
#include <vector>

namespace {

// Small enough to compare whole images byte by byte.
constexpr int kWidth = 60, kHeight = 30;

// The pixels of `box` drawn at kWidth × kHeight over `ground`.
std::vector<uchar> DrawnOver(Fl_Color ground, Fl_Boxtype box) {
  const Fl_Offscreen surface = fl_create_offscreen(kWidth, kHeight);
  fl_begin_offscreen(surface);
  fl_color(ground);
  fl_rectf(0, 0, kWidth, kHeight);
  fl_draw_box(box, 0, 0, kWidth, kHeight, FL_BACKGROUND_COLOR);
  // Read while the surface is still the drawing target. FLTK allocates the buffer, and the
  // unique_ptr frees it with delete[].
  const std::unique_ptr<uchar[]> read(fl_read_image(nullptr, 0, 0, kWidth, kHeight));
  fl_end_offscreen();
  fl_delete_offscreen(surface);
  // Three bytes a pixel, as no alpha was asked for: 60 × 30 × 3 = 5400.
  return {read.get(), read.get() + kWidth * kHeight * 3};
}

// Offscreen surfaces are made for the current window.
struct KeptBox : testing::Test {
  // The window must really be up before it can be made current.
  KeptBox() {
    form.Show();
    WaitUntilShown(form);
    form.Window().make_current();
  }
  // The scale and the look are shared by the whole process, so they are put back even after a
  // failed test.
  ~KeptBox() override {
    SetDisplayScale(1);
    ApplyHostLook();
  }
  TForm form{nullptr};
};

TEST_F(KeptBox, BoxesDrawnFromTheirCopiesLookAsTheLookDrawsThemAndLetWhatIsBeneathShow) {
  // The second type of each pair is drawn by the look itself and gives the expected pixels.
  const struct {
    Fl_Boxtype box, drawnByTheLook;
  } boxes[] = {{FL_UP_BOX, FL_GLEAM_UP_BOX},
               {FL_DOWN_BOX, FL_GLEAM_DOWN_BOX},
               {FL_THIN_UP_BOX, FL_GLEAM_THIN_UP_BOX},
               {FL_UP_FRAME, FL_GLEAM_UP_FRAME}};
  for (const auto& [box, drawnByTheLook] : boxes) {
    SCOPED_TRACE(box);
    // Red comes first, so a copy that had taken in the red ground would show up over blue.
    for (const Fl_Color ground : {FL_RED, FL_BLUE}) {
      const std::vector<uchar> expected = DrawnOver(ground, drawnByTheLook);
      EXPECT_EQ(DrawnOver(ground, box), expected) << "the first drawing, which keeps the copy";
      EXPECT_EQ(DrawnOver(ground, box), expected) << "a drawing from the copy";
    }
  }
  // A frame shows the ground inside it, so its copy must not cover it.
  EXPECT_NE(DrawnOver(FL_RED, FL_UP_FRAME), DrawnOver(FL_BLUE, FL_UP_FRAME));
}

TEST_F(KeptBox, AfterTheScaleChangesBoxesAreDrawnAtTheNewScaleNotFromOldCopies) {
  // Also leaves a copy made at scale 1, which the drawing at scale 2 must not use.
  const std::vector<uchar> atOne = DrawnOver(FL_RED, FL_UP_BOX);
  SetDisplayScale(2);
  ApplyHostLook();
  const std::vector<uchar> atTwo = DrawnOver(FL_RED, FL_UP_BOX);
  // Drops the copies, so the next drawing is made afresh at scale 2 and can serve as the
  // reference.
  ForgetKeptBoxes();
  EXPECT_EQ(atTwo, DrawnOver(FL_RED, FL_UP_BOX));
  EXPECT_NE(atTwo, atOne) << "borders are drawn twice as wide at scale 2";
}

} // namespace
