// The border style and title-bar icons of a top-level window, as a form
// publishes them and the host's window manager is told them.
#pragma once

#include <cstdint>

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;
