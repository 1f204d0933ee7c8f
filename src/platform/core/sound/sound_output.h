// The desktop's default audio output (ALSA's default device, which a sound
// server such as PipeWire takes over where one runs). It is opened on the
// first sound and kept open for the program's life, so a sound costs its own
// length and not a new connection.
#pragma once

#include "platform/core/sound/sound_file.h"

// False at once when there is nothing to play on: ALSA's default is a sound
// server that is not running, or the output failed moments ago. Lets a caller
// skip loading and decoding a sound that no one would hear.
bool DefaultOutputMayPlay();

// Plays the sound and returns once its last sample has been played out, by
// the output's own count of what it still holds. When the output has gone away
// it is opened again once; when that fails too, it returns false at once.
bool PlayOnDefaultOutput(const DecodedSound& sound);
