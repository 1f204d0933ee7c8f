// Windows bitmap output: 8 bits per pixel through a 256-entry colour table,
// uncompressed, rows bottom-up as the format stores them.
#pragma once

#include "canvas.h"

#include <filesystem>

// The colour table lists the picture's colours in the order they first occur
// (top row first), unused entries black. Throws when more than 256 are used.
void WriteBmp8(const std::filesystem::path& path, const Canvas& picture);
