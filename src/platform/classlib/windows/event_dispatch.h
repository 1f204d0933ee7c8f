// The class library's hook into FLTK's event dispatch: key events go to the
// forms' key handler (which shows typed keys to a form before its controls,
// KeyPreview, and gives Escape to the cancel button), an exception escaping
// an event handler reaches the general error report, and Tab and Shift+Tab
// go round a window's controls. A layer above may hold input events back
// for a while and dispatch them later, in order.
#pragma once

class Fl_Window;

// Handles the key event FLTK is dispatching to the window; returns what
// Fl::handle_ would.
using TKeyHandler = int (*)(Fl_Window* window);

// Installs the hook with the key handler; the forms' constructors call it,
// repeated calls are harmless.
void InstallEventDispatch(TKeyHandler handleKey);

// Decides whether the input event FLTK is dispatching to the window is held
// back, to be dispatched later with DispatchHeldEvent; returns true if it is.
using TEventHold = bool (*)(int event, Fl_Window* window);

// Installs the hold, or with nullptr removes it: without one nothing is held.
void SetEventHold(TEventHold hold);

// Dispatches an event that was held; the holder first puts FLTK's event state
// back as it was when the event came.
int DispatchHeldEvent(int event, Fl_Window* window);

// The one-byte character of the key event being handled, 0 for none.
char EventKeyChar();
