// FLTK draws a window only once the X server has exposed it, and keeps that
// in its record of the window. Private to platform/classlib.
#pragma once

class Fl_Window;

// Whether the window is shown and its first exposure has arrived, so that
// what FLTK draws reaches the screen (with another FLTK: whether it is shown).
bool WindowExposed(const Fl_Window& window);
