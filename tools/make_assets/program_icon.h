// The program's icon: a teal desk calculator printing on a paper strip. The
// 32 x 32 ICO is compiled into the program. The desktop's icons are made at
// their own size so they stay sharp: the smallest drawn pixel by pixel, 32 the
// ICO's own pixels, the larger ones the same drawing smoothed, and a scalable
// SVG of that drawing.
#pragma once

#include <filesystem>

void WriteProgramIcon(const std::filesystem::path& path);

// A square PNG with an alpha channel, `size` pixels on a side.
void WriteDesktopIcon(const std::filesystem::path& path, int size);

// The drawing as SVG, on a 32 x 32 view box.
void WriteDesktopSvg(const std::filesystem::path& path);
