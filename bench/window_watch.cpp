// Whole-process timings read from the X server's own events: from a program's
// start, a click or a key until a window is mapped and its drawing has settled.
// It blocks on the X connection for MapNotify and Damage events; it never polls,
// and sleeps only to hold a button down. "Drawn" is the last Damage of a window before it stays
// quiet for --settle ms, so a window drawn in pieces counts once it is whole.
//
//   window_watch start --window TITLE -- COMMAND [ARG...]
//       prints "mapped_ms drawn_ms cpu_ms rss_kb pss_kb uss_kb shared_objects", with
//       the CPU time COMMAND has used and its memory read once TITLE is drawn, then
//       ends COMMAND. On a busy machine the CPU time says what the wait cannot.
//   window_watch click --window MAIN --device-width W --at X,Y --opens TITLE
//                      --runs N -- COMMAND [ARG...]
//       starts COMMAND, then N times clicks at (X, Y) of MAIN, given in device
//       pixels and scaled by MAIN's drawn width / W, prints "mapped_ms drawn_ms"
//       of TITLE, and closes TITLE as a window manager would. With --hold MS
//       the button is held MS before its release, as a hand holds it, and the
//       clock starts at the release.
//   window_watch keys  (the options of click) --keys K1,K2,...
//       opens TITLE with one click, then N times presses the next key (keysym
//       names, in turn) and prints "drawn_ms" of TITLE's redrawing; a name
//       led by ~ is a key that shows nothing, pressed without a figure. With
//       --dismiss KEY, KEY is pressed first once MAIN is drawn, to close the
//       notice a start may show over it. Without --opens the click puts the
//       focus on a control of MAIN, and MAIN's redrawing is measured.
//   --settle MS (default 200) and --timeout MS (default 10000) go before the mode.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// No drawing seen yet.
constexpr Clock::time_point kNever = Clock::time_point::min();

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Options {
  std::string mode;
  std::map<std::string, std::string> values;
  std::vector<char*> command;

  std::string Get(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end())
      throw std::runtime_error("missing --" + name);
    return found->second;
  }
  int Number(const std::string& name, int fallback) const {
    return values.count(name) ? std::stoi(values.at(name)) : fallback;
  }
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    const std::string word = argv[i];
    if (word.rfind("--", 0) == 0 && i + 1 < argc)
      options.values[word.substr(2)] = argv[++i];
    else if (options.mode.empty())
      options.mode = word;
    else
      throw std::runtime_error("unexpected argument " + word);
  }
  for (++i; i < argc; ++i)
    options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  if (options.mode.empty() || options.command.size() < 2)
    throw std::runtime_error(
        "usage: window_watch [--settle MS] start|click|keys OPTIONS -- COMMAND");
  return options;
}

