// The sound output's own thread. A caller waits for its sound while the sound
// moves on, and no longer: a sound server that stops answering holds a key for
// a moment only, the sound is dropped, and the thread takes up the next sound
// once the server answers again.
#pragma once

#include <string>

// Plays the WAV at `path`; true once it has been played out. False when there
// is no output or the file cannot be read, when the sound stopped moving, and
// at once while an earlier sound is still stuck.
bool PlayOnSoundThread(const std::string& path);

// Opens the output on the thread, unless it is at work already; returns at once.
void PrepareOnSoundThread();
