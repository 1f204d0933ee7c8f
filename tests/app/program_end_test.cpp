// The ways a user ends the running program, each with exit code 0.
#include "desktop_session.h"

namespace {

// Device pixels inside the receipt window: the menu bar is 26 high and the
// button row's pictures are 50 × 50 from 186 below it.
constexpr int kMenuTitleX = 20, kMenuTitleY = 13;
constexpr int kClosePictureX = 188 + 25, kClosePictureY = 26 + 186 + 25;

class ProgramEnd : public DesktopSession {
protected:
  void SetUp() override {
    DesktopSession::SetUp();
    StartWindowManager();
    program_ = Start(kProgram);
    window_ = ShownWindow();
    ASSERT_NE(window_, 0u) << Output(program_);
    ASSERT_TRUE(Eventually([&] { return WmState(window_) == NormalState; }));
  }

  Started program_{};
  Window window_ = 0;
};

TEST_F(ProgramEnd, ExitFromTheMenu) {
  const int popups = PopupsShown();
  ClickAt(window_, kMenuTitleX, kMenuTitleY);
  ASSERT_TRUE(Eventually([&] { return PopupsShown() > popups; }));
  // "e&xit": its access key picks it in the open menu.
  Xdotool("key x");
  EXPECT_EQ(ExitStatus(program_), 0) << Output(program_);
  EXPECT_TRUE(WindowsTitled(kWindowTitle).empty());
}

TEST_F(ProgramEnd, ClosePicture) {
  ClickAt(window_, kClosePictureX, kClosePictureY);
  EXPECT_EQ(ExitStatus(program_), 0) << Output(program_);
}

TEST_F(ProgramEnd, WindowManagerClosesTheWindow) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window_;
  close.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = CurrentTime;
  close.xclient.data.l[1] = 2; // from a pager or taskbar, as a user's click
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &close);
  XSync(display_, False);
  EXPECT_EQ(ExitStatus(program_), 0) << Output(program_);
}

} // namespace