// Windows of other programs can vanish between an event and our request about them.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// One DAMAGE report on the root window sees every drawing on the screen, with the
// server's time, from the moment it is made: no window can be drawn before it is
// watched, and the figures do not depend on how quickly this watcher is scheduled.
class Watcher {
public:
  Watcher(int settleMs, int timeoutMs) : settle_(settleMs), timeout_(timeoutMs) {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
      throw std::runtime_error("cannot open the display");
    int damageError = 0, major = 0, minor = 0, xtest = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &damageError) ||
        !XDamageQueryVersion(display_, &major, &minor))
      throw std::runtime_error("the X server has no DAMAGE extension");
    if (!XTestQueryExtension(display_, &xtest, &xtest, &major, &minor))
      throw std::runtime_error("the X server has no XTEST extension");
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display_, Root(), SubstructureNotifyMask);
    XDamageCreate(display_, Root(), XDamageReportRawRectangles);
    XSync(display_, False);
  }
  ~Watcher() { XCloseDisplay(display_); }

  Window Root() const { return DefaultRootWindow(display_); }
  Display* display() const { return display_; }

  struct Shown {
    Window window;
    Clock::time_point mapped, drawn;
  };

  // Waits for a window titled `title` to be mapped (again) after `since`, then for
  // its drawing to settle. Its drawing is what lands inside its area on the screen.
  Shown WaitShown(const std::string& title, Clock::time_point since) {
    const Clock::time_point deadline = Clock::now() + timeout_;
    std::vector<Drawing> drawings;
    Window window = None;
    Clock::time_point mapped;
    while (window == None) {
      const std::optional<XEvent> event = NextEvent(deadline);
      if (!event)
        throw std::runtime_error("no window titled \"" + title + "\" was mapped in time");
      if (const std::optional<Drawing> drawing = DrawingOf(*event))
        drawings.push_back(*drawing);
      if (event->type == MapNotify) {
        window = FindTitled(event->xmap.window, title, 3);
        mapped = Clock::now();
      }
    }
    XSelectInput(display_, window, StructureNotifyMask);
    const XRectangle area = AreaOf(window);
    Clock::time_point drawn = kNever;
    for (const Drawing& drawing : drawings)
      if (drawing.at >= since && Overlap(drawing.area, area))
        drawn = std::max(drawn, drawing.at);
    drawn = WaitDrawn(window, area, since, deadline, drawn);
    return {window, std::min(mapped, drawn), drawn};
  }

  // The last drawing in `area` after `since`, once no drawing lands there for the
  // settle time. A window given back and mapped again (as a program may do to have
  // its window manager read new hints) counts from its last mapping.
  Clock::time_point WaitDrawn(Window window, const XRectangle& area, Clock::time_point since,
                              Clock::time_point deadline, Clock::time_point drawn = kNever) {
    Clock::time_point seen = Clock::now();
    bool mapped = true;
    while (true) {
      const bool settling = drawn != kNever && mapped;
      const std::optional<XEvent> event =
          NextEvent(settling ? std::min(deadline, seen + settle_) : deadline);
      if (!event) {
        if (settling && Clock::now() < deadline)
          return drawn;
        throw std::runtime_error("the window was not drawn, or never stopped drawing, in time");
      }
      // The withdrawal reaches the root window as well, and the new mapping as its frame's.
      if ((event->type == UnmapNotify && event->xunmap.window == window) ||
          (event->type == MapNotify && !mapped && Holds(event->xmap.window, window))) {
        mapped = event->type == MapNotify;
        drawn = kNever;
      }
      const std::optional<Drawing> drawing = DrawingOf(*event);
      if (drawing && drawing->at >= since && Overlap(drawing->area, area)) {
        drawn = std::max(drawn, drawing->at);
        seen = Clock::now();
      }
    }
  }

  // Waits until nothing is drawn anywhere for the settle time.
  void WaitQuiet() {
    const Clock::time_point deadline = Clock::now() + timeout_;
    Clock::time_point last = Clock::now();
    while (NextEvent(std::min(deadline, last + settle_)))
      last = Clock::now();
  }

  void WaitClosed(Window window) {
    const Clock::time_point deadline = Clock::now() + timeout_;
    while (true) {
      const std::optional<XEvent> event = NextEvent(deadline);
      if (!event)
        throw std::runtime_error("the window did not close in time");
      if ((event->type == UnmapNotify && event->xunmap.window == window) ||
          (event->type == DestroyNotify && event->xdestroywindow.window == window))
        return;
    }
  }

  // The window's area on the screen.
  XRectangle AreaOf(Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window, Root(), 0, 0, &x, &y, &child);
    return {static_cast<short>(x), static_cast<short>(y),
            static_cast<unsigned short>(attributes.width),
            static_cast<unsigned short>(attributes.height)};
  }

