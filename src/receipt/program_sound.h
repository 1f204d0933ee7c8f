// The program's sounds: WAV files in the res folder beside the program,
// played synchronously; a missing or unplayable file is passed over silently.
#pragma once

#include <string>

inline constexpr const char* kClickSound = "res/click.WAV";
inline constexpr const char* kPinflipSound = "res/pinflip.WAV";
inline constexpr const char* kChimeSound = "res/parolacorretta.WAV";

// relativeName is relative to the program's own folder.
void PlayProgramSound(const std::string& relativeName);
