// A window that another client destroyed is gone from the X server, but FLTK
// still holds its XID: it would draw into it, and destroy it again on hiding
// it, each request an X error. Private to platform/classlib.
#pragma once

class Fl_Window;

// Hides the window as FLTK does, without a further request for its XID
// (with another FLTK, a plain hide).
void ForgetDestroyedWindow(Fl_Window& window);
