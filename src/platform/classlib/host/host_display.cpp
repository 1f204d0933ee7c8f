/*
 * Gives FLTK the process's display connection to use, once the toolkit's atoms are interned on it.
 */
#include "platform/classlib/host/host_display.h"

#include "platform/classlib/fltk_tuning/toolkit_atoms.h"
#include "platform/core/x11/display_connection.h"

#include <FL/x.H>

bool DisplayAvailable() {
  Display* display = ProcessDisplay();
  if (!display)
    return false;
  InternToolkitAtoms(display);
  fl_open_display(display);
  return true;
}
