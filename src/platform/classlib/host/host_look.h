// How the class library's widgets look on the host: one of FLTK's current
// schemes, with the desktop's font rendering (FLTK draws text through Xft,
// which takes anti-aliasing and hinting from the desktop's Xft resources),
// borders and scroll bars at the display's scale. Private to platform/classlib.
#pragma once

// Applies the look for the current display scale; cheap once it is applied.
void ApplyHostLook();
