#include "platform/classlib/fltk_tuning/destroyed_window.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"

// FLTK's record of a shown window, Fl_X, is declared for its internals only.
#define FL_INTERNALS
#include <FL/Fl_Window.H>
#include <FL/x.H>

// FLTK 1.3's hide ends with destroying the XID in the window's record: it is
// given a stand-in of its own to destroy instead.
void ForgetDestroyedWindow(Fl_Window& window) {
  if (Fl_X* record = Fl_X::i(&window); record && FltkTuningApplies())
    record->xid =
        XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 1, 1, 0, 0, 0);
  window.hide();
}
