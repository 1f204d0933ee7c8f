#include "platform/classlib/fltk_tuning/window_exposure.h"

#include "platform/classlib/fltk_tuning/fltk_version.h"

// FLTK's record of a shown window, Fl_X, is declared for its internals only.
#define FL_INTERNALS
#include <FL/Fl_Window.H>
#include <FL/x.H>

bool WindowExposed(const Fl_Window& window) {
  const Fl_X* record = Fl_X::i(&window);
  return record && (!FltkTuningApplies() || !record->wait_for_expose);
}
