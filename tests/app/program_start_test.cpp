// The built program started as a user starts it: its window, one copy at a
// time, and a clear refusal without a display.
#include "desktop_session.h"

namespace {

using ProgramStart = DesktopSession;

TEST_F(ProgramStart, ShowsTheReceiptWindowUnderItsFinalTitle) {
  StartWindowManager();
  const Started program = Start(kProgram);
  const Window window = ShownWindow();
  ASSERT_NE(window, 0u) << Output(program);
  EXPECT_TRUE(Eventually([&] { return WmState(window) == NormalState; }));
  // The caption stored in the form data never reaches the screen.
  EXPECT_TRUE(WindowsTitled("tallystrip").empty());
  EXPECT_TRUE(Running(program));
}

TEST_F(ProgramStart, SecondStartEndsAtOnceAndLeavesOneWindow) {
  StartWindowManager();
  const Started first = Start(kProgram);
  const Window window = ShownWindow();
  ASSERT_NE(window, 0u) << Output(first);

  const Started second = Start(kProgram);
  EXPECT_EQ(ExitStatus(second), 0) << Output(second);
  EXPECT_EQ(Output(second), "");
  EXPECT_EQ(WindowsTitled(kWindowTitle), std::vector<Window>{window});
  EXPECT_TRUE(Running(first));
}

TEST_F(ProgramStart, SecondStartBringsACoveredCopyToTheFront) {
  StartWindowManager();
  const Started first = Start(kProgram);
  const Window window = ShownWindow();
  ASSERT_NE(window, 0u) << Output(first);

  const Window cover =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 500, 0, 0, 0xFFFFFF);
  XStoreName(display_, cover, "in front");
  XMapWindow(display_, cover);
  XSync(display_, False);
  Xdotool("windowactivate --sync " + std::to_string(cover));
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == cover; }));

  const Started second = Start(kProgram);
  EXPECT_EQ(ExitStatus(second), 0) << Output(second);
  EXPECT_TRUE(Eventually([&] { return ActiveWindow() == window; }));
  EXPECT_EQ(WindowsTitled(kWindowTitle).size(), 1u);
}

TEST_F(ProgramStart, SecondStartRestoresAMinimisedCopy) {
  StartWindowManager();
  const Started first = Start(kProgram);
  const Window window = ShownWindow();
  ASSERT_NE(window, 0u) << Output(first);
  ASSERT_TRUE(Eventually([&] { return WmState(window) == NormalState; }));

  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
  ASSERT_TRUE(Eventually([&] { return WmState(window) == IconicState; }));
  // Time for the copy to handle its unmapping: a minimised copy keeps running.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(Running(first)) << "minimising ended the program";

  const Started second = Start(kProgram);
  EXPECT_EQ(ExitStatus(second), 0) << Output(second);
  EXPECT_TRUE(Eventually([&] { return WmState(window) == NormalState; }));
  EXPECT_TRUE(Eventually([&] { return ActiveWindow() == window; }));
  EXPECT_TRUE(Viewable(window));
  EXPECT_EQ(WindowsTitled(kWindowTitle).size(), 1u);
  EXPECT_TRUE(Running(first));
}

TEST_F(ProgramStart, WithoutADisplayItSaysSoAndEnds) {
  const Started program = Start(kProgram, {"DISPLAY", "WAYLAND_DISPLAY"});
  const std::optional<int> status = ExitStatus(program);
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_NE(*status, 0);
  EXPECT_NE(Output(program).find("no display"), std::string::npos) << Output(program);
  EXPECT_TRUE(WindowsTitled(kWindowTitle).empty());
}

} // namespace
