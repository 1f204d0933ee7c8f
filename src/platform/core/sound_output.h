// The desktop's default audio output (ALSA's default device, which a sound
// server such as PipeWire takes over where one runs). It is opened on the
// first sound and kept open for the program's life, so a sound costs its own
// length and not a new connection.
#pragma once

#include "platform/core/sound_file.h"

// Plays the sound and returns once its last sample has been played out, by
// the output's own count of what it still holds. When the output has gone away
// it is opened again once; when that fails too, it returns false at once.
bool PlayOnDefaultOutput(const DecodedSound& sound);
