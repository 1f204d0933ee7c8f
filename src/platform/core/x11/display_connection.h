// The process's one connection to the X display, opened at first use and kept
// for the process's life. The single-instance claim, the window lookups and
// the toolkit all share it, so a start connects once.
#pragma once

typedef struct _XDisplay Display;

// Null while no display can be opened; a later call tries again.
Display* ProcessDisplay();