private:
  struct Drawing {
    Clock::time_point at;
    XRectangle area;
  };

  std::optional<Drawing> DrawingOf(const XEvent& event) const {
    if (event.type != damageEvent_ + XDamageNotify)
      return std::nullopt;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    return Drawing{ServerTime(damage.timestamp), damage.area};
  }

  // Whether `inner` is `outer` or lies inside it.
  bool Holds(Window outer, Window inner) {
    for (Window window = inner; window != None && window != Root();) {
      if (window == outer)
        return true;
      Window root, parent, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, window, &root, &parent, &children, &count))
        return false;
      if (children)
        XFree(children);
      window = parent;
    }
    return false;
  }

  static bool Overlap(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }

  // The X server stamps events with CLOCK_MONOTONIC in whole ms, the steady clock
  // here; half a ms is added back for the truncation.
  static Clock::time_point ServerTime(Time stamp) {
    using std::chrono::milliseconds;
    const auto nowMs =
        std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
    const uint32_t ago = static_cast<uint32_t>(nowMs) - static_cast<uint32_t>(stamp);
    return Clock::time_point(milliseconds(nowMs - ago)) + std::chrono::microseconds(500);
  }

  std::optional<XEvent> NextEvent(Clock::time_point until) {
    while (!XPending(display_)) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0)
        return std::nullopt;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left));
    }
    XEvent event;
    XNextEvent(display_, &event);
    return event;
  }

  // A window manager maps its frame with the program's window inside.
  Window FindTitled(Window window, const std::string& title, int depth) {
    if (Title(window) == title)
      return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (depth > 0 && XQueryTree(display_, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && found == None; ++i)
        found = FindTitled(children[i], title, depth - 1);
      XFree(children);
    }
    return found;
  }

  std::string Title(Window window) {
    std::string title;
    XTextProperty text;
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    if ((XGetTextProperty(display_, window, &text, netName) && text.value) ||
        (XGetWMName(display_, window, &text) && text.value)) {
      title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
    }
    return title;
  }

  Display* display_;
  int damageEvent_ = 0;
  std::chrono::milliseconds settle_, timeout_;
};

// The program under measurement, ended (and waited for) when the measurement ends.
class Child {
public:
  explicit Child(const std::vector<char*>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    started = Clock::now();
    const int error = posix_spawnp(&pid, command[0], &actions, nullptr, command.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
      throw std::runtime_error(std::string("cannot start ") + command[0]);
  }
  ~Child() {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    kill(pid, SIGTERM);
    pollfd ended{handle, POLLIN, 0};
    if (handle < 0 || poll(&ended, 1, 2000) <= 0)
      kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (handle >= 0)
      close(handle);
  }

  pid_t pid = 0;
  Clock::time_point started;
};

struct Memory {
  long rss = 0, pss = 0, uss = 0, sharedObjects = 0;
};

// The time all threads of the process have run on a CPU, from the scheduler's own count.
double CpuMsOf(pid_t pid) {
  double ns = 0;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream stat(task.path() / "schedstat");
    double run = 0;
    if (stat >> run)
      ns += run;
  }
  return ns / 1e6;
}

Memory MemoryOf(pid_t pid) {
  Memory memory;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream rollup(proc + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    std::istringstream fields(line);
    std::string key;
    long kb = 0;
    if (!(fields >> key >> kb))
      continue;
    if (key == "Rss:")
      memory.rss = kb;
    else if (key == "Pss:")
      memory.pss = kb;
    else if (key == "Private_Clean:" || key == "Private_Dirty:")
      memory.uss += kb;
  }
  std::ifstream maps(proc + "/maps");
  std::set<std::string> objects;
  for (std::string line; std::getline(maps, line);) {
    const size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos)
      objects.insert(line.substr(path));
  }
  memory.sharedObjects = static_cast<long>(objects.size());
  return memory;
}

void PressKey(Display* display, KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Asks the window to close as a window manager's close button does.
void CloseWindow(Display* display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
}

// Puts the pointer over (x, y) of `window` in device pixels, scaled as the window is drawn.
void PointAt(Display* display, Window window, int deviceWidth, const std::string& at) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  const double scale = static_cast<double>(attributes.width) / deviceWidth;
  int x = 0, y = 0;
  if (std::sscanf(at.c_str(), "%d,%d", &x, &y) != 2)
    throw std::runtime_error("--at wants X,Y");
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display),
                        static_cast<int>(x * scale + 0.5), static_cast<int>(y * scale + 0.5),
                        &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
}

