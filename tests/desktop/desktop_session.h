// A desktop for end-to-end runs of the built program: the test's X display
// with openbox managing it, and the processes a test starts, each stopped in
// teardown whatever the test's outcome.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "run_command.h"

extern char** environ;

inline const std::string kWindowTitle = "Tallystrip 2.2";
inline const std::string kProgram = TALLYSTRIP_BIN_DIR "/tallystrip";
// The selection a first copy of the program holds on screen 0 while it runs.
inline const char* const kClaim = "_TALLYSTRIP_S0";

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
    // The receipt journal of every program a test starts stays in its folder,
    // so no test finds a receipt another one left.
    setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
  }

  void TearDown() override {
    for (pid_t pid : started_)
      Stop(pid);
    if (mappedKey_ && display_) {
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(display_, mappedKey_, 1, &none, 1);
      XSync(display_, False);
    }
    if (windowManager_ > 0)
      Stop(windowManager_);
    if (display_)
      XCloseDisplay(display_);
    if (ownServer_ > 0) {
      Stop(ownServer_);
      setenv("DISPLAY", outerDisplay_.c_str(), 1);
    }
    std::filesystem::remove_all(folder_);
    for (const auto& [name, value] : savedVariables_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

  // Sets (or, given nothing, removes) a variable of this process, which the
  // programs started afterwards inherit; teardown puts the old value back.
  void SetVariable(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    savedVariables_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

  // Installs the tree the tests were built in into `prefix`, as
  // `cmake --install` lays it out; the program's folder.
  static std::filesystem::path InstallInto(const std::filesystem::path& prefix) {
    const std::filesystem::path buildDir = std::filesystem::path(TALLYSTRIP_BIN_DIR).parent_path();
    const CommandResult install = RunCommand("cmake --install " + Quoted(buildDir.string()) +
                                             " --prefix " + Quoted(prefix.string()));
    EXPECT_EQ(install.status, 0) << install.output;
    return prefix / "lib/tallystrip";
  }

  // The virtual display's keyboard has no key for some characters the tests
  // type. One is given a free key before the program starts: left to
  // xdotool, the key would be remapped while the program reads the keyboard.
  void MapKeyFor(KeySym symbol) {
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display_, &first, &last);
    KeySym* map = XGetKeyboardMapping(display_, first, last - first + 1, &perKey);
    for (int code = last; code >= first && !mappedKey_; --code) {
      bool unused = true;
      for (int i = 0; i < perKey; ++i)
        unused = unused && map[(code - first) * perKey + i] == NoSymbol;
      if (unused)
        mappedKey_ = code;
    }
    XFree(map);
    ASSERT_NE(mappedKey_, 0) << "no free key on the virtual keyboard";
    XChangeKeyboardMapping(display_, mappedKey_, 1, &symbol, 1);
    XSync(display_, False);
  }

  // Moves the test onto a virtual screen of its own size, started here; the
  // programs and tools the test starts afterwards use it too.
  void UseScreenOfSize(int width, int height) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    ASSERT_EQ(
        posix_spawnp(&ownServer_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    outerDisplay_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    XCloseDisplay(display_);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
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

  // No copy of the program holds the display: none has a window and none
  // holds the claim a first copy takes (released once the server has seen
  // the copy's connections close).
  bool NoCopyRunning() {
    const Atom claim = XInternAtom(display_, kClaim, False);
    return WindowsTitled(kWindowTitle).empty() && XGetSelectionOwner(display_, claim) == None;
  }

  // Returns once the running copy has handled every event the display sent
  // it before the call: the copy answers a request for its claim from its
  // event loop, in turn with its other events. With no copy running, the
  // server answers at once.
  bool CopyCaughtUp() {
    const Window requestor =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(
        display_, XInternAtom(display_, kClaim, False), XInternAtom(display_, "TARGETS", False),
        XInternAtom(display_, "TALLYSTRIP_TEST_PROBE", False), requestor, CurrentTime);
    XFlush(display_);
    XEvent event;
    const bool answered = Eventually(
        [&] { return XCheckTypedWindowEvent(display_, requestor, SelectionNotify, &event); });
    XDestroyWindow(display_, requestor);
    XFlush(display_);
    return answered;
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

  // A plain window of another program, made the active one, so a test can
  // see whether the program brings its own window back to the front.
  void PutCoverInFront(Window& cover) {
    cover =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 500, 0, 0, 0x808080);
    XStoreName(display_, cover, "in front");
    XMapWindow(display_, cover);
    XSync(display_, False);
    Xdotool("windowactivate --sync " + std::to_string(cover));
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == cover; }));
  }

  // Today's date as the C locale orders it (month, day, year), at the moment
  // of asking.
  static std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
  }

  // Mouse and keys go through the X server as a user's would.
  static int Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
  }

  // xdotool's --sync waits for the pointer to move: where it already is, it
  // waits out its 15 s limit, so it is asked for only when there is a move.
  void ClickAt(Window window, int x, int y) {
    Window root, child;
    int rootX, rootY, atX = -1, atY = -1;
    unsigned int buttons;
    const bool there =
        XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &atX, &atY, &buttons) &&
        atX == x && atY == y;
    Xdotool(std::string("mousemove ") + (there ? "" : "--sync ") + "--window " +
            std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
  }

  // The clipboard's text as UTF-8, or nothing when no one answers.
  std::optional<std::string> ClipboardText() {
    const Window requestor =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom property = XInternAtom(display_, "TALLYSTRIP_TEST_CLIPBOARD", False);
    XConvertSelection(display_, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(display_);
    XEvent event;
    std::optional<std::string> text;
    const bool answered = Eventually(
        [&] { return XCheckTypedWindowEvent(display_, requestor, SelectionNotify, &event); }, 5);
    if (answered && event.xselection.property == property) {
      Atom type;
      int format;
      unsigned long count, remaining;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, requestor, property, 0, 1 << 16, True, AnyPropertyType,
                             &type, &format, &count, &remaining, &data) == Success)
        text = std::string(reinterpret_cast<char*>(data), data ? count : 0);
      if (data)
        XFree(data);
    }
    XDestroyWindow(display_, requestor);
    return text;
  }

  static std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
  }

  // A 32-bit list property of a window (atoms, windows, cardinals).
  std::vector<long> LongsProperty(Window window, const char* name) {
    Atom actual;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 64, False,
                           AnyPropertyType, &actual, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 32)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
      XFree(data);
    return values;
  }

  bool HasAtom(Window window, const char* property, const char* atom) {
    const std::vector<long> atoms = LongsProperty(window, property);
    return std::find(atoms.begin(), atoms.end(),
                     static_cast<long>(XInternAtom(display_, atom, False))) != atoms.end();
  }

  // WM_CLASS as "res_name.res_class".
  std::string WindowClass(Window window) {
    XClassHint hint{};
    std::string value;
    if (XGetClassHint(display_, window, &hint)) {
      value = std::string(hint.res_name ? hint.res_name : "") + "." +
              (hint.res_class ? hint.res_class : "");
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    return value;
  }

  // The window's outer rectangle on the root: its window manager's frame, if any.
  struct Rect {
    int x, y, width, height;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
  };
  Rect OuterRect(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    for (Window w = window;; w = parent) {
      if (!XQueryTree(display_, w, &root, &parent, &children, &count))
        return {};
      if (children)
        XFree(children);
      if (parent == root) {
        window = w;
        break;
      }
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
            attributes.height + 2 * attributes.border_width};
  }

  // The window's own area on the root.
  Rect ClientRect(Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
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
  std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables_;
  int mappedKey_ = 0;
  pid_t windowManager_ = 0;
  pid_t ownServer_ = 0;
  std::string outerDisplay_;
};
