// Windows icon output: one image at 24 bits per pixel with its AND mask.
#pragma once

#include "canvas.h"

#include <filesystem>

// Pixels of the colour `clear` become transparent (mask bit set, colour black);
// every other pixel is opaque.
void WriteIco24(const std::filesystem::path& path, const Canvas& picture, Rgb clear);
