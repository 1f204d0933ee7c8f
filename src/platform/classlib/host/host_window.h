// What a form's window tells the host's window manager, and what the class
// library asks of the host for it: X11 only, private to platform/classlib.
#pragma once

#include "platform/classlib/host/window_style.h"

class Fl_Window;

// Every window of the program groups under this class (res_class "Tallystrip").
constexpr const char* kWindowClass = "tallystrip";

// The frame a window manager draws around a window: pixels on each side.
struct TFrameExtents {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Shows the window with the border style and icons as decorations and allowed
// actions, the window type, and the window it belongs to (none for a main
// window), all in place before a window manager takes the window on.
void ShowWithWindowManagerHints(Fl_Window& window, TBorderStyle style, TBorderIcons icons,
                                Fl_Window* transientFor);

// Writes those hints again on a shown window: FLTK replaces the Motif hints
// with its own whenever the window's size range is set.
void RewriteWindowManagerHints(Fl_Window& window, TBorderStyle style, TBorderIcons icons,
                               Fl_Window* transientFor);

TFrameExtents FrameExtents(Fl_Window& window);

// Gives the window the keyboard focus, through the window manager when there is
// one, else directly: with no manager nobody else would.
void ActivateWindow(Fl_Window& window);

// Called before FLTK destroys the window. FLTK forgets a window before the
// server destroys it, and takes the DestroyNotify that then comes for a window
// it no longer knows as a sign that the input method may have died: it opens
// the input method again to check, which reads the locale's whole Compose
// table, milliseconds at every window closed. A window that has stopped
// listening gets no such event.
void StopListening(Fl_Window& window);
