// The desktop's display, opened for the program's windows.
#pragma once

// Opens the desktop's display for the program's windows; false when there is
// none to open, where FLTK itself would end the program with a terse message.
bool DisplayAvailable();
