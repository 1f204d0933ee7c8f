// The program icon's colours, shared by its drawing and its hand-drawn small
// sizes so that every size shows the same calculator.
#pragma once

#include "canvas.h"

// Marks what stays transparent; the picture itself never uses it.
inline constexpr Rgb kIconClear{255, 0, 255};

inline constexpr Rgb kIconOutline{8, 60, 64}, kIconTeal{26, 160, 160}, kIconTealLight{90, 200, 196};
inline constexpr Rgb kIconSlot{20, 30, 30}, kIconDisplay{30, 50, 50}, kIconReading{120, 230, 160};
inline constexpr Rgb kIconKey{250, 214, 30}, kIconKeyShade{150, 110, 10};
inline constexpr Rgb kIconPaperEdge{120, 120, 110}, kIconPaper{252, 252, 240},
    kIconPrint{210, 24, 24};
