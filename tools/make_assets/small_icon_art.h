// The program icon drawn pixel by pixel for the desktop's smallest sizes,
// where its drawing scaled down would blur: a plain body, two rows of keys
// and a strip with a few lines of print, every edge on a pixel.
#pragma once

#include "canvas.h"

#include <optional>

// The hand-drawn picture for exactly this size, if there is one; the
// transparent pixels are kIconClear.
std::optional<Canvas> SmallIconArt(int size);
