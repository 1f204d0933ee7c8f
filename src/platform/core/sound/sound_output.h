// The desktop's default audio output (ALSA's default device, which a sound
// server such as PipeWire takes over where one runs). It is opened on the
// first sound, or ahead of it, and kept open for the program's life, so a
// sound costs its own length and not a new connection. Used from one thread.
#pragma once

#include "platform/core/sound/sound_file.h"

#include <functional>

// What a sound has just done: samples taken or played out, or its output
// found gone and a new connection begun.
enum class SoundStep { MovedOn, Reconnecting };
// Called at each step of a sound; false once the sound is no longer wanted,
// which ends it at once.
using SoundProgress = std::function<bool(SoundStep)>;

// False at once when there is nothing to play on: ALSA's default is a sound
// server that is not running, or the output failed moments ago. Lets a caller
// skip loading and decoding a sound that no one would hear.
bool DefaultOutputMayPlay();

// Whether the output is open in the sound's format, so that playing it makes
// no new connection.
bool DefaultOutputReadyFor(const DecodedSound& sound);

// Opens the output without playing, so that the next sound finds it open.
bool PrepareDefaultOutput();

// Plays the sound and returns once its last sample has been played out, by
// the output's own count of what it still holds. When the output has gone away
// it is opened again once; when that fails too, it returns false at once.
bool PlayOnDefaultOutput(const DecodedSound& sound, const SoundProgress& moved);
