/*
 * Finds, restores and activates top-level windows over the shared connection, carrying X window
 * ids inside HWND values. FindWindowW walks TopLevelWindows and compares titles and classes;
 * ShowWindow and SetForegroundWindow act on the handle it returns. All three install
 * IgnoreXErrors, which Xlib keeps for the whole process, and call XSync before restoring the
 * previous handler, because errors arrive later than the requests that cause them and would
 * otherwise reach that handler.
 */
#include "platform/core/x11/windows.h"

#include "platform/core/unicode.h"
#include "platform/core/x11/display_connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>
#include <vector>

namespace {

Window ToWindow(HWND handle) {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(handle));
}
HWND ToHandle(Window window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

// Reads a property as raw items; none when it is absent or of another type.
template <class Item>
std::optional<std::vector<Item>> ReadProperty(Display* display, Window window, const char* name,
                                              Atom type) {
  Atom actualType;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  std::optional<std::vector<Item>> items;
  // The length counts 32-bit units, so at most 4 MiB is read. A property of another type still
  // returns Success, which is why actualType is compared as well.
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, type, &actualType, &format,
                         &count, &remaining, &data) == Success &&
      actualType == type && data) {
    // A property that exists but is empty gives an empty vector, not nullopt; TopLevelWindows
    // relies on the difference.
    items.emplace();
    // Xlib hands 32-bit items back as longs.
    if (format == 32) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      items->assign(longs, longs + count);
    } else {
      items->assign(data, data + count);
    }
  }
  if (data)
    XFree(data);
  return items;
}

std::optional<std::string> WindowTitle(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // The UTF-8 title comes first; the older WM_NAME, whose encoding varies, is converted only when
  // this one is missing or empty.
  const auto netName = ReadProperty<char>(display, window, "_NET_WM_NAME", utf8);
  if (netName && !netName->empty())
    return std::string(netName->begin(), netName->end());
  XTextProperty text;
  if (!XGetWMName(display, window, &text) || !text.value)
    return std::nullopt;
  std::optional<std::string> title;
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted, and the list is still filled
  // in; only negative results are failures.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && count > 0)
    title = list[0];
  if (list)
    XFreeStringList(list);
  XFree(text.value);
  return title;
}

bool HasClass(Display* display, Window window, const std::string& className) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint))
    return false;
  // Compares the class part of the hint, not the instance name in res_name.
  const bool same = hint.res_class && className == hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return same;
}

// The window manager's list of client windows, even an empty one: each window
// looked at costs a round trip to the server. Without a list, the root's
// children and their children, where top-level windows then live.
std::vector<Window> TopLevelWindows(Display* display) {
  const Window root = DefaultRootWindow(display);
  if (auto clients = ReadProperty<Window>(display, root, "_NET_CLIENT_LIST", XA_WINDOW))
    return *clients;
  std::vector<Window> windows;
  auto addChildren = [&](Window parent) {
    Window rootReturn, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count)) {
      windows.insert(windows.end(), children, children + count);
      XFree(children);
    }
  };
  addChildren(root);
  // The count is taken before the loop because addChildren appends to the same vector. With three
  // children of the root, only indexes 0 to 2 are expanded, so the walk ends at the second level.
  for (size_t i = 0, topCount = windows.size(); i < topCount; ++i)
    addChildren(windows[i]);
  return windows;
}

void SendRootMessage(Display* display, Window window, const char* type, long data0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = CurrentTime;
  // The event goes to the root window with the masks a window manager listens on, while
  // xclient.window names the window meant.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool HasWindowManager(Display* display) {
  const auto check = ReadProperty<Window>(display, DefaultRootWindow(display),
                                          "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check && !check->empty();
}

// A window that went away between the lookup and now must not end the program.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

} // namespace

HWND FindWindowW(const char16_t* className, const char16_t* windowName) {
  Display* display = ProcessDisplay();
  if (!display || !windowName)
    return nullptr;
  auto previous = XSetErrorHandler(IgnoreXErrors);
  const std::string title = Utf16ToUtf8(windowName);
  HWND found = nullptr;
  for (Window window : TopLevelWindows(display)) {
    // A window without a title gives nullopt, which equals no string, not even an empty one. The
    // class is asked for only after the title matches, which saves requests.
    if (WindowTitle(display, window) == title &&
        (!className || HasClass(display, window, Utf16ToUtf8(className)))) {
      found = ToHandle(window);
      break;
    }
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

BOOL ShowWindow(HWND window, int command) {
  Display* display = ProcessDisplay();
  if (!display || !window || command != SW_RESTORE)
    return 0;
  auto previous = XSetErrorHandler(IgnoreXErrors);
  // Mapping an iconic window asks the window manager to return it to the normal state.
  XMapRaised(display, ToWindow(window));
  XSync(display, False);
  XSetErrorHandler(previous);
  // Tells that the requests were sent, not that they worked: a window already gone gives 1 too.
  return 1;
}

BOOL SetForegroundWindow(HWND window) {
  Display* display = ProcessDisplay();
  if (!display || !window)
    return 0;
  auto previous = XSetErrorHandler(IgnoreXErrors);
  if (HasWindowManager(display)) {
    const long fromPager = 2; // a request on the user's behalf, which the manager honours
    SendRootMessage(display, ToWindow(window), "_NET_ACTIVE_WINDOW", fromPager);
  } else {
    // With no manager to act on a message, the window is raised and focused directly. X refuses
    // focus to a window that is not viewable, so an unmapped one needs ShowWindow first.
    XRaiseWindow(display, ToWindow(window));
    XSetInputFocus(display, ToWindow(window), RevertToParent, CurrentTime);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return 1;
}
