/*
 * Runs FindWindowW, ShowWindow and SetForegroundWindow against a live X server. The fixture makes
 * windows over its own connection and reads their properties back, so a result is judged by what
 * the server holds as well as by return values. Restoring and activating need a window manager,
 * which that one test starts first. Effects arrive later than the calls that ask for them, hence
 * the polling through Eventually.
 */
#include "platform/core/x11/windows.h"

#include "platform/core/unicode.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::u16string Wide(const std::string& text) {
  return *Utf8ToUtf16(text);
}
// The handle's pointer value is the X window id itself; a null handle becomes 0, which is no
// window.
Window AsWindow(HWND handle) {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(handle));
}

// Polls until the condition holds or a few seconds passed; the X server and
// the window manager answer asynchronously.
bool Eventually(const std::function<bool()>& condition) {
  // 200 tries 25 ms apart make about five seconds, plus the time the condition itself takes.
  for (int i = 0; i < 200; ++i) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

class Desktop : public testing::Test {
protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "the tests run under a virtual X display";
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, and then there is no display to close.
    if (display_)
      XCloseDisplay(display_);
    if (windowManager_ > 0) {
      // Waiting after the signal reaps the process and makes sure this manager is gone before
      // another test starts one.
      kill(windowManager_, SIGTERM);
      waitpid(windowManager_, nullptr, 0);
    }
  }

  Window MakeWindow(const std::string& utf8Title, const char* latin1Name = nullptr) {
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 120, 80, 0, 0, 0xFFFFFF);
    // The title goes into either WM_NAME or _NET_WM_NAME, not both, so a lookup that reads just
    // one of them fails for the other kind of window.
    if (latin1Name) {
      XStoreName(display_, window, latin1Name);
    } else {
      const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
      XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(utf8Title.data()),
                      static_cast<int>(utf8Title.size()));
    }
    XClassHint hint{const_cast<char*>("tallystrip"), const_cast<char*>("Tallystrip")};
    XSetClassHint(display_, window, &hint);
    XMapWindow(display_, window);
    // The round trip makes sure the server has the window before another connection looks for it.
    XSync(display_, False);
    return window;
  }

  // Gives the first item of a 32-bit property, or -1 if it is absent or of another type. Xlib
  // delivers such items as longs, even where a long has 64 bits, so the cast is to long.
  long Property(Window window, const char* name, Atom type) {
    Atom actual;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    long value = -1;
    XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1, False, type,
                       &actual, &format, &count, &remaining, &data);
    if (data && count > 0)
      value = *reinterpret_cast<long*>(data);
    if (data)
      XFree(data);
    return value;
  }

  void StartWindowManager() {
    char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
    ASSERT_EQ(posix_spawnp(&windowManager_, "openbox", nullptr, nullptr, argv, environ), 0);
    // The manager is ready once it manages a window: until then, map a probe again and again.
    const Window probe = MakeWindow("probe");
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    ASSERT_TRUE(Eventually([&] {
      XUnmapWindow(display_, probe);
      XMapWindow(display_, probe);
      XSync(display_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      // WM_STATE is written by the window manager, not by the server or by this test, so its value
      // here proves that the manager has taken the probe.
      return Property(probe, "WM_STATE", wmState) == NormalState;
    }));
  }

  Display* display_ = nullptr;
  pid_t windowManager_ = 0;
};

TEST_F(Desktop, FindsATopLevelWindowByItsExactTitle) {
  const Window utf8 = MakeWindow("Tallystrip 2.2 \xC3\xBC");
  const Window latin1 = MakeWindow("", "plain title");
  EXPECT_EQ(AsWindow(FindWindowW(nullptr, Wide("Tallystrip 2.2 \xC3\xBC").c_str())), utf8);
  EXPECT_EQ(AsWindow(FindWindowW(nullptr, Wide("plain title").c_str())), latin1);
  // Part of a title must not match, nor one with a space added, as the next line checks.
  EXPECT_EQ(FindWindowW(nullptr, Wide("Tallystrip 2.2").c_str()), nullptr);
  EXPECT_EQ(FindWindowW(nullptr, Wide("plain title ").c_str()), nullptr);
  // The class asked for is the second string of the hint set in MakeWindow. With the right title
  // but the class "Other", nothing is found.
  EXPECT_EQ(AsWindow(FindWindowW(u"Tallystrip", Wide("plain title").c_str())), latin1);
  EXPECT_EQ(FindWindowW(u"Other", Wide("plain title").c_str()), nullptr);
}

TEST_F(Desktop, RestoresAMinimisedWindowAndBringsItToTheFront) {
  StartWindowManager();
  const Window window = MakeWindow("Tallystrip 2.2");
  // Mapped later, so that the first window does not simply stay the active one.
  MakeWindow("in front");
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  // The window must be managed before it is iconified, because iconifying is a request that the
  // window manager carries out.
  ASSERT_TRUE(Eventually([&] { return Property(window, "WM_STATE", wmState) == NormalState; }));
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
  ASSERT_TRUE(Eventually([&] { return Property(window, "WM_STATE", wmState) == IconicState; }));

  const HWND found = FindWindowW(nullptr, u"Tallystrip 2.2");
  ASSERT_EQ(AsWindow(found), window);
  EXPECT_EQ(ShowWindow(found, SW_RESTORE), 1);
  EXPECT_EQ(SetForegroundWindow(found), 1);

  EXPECT_TRUE(Eventually([&] { return Property(window, "WM_STATE", wmState) == NormalState; }));
  const Window root = DefaultRootWindow(display_);
  EXPECT_TRUE(Eventually([&] {
    // A missing property reads as -1, which equals no window's id, so polling goes on until the
    // manager has set it.
    return static_cast<Window>(Property(root, "_NET_ACTIVE_WINDOW", XA_WINDOW)) == window;
  }));
}

TEST_F(Desktop, CallsWithoutAWindowDoNothing) {
  EXPECT_EQ(ShowWindow(nullptr, SW_RESTORE), 0);
  EXPECT_EQ(SetForegroundWindow(nullptr), 0);
  EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr);
}

} // namespace
