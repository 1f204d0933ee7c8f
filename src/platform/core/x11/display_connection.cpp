/*
 * A function-local static holds the connection; only success is remembered.
 */
#include "platform/core/x11/display_connection.h"

#include <X11/Xlib.h>

Display* ProcessDisplay() {
  static Display* display = nullptr;
  if (!display)
    display = XOpenDisplay(nullptr);
  return display;
}
