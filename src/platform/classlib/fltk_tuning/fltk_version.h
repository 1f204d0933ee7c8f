// Everything in this folder leans on how FLTK 1.3 works inside: the atoms its
// display opening interns, its X graphics context and drawing surface, its box
// drawing, its record of a shown window, how its pop-up menus draw an entry.
// The build stops on another FLTK, and a program built here turns the tuning
// off when the FLTK it loads is not the one it was built with.
#pragma once

#include <FL/Enumerations.H>

#if FL_API_VERSION < 10300 || FL_API_VERSION >= 10400
#error "src/platform/classlib/fltk_tuning/ was written for FLTK 1.3: review kept_box.cpp, \
quiet_copies.cpp, server_picture.cpp, toolkit_atoms.cpp, destroyed_window.cpp, \
window_exposure.cpp and menu_highlight.cpp against this FLTK, then widen this check"
#endif

// True when the FLTK loaded at run time is the one the program was built
// with; otherwise each piece here stands aside for FLTK's own drawing.
bool FltkTuningApplies();

// For tests: the FLTK version the program takes itself to be built with.
void PretendFltkVersionForTesting(int version);
