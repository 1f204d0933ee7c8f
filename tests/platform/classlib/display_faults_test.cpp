// Windows of the program that another client destroys, and the X errors that
// follow; any other X error is fatal.
#include "platform/classlib/host/display_faults.h"
#include "platform/classlib/host/host_display.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>
// After gtest: X11's macros collide with gtest's own names.
#include <FL/x.H>

#include <functional>
#include <vector>

namespace {

struct Faults {
  Faults() {
    WatchDisplayFaults([this](Fl_Window& window) { gone.push_back(&window); }, [this] { ++fatal; });
  }
  std::vector<Fl_Window*> gone;
  int fatal = 0;
};

bool HandledUntil(const std::function<bool()>& condition) {
  for (int turn = 0; turn < 200 && !condition(); ++turn)
    Fl::wait(0.05);
  return condition();
}

// Until every error the server has for the program is in and judged.
void SettleErrors() {
  XSync(fl_display, False);
  for (int turn = 0; turn < 3; ++turn)
    Fl::wait(0);
}

TEST(DisplayFaults, AWindowAnotherClientDestroysIsForgottenAndItsErrorsPassedOver) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 120, 80);
  form.Show();
  WaitUntilShown(form);
  Faults faults;
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, fl_xid(&form.Window()));
  XSync(other, False);
  XCloseDisplay(other);
  // Drawn before the program hears of the end: requests that fail.
  form.Window().redraw();
  Fl::flush();
  ASSERT_TRUE(HandledUntil([&] { return !faults.gone.empty(); }));
  EXPECT_EQ(faults.gone, std::vector<Fl_Window*>{&form.Window()});
  EXPECT_FALSE(form.Window().shown());
  SettleErrors();
  EXPECT_EQ(faults.fatal, 0);
}

TEST(DisplayFaults, AnyOtherErrorIsFatal) {
  ASSERT_TRUE(DisplayAvailable());
  Faults faults;
  XCreatePixmap(fl_display, DefaultRootWindow(fl_display), 0, 0, 24); // BadValue
  SettleErrors();
  EXPECT_EQ(faults.fatal, 1);
}

} // namespace
