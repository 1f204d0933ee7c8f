// What the X display does to the program unasked: windows of the program that
// another client destroys, errors the X server reports, and the connection
// lost. Private to platform/classlib.
#pragma once

#include <functional>

class Fl_Window;

// From here on, a window of the program that another client destroys is
// forgotten without a further request for it, and onWindowGone is told.
// Errors the server reports about windows and drawing surfaces that have gone
// that way are passed over; any other error runs onFatalError between two
// events, and a lost connection runs it at once. A later call replaces both.
void WatchDisplayFaults(std::function<void(Fl_Window&)> onWindowGone,
                        std::function<void()> onFatalError);
