// The six small black-on-transparent pictures of the calculator's keys.
#pragma once

#include <filesystem>

// Writes btncalccancel, btncalcmin, btncalcmul, btncalcok, btncalcplus and
// btncalcpmin .xpm, each 13 pixels high.
void WriteCalculatorPictures(const std::filesystem::path& folder);
