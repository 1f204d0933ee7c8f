#pragma once

#include <X11/Xlib.h>

// FLTK interns the atoms it uses one round trip at a time as it opens the
// display. Interned together first, in one round trip, they are answered from
// Xlib's atom cache. Call it before fl_open_display. There for bench/run's
// "Start-up" rows. Private to platform/classlib.
void InternToolkitAtoms(Display* display);
