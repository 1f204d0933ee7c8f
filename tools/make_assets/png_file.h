// PNG output of 8-bit RGBA pixels, through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// `rgba` holds width * height pixels, four bytes each, rows top to bottom.
// Creates the file's folder when needed; throws std::runtime_error on failure.
void WritePngRgba(const std::filesystem::path& path, int width, int height,
                  const std::vector<uint8_t>& rgba);
