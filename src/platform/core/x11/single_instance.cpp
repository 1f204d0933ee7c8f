/*
 * Claims an X selection through a window that is never mapped, and polls for a window by title.
 * After a successful claim that window must stay, since the selection belongs to it.
 */
#include "platform/core/x11/single_instance.h"

#include "platform/core/x11/display_connection.h"
#include "platform/core/x11/windows.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

InstanceClaim ClaimSingleInstance(const char* name) {
  // The claim lasts as long as the process's connection does.
  Display* display = ProcessDisplay();
  if (!display)
    return InstanceClaim::NoDisplay;
  // The name "Foo" on screen 0 gives "_Foo_S0".
  const std::string selectionName =
      std::string("_") + name + "_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, selectionName.c_str(), False);
  const Window owner = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0,
                                     InputOnly, CopyFromParent, 0, nullptr);
  // Looking for an owner and becoming it are one step only with the server grabbed.
  XGrabServer(display);
  const bool free = XGetSelectionOwner(display, selection) == None;
  if (free)
    XSetSelectionOwner(display, selection, owner, CurrentTime);
  XUngrabServer(display);
  const bool claimed = free && XGetSelectionOwner(display, selection) == owner;
  if (!claimed) {
    XDestroyWindow(display, owner);
    // When the selection was already taken, no round trip has followed XUngrabServer, so this
    // flush sends it too; left in the buffer, the grab would keep holding up other clients.
    XFlush(display);
    return InstanceClaim::HeldByAnother;
  }
  return InstanceClaim::Claimed;
}

HWND WaitForWindowW(const char16_t* windowName, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (HWND window = FindWindowW(nullptr, windowName))
      return window;
    // Checked after the lookup, so even 0 milliseconds gets one look.
    if (std::chrono::steady_clock::now() >= end)
      return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
