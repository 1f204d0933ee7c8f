// XPM 3 output in its usual C-source form, for two-colour pictures: black
// where the canvas is black, transparent ("None") everywhere else.
#pragma once

#include "canvas.h"

#include <filesystem>
#include <string>

void WriteXpmMask(const std::filesystem::path& path, const std::string& name,
                  const Canvas& picture);
