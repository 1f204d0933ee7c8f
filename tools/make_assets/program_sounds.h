// The three short sounds the program plays from its res folder.
#pragma once

#include <filesystem>

// Writes click.WAV, pinflip.WAV and parolacorretta.WAV.
void WriteProgramSounds(const std::filesystem::path& folder);
