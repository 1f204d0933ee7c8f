// The program's icon: a teal desk calculator printing on a paper strip. The
// 32 x 32 ICO is compiled into the program; the desktop's larger icons are the
// same drawing made again at their own size, so they stay sharp.
#pragma once

#include <filesystem>

void WriteProgramIcon(const std::filesystem::path& path);

// A square PNG with an alpha channel, `size` pixels on a side.
void WriteDesktopIcon(const std::filesystem::path& path, int size);
