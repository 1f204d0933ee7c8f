#include "platform/classlib/fltk_tuning/quiet_copies.h"

#include <FL/Fl.H>
#include <FL/x.H>

// FLTK's scrolling copies within a window and redraws what the reports say was
// hidden, so the reports are asked for again afterwards.
TQuietCopies::TQuietCopies() {
  XSetGraphicsExposures(fl_display, fl_gc, False);
}

TQuietCopies::~TQuietCopies() {
  XSetGraphicsExposures(fl_display, fl_gc, True);
}
