// The device's file-dialog filter list (description NUL pattern NUL ... NUL)
// as FLTK's chooser filter ("description\tpattern" lines).
#pragma once

#include <string>

// A ";"-separated pattern list becomes FLTK's "{a,b}" alternatives and "*.*"
// becomes "*" (every name, as on the device). A description without a
// pattern is left out; a null list gives "", which FLTK takes as all files.
std::string FltkFilterFromList(const char16_t* list);
