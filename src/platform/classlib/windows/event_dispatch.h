// The class library's hook into FLTK's event dispatch: key events go to the
// forms' key handler (which shows typed keys to a form before its controls,
// KeyPreview, and gives Escape to the cancel button), an exception escaping
// an event handler reaches the general error report, and Tab and Shift+Tab
// go round a window's controls.
#pragma once

class Fl_Window;

// Handles the key event FLTK is dispatching to the window; returns what
// Fl::handle_ would.
using TKeyHandler = int (*)(Fl_Window* window);

// Installs the hook with the key handler; the forms' constructors call it,
// repeated calls are harmless.
void InstallEventDispatch(TKeyHandler handleKey);

// The one-byte character of the key event being handled, 0 for none.
char EventKeyChar();
