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

  Window cover = 0;
  ASSERT_NO_FATAL_FAILURE(PutCoverInFront(cover));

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
  // Once the copy has handled its unmapping: a minimised copy keeps running.
  ASSERT_TRUE(CopyCaughtUp()) << "the copy answers no more";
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

// Two starts at the same instant, neither finding the other's window yet:
// one shows its window, the other waits for it, brings it forward and ends
// with 0. Each copy is killed before the next pair, so every pair starts
// with no copy running.
TEST_F(ProgramStart, TwoStartsAtOnceGiveOneWindow) {
  StartWindowManager();
  for (int pair = 0; pair < 50; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const Started first = Start(kProgram);
    const Started second = Start(kProgram);
    const Window window = ShownWindow();
    ASSERT_NE(window, 0u) << Output(first) << Output(second);
    // The one that gave way ends with 0 and leaves the other running.
    std::optional<int> status;
    const Started* running = nullptr;
    ASSERT_TRUE(Eventually([&] {
      for (const Started* process : {&first, &second}) {
        int raw = 0;
        if (waitpid(process->pid, &raw, WNOHANG) == process->pid) {
          status = WIFEXITED(raw) ? std::optional<int>(WEXITSTATUS(raw)) : std::nullopt;
          running = process == &first ? &second : &first;
          return true;
        }
      }
      return false;
    })) << "neither start gave way";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Running(*running));
    EXPECT_EQ(WindowsTitled(kWindowTitle), std::vector<Window>{window});
    kill(running->pid, SIGKILL);
    waitpid(running->pid, nullptr, 0);
    ASSERT_TRUE(Eventually([&] { return NoCopyRunning(); }));
  }
}

} // namespace
