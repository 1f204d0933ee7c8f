#include "platform/classlib/host/screen_room.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

// A title bar of up to 64 pixels and borders of up to 8.
constexpr int kAllowedFrameWidth = 2 * 8, kAllowedFrameHeight = 64 + 8;
// A window manager that offers to tell the frame answers at once; this is
// only the bound for one that never does.
constexpr std::chrono::milliseconds kFrameAnswerWait{200};

struct TFrame {
  int width, height;
};

Atom AtomNamed(const char* name) {
  return XInternAtom(fl_display, name, False);
}

// The 32-bit values of a window's property, as Xlib hands them: in longs.
std::vector<long> LongsOf(Window window, Atom property, Atom type) {
  Atom actual;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(fl_display, window, property, 0, 1024, False, type, &actual, &format,
                         &count, &remaining, &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data)
    XFree(data);
  return values;
}

bool WindowManagerTellsFrames(Window root) {
  const std::vector<long> supported = LongsOf(root, AtomNamed("_NET_SUPPORTED"), XA_ATOM);
  return std::ranges::find(supported, long(AtomNamed("_NET_REQUEST_FRAME_EXTENTS"))) !=
         supported.end();
}

// Waits for the window manager to set the frame extents on the window.
bool FrameExtentsArrive(Window window, Atom extents) {
  const auto end = std::chrono::steady_clock::now() + kFrameAnswerWait;
  for (;;) {
    XEvent event;
    while (XCheckTypedWindowEvent(fl_display, window, PropertyNotify, &event))
      if (event.xproperty.atom == extents)
        return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

// The frame the window manager would give a titled window, asked with a
// window that is never shown (_NET_REQUEST_FRAME_EXTENTS).
std::optional<TFrame> AskedFrame() {
  const Window root = RootWindow(fl_display, fl_screen);
  if (!WindowManagerTellsFrames(root))
    return std::nullopt;
  const Atom extents = AtomNamed("_NET_FRAME_EXTENTS");
  const Window probe = XCreateSimpleWindow(fl_display, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(fl_display, probe, PropertyChangeMask);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(fl_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(fl_display);
  std::optional<TFrame> frame;
  if (FrameExtentsArrive(probe, extents)) {
    const std::vector<long> sides = LongsOf(probe, extents, XA_CARDINAL);
    if (sides.size() == 4)
      frame = TFrame{int(sides[0] + sides[1]), int(sides[2] + sides[3])};
  }
  XDestroyWindow(fl_display, probe);
  XFlush(fl_display);
  return frame;
}

} // namespace

TScreenRoom HostScreenRoom(bool askFrame) {
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h);
  const std::optional<TFrame> asked = askFrame ? AskedFrame() : std::nullopt;
  const TFrame frame = asked.value_or(TFrame{kAllowedFrameWidth, kAllowedFrameHeight});
  return {w, h, frame.width, frame.height};
}
