// Waits for a window of the given title to be shown or to be gone, woken by the
// X server's events instead of polling, and prints the wall-clock time (ns
// since the epoch) at which it saw it. It prints "ready" first, once it is
// listening, so a script can start it, act, and read both lines.
//   usage: window_wait shown|gone TITLE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool Titled(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  const bool match = XFetchName(display, window, &name) && name && title == name;
  XFree(name);
  return match;
}

// Whether a viewable window of that title is among the root's children or
// their children (a window manager puts clients into frames). Each window seen
// reports its children's changes from now on.
bool Shown(Display* display, Window window, const std::string& title, int depth) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count))
    return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes))
      continue;
    XSelectInput(display, children[i], SubstructureNotifyMask | StructureNotifyMask);
    found = (attributes.map_state == IsViewable && Titled(display, children[i], title)) ||
            (depth > 0 && Shown(display, children[i], title, depth - 1));
  }
  XFree(children);
  return found;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "shown") != 0 && std::strcmp(argv[1], "gone") != 0)) {
    std::fprintf(stderr, "usage: window_wait shown|gone TITLE\n");
    return 2;
  }
  const bool wantShown = std::strcmp(argv[1], "shown") == 0;
  const std::string title = argv[2];
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return 1;
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // windows vanish while looked at
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  std::printf("ready\n");
  std::fflush(stdout);
  while (Shown(display, root, title, 1) != wantShown) {
    XEvent event;
    XNextEvent(display, &event);
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  XCloseDisplay(display);
  return 0;
}
