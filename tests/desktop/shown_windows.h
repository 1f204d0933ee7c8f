// Finding and closing the windows that a mail program shows, as a user sees them.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using TitleWanted = std::function<bool(const std::string&)>;

// The first viewable window below parent whose title is wanted, or 0.
inline Window FindShownWindow(Display* display, Window parent, const TitleWanted& wanted) {
  Window root, grandparent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
    return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name && wanted(name) &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      found = children[i];
    if (name)
      XFree(name);
    if (!found)
      found = FindShownWindow(display, children[i], wanted);
  }
  if (children)
    XFree(children);
  return found;
}

// Waits up to timeout for such a window; 0 when none shows.
inline Window AwaitShownWindow(Display* display, const TitleWanted& wanted,
                               std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    if (const Window window = FindShownWindow(display, DefaultRootWindow(display), wanted))
      return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

// As the window's close button would.
inline void CloseShownWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}
