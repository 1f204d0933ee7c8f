// The program's 32 x 32 icon: a teal desk calculator printing on a paper strip.
#pragma once

#include <filesystem>

void WriteProgramIcon(const std::filesystem::path& path);
