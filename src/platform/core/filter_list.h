// The device's file-dialog filter list (description NUL pattern NUL ... NUL)
// as FLTK's chooser filter ("description\tpattern" lines).
#pragma once

#include <string>

// A ";"-separated pattern list becomes FLTK's "{a,b}" alternatives and "*.*"
// becomes "*" (every name, as on the device). A description without a
// pattern is left out; a null list gives "", which FLTK takes as all files.
// FLTK's choosers show each filter as "description (pattern)", adding the
// pattern themselves: a description's own bracketed pattern at its end
// ("Text files (*.txt)") is dropped so that it shows once.
std::string FltkFilterFromList(const char16_t* list);
