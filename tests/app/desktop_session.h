// A desktop for end-to-end runs of the built program: the test's X display
// with openbox managing it, and the processes a test starts, each stopped in
// teardown whatever the test's outcome.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline const std::string kWindowTitle = "Tallystrip 2.2";
inline const std::string kProgram = TALLYSTRIP_BIN_DIR "/tallystrip";

// Polls until the condition holds or the time is up; the X server, the window
// manager and the program all answer asynchronously.
inline bool Eventually(const std::function<bool()>& condition, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return condition();
}

class DesktopSession : public testing::Test {
protected:
  struct Started {
    pid_t pid;
    std::filesystem::path output; // stdout and stderr together
  };

  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "the tests run under a virtual X display";
    // Windows come and go while the tests look at them; a vanished one is not an error.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    char pattern[] = "/tmp/tallystrip-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }

  void TearDown() override {
    for (pid_t pid : started_)
      Stop(pid);
    if (windowManager_ > 0)
      Stop(windowManager_);
    if (display_)
      XCloseDisplay(display_);
    std::filesystem::remove_all(folder_);
  }

  // Starts a program with no arguments; `unset` names environment variables
  // it must not see.
  Started Start(const std::string& program, const std::vector<std::string>& unset = {}) {
    const std::filesystem::path output = folder_ / ("output-" + std::to_string(started_.size()));
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      bool keep = true;
      for (const std::string& name : unset)
        keep = keep && variable.rfind(name + "=", 0) != 0;
      if (keep)
        variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
      envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << program;
    started_.push_back(error == 0 ? pid : 0);
    return {started_.back(), output};
  }

  // The exit status once the process ends within the time given; nothing
  // when it is still running or did not exit normally. Asked once per process.
  std::optional<int> ExitStatus(const Started& process, double seconds = 5) {
    int status = 0;
    const bool ended = Eventually(
        [&] { return process.pid > 0 && waitpid(process.pid, &status, WNOHANG) == process.pid; },
        seconds);
    if (!ended)
      return std::nullopt;
    if (!WIFEXITED(status))
      return std::nullopt;
    return WEXITSTATUS(status);
  }

  bool Running(const Started& process) {
    return process.pid > 0 && waitpid(process.pid, nullptr, WNOHANG) == 0;
  }

  static std::string Output(const Started& process) {
    std::ifstream file(process.output, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // openbox is ready once it manages a window: until then, map a probe again
  // and again.
  void StartWindowManager() {
    char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
    ASSERT_EQ(posix_spawnp(&windowManager_, "openbox", nullptr, nullptr, argv, environ), 0);
    const Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 40, 40, 0, 0, 0xFFFFFF);
    ASSERT_TRUE(Eventually([&] {
      XUnmapWindow(display_, probe);
      XMapWindow(display_, probe);
      XSync(display_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      return WmState(probe) == NormalState;
    }));
    XDestroyWindow(display_, probe);
    XSync(display_, False);
  }

  // Every window on the display whose title is exactly `title`, at any depth
  // (a window manager reparents top-level windows into its frames).
  std::vector<Window> WindowsTitled(const std::string& title) {
    std::vector<Window> found;
    CollectTitled(DefaultRootWindow(display_), title, found);
    return found;
  }

  // The one window titled `title` once it is shown, or 0.
  Window ShownWindow(const std::string& title = kWindowTitle, double seconds = 10) {
    Window shown = 0;
    Eventually(
        [&] {
          const std::vector<Window> windows = WindowsTitled(title);
          shown = windows.size() == 1 && Viewable(windows[0]) ? windows[0] : 0;
          return shown != 0;
        },
        seconds);
    return shown;
  }

  bool Viewable(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
  }

  long WmState(Window window) {
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    return LongProperty(window, wmState, wmState).value_or(-1);
  }

  // A menu opens as an override-redirect window of its own.
  int PopupsShown() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    int shown = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      shown += XGetWindowAttributes(display_, children[i], &attributes) &&
               attributes.override_redirect && attributes.map_state == IsViewable;
    }
    if (children)
      XFree(children);
    return shown;
  }

  Window ActiveWindow() {
    const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    return static_cast<Window>(
        LongProperty(DefaultRootWindow(display_), active, XA_WINDOW).value_or(0));
  }

  // Mouse and keys go through the X server as a user's would.
  static int Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
  }

  static void ClickAt(Window window, int x, int y) {
    Xdotool("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(x) + " " +
            std::to_string(y) + " click 1");
  }

  Display* display_ = nullptr;
  std::filesystem::path folder_;

private:
  // Only a child of ours that has not been reaped is signalled.
  static void Stop(pid_t pid) {
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0)
      return;
    kill(pid, SIGTERM);
    if (!Eventually([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  std::optional<long> LongProperty(Window window, Atom name, Atom type) {
    Atom actual;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(display_, window, name, 0, 1, False, type, &actual, &format, &count,
                           &remaining, &data) == Success &&
        data && count > 0 && format == 32)
      value = *reinterpret_cast<long*>(data);
    if (data)
      XFree(data);
    return value;
  }

  std::string Title(Window window) {
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom actual;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &actual, &format,
                           &count, &remaining, &data) == Success &&
        data && count > 0)
      title.assign(reinterpret_cast<char*>(data), count);
    if (data)
      XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(display_, window, &name) && name) {
      title = name;
      XFree(name);
    }
    return title;
  }

  void CollectTitled(Window parent, const std::string& title, std::vector<Window>& found) {
    Window root, grandparent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, parent, &root, &grandparent, &children, &count))
      return;
    for (unsigned int i = 0; i < count; ++i) {
      if (Title(children[i]) == title)
        found.push_back(children[i]);
      CollectTitled(children[i], title, found);
    }
    if (children)
      XFree(children);
  }

  std::vector<pid_t> started_;
  pid_t windowManager_ = 0;
};
