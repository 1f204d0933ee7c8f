// The current look draws a bevelled box a line per row, each line in a colour
// of its own, so a keypad of boxes is thousands of X requests. A box drawn once
// at a size and colour is kept by the X server and copied from then on; only
// the pixels its drawing covers are copied, so what shows through its corners
// still shows. There for bench/run's "Calculator open" row. Private to
// platform/classlib.
#pragma once

#include <FL/Fl.H>

// Draws what `draw` draws at (x, y, w, h), from the copy kept for `draw`, the
// size, the colour and whether boxes are drawn active.
void DrawKeptBox(Fl_Box_Draw_F* draw, int x, int y, int w, int h, Fl_Color color);

// For a look drawn anew (another scale): the copies kept are of the old one.
void ForgetKeptBoxes();