void Click(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Presses the button, holds it for `hold` and lets it go: the moment of the release.
Clock::time_point ClickHeld(Display* display, std::chrono::milliseconds hold) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  std::this_thread::sleep_for(hold);
  const Clock::time_point released = Clock::now();
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  return released;
}

void MeasureStart(Watcher& watcher, const Options& options) {
  Child child(options.command);
  const Watcher::Shown shown = watcher.WaitShown(options.Get("window"), child.started);
  const double cpuMs = CpuMsOf(child.pid);
  const Memory memory = MemoryOf(child.pid);
  std::printf("%.2f %.2f %.2f %ld %ld %ld %ld\n", MsBetween(child.started, shown.mapped),
              MsBetween(child.started, shown.drawn), cpuMs, memory.rss, memory.pss, memory.uss,
              memory.sharedObjects);
}

// Starts the program and puts the pointer on the control that opens the window measured.
Window Prepare(Watcher& watcher, const Options& options, const Child& child) {
  const Watcher::Shown main = watcher.WaitShown(options.Get("window"), child.started);
  PointAt(watcher.display(), main.window, std::stoi(options.Get("device-width")),
          options.Get("at"));
  watcher.WaitQuiet();
  return main.window;
}

void MeasureClicks(Watcher& watcher, const Options& options) {
  Child child(options.command);
  Prepare(watcher, options, child);
  const std::chrono::milliseconds hold(options.Number("hold", 0));
  for (int run = 0; run < options.Number("runs", 20); ++run) {
    const Clock::time_point clicked = ClickHeld(watcher.display(), hold);
    const Watcher::Shown shown = watcher.WaitShown(options.Get("opens"), clicked);
    std::printf("%.2f %.2f\n", MsBetween(clicked, shown.mapped), MsBetween(clicked, shown.drawn));
    std::fflush(stdout);
    CloseWindow(watcher.display(), shown.window);
    watcher.WaitClosed(shown.window);
    watcher.WaitQuiet();
  }
}

void MeasureKeys(Watcher& watcher, const Options& options) {
  struct Key {
    KeySym sym;
    bool echoed;
  };
  std::vector<Key> keys;
  std::stringstream names(options.Get("keys"));
  for (std::string name; std::getline(names, name, ',');) {
    const bool echoed = !name.starts_with('~');
    keys.push_back({XStringToKeysym(name.c_str() + (echoed ? 0 : 1)), echoed});
  }
  Child child(options.command);
  const Window main = Prepare(watcher, options, child);
  if (options.values.count("dismiss")) {
    PressKey(watcher.display(), XStringToKeysym(options.Get("dismiss").c_str()));
    watcher.WaitQuiet();
  }
  const Clock::time_point clicked = Clock::now();
  Click(watcher.display());
  Window window = main;
  if (options.values.count("opens"))
    window = watcher.WaitShown(options.Get("opens"), clicked).window;
  else
    watcher.WaitQuiet();
  const XRectangle area = watcher.AreaOf(window);
  XSetInputFocus(watcher.display(), window, RevertToParent, CurrentTime);
  watcher.WaitQuiet();
  for (int run = 0; run < options.Number("runs", 100); ++run) {
    const Key& key = keys[run % keys.size()];
    const Clock::time_point pressed = Clock::now();
    PressKey(watcher.display(), key.sym);
    if (!key.echoed) {
      watcher.WaitQuiet();
      continue;
    }
    const Clock::time_point drawn =
        watcher.WaitDrawn(window, area, pressed, pressed + std::chrono::seconds(10));
    std::printf("%.2f\n", MsBetween(pressed, drawn));
    std::fflush(stdout);
    watcher.WaitQuiet();
  }
}

} // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    Watcher watcher(options.Number("settle", 200), options.Number("timeout", 10000));
    if (options.mode == "start")
      MeasureStart(watcher, options);
    else if (options.mode == "click")
      MeasureClicks(watcher, options);
    else if (options.mode == "keys")
      MeasureKeys(watcher, options);
    else
      throw std::runtime_error("unknown mode " + options.mode);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_watch: %s\n", error.what());
    return 1;
  }
}
