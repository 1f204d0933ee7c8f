// The receipt window's four image buttons, each as a released and a pressed
// ("_d") face of 50 x 50 pixels.
#pragma once

#include <filesystem>

// Writes calc, calc_d, save, save_d, email, email_d, close and close_d .bmp.
void WriteButtonFaces(const std::filesystem::path& folder);
