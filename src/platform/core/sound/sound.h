// Synchronous WAV playback under the device's call name. The sound plays on
// the desktop's default audio output and the call returns when it has ended;
// with no audio output or no readable file it returns at once, and a sound
// server that stops answering holds it for a moment only.
#pragma once

#include "platform/core/system_types.h"

// `sound` is the path of a WAV file, NUL-terminated UTF-16. Resource sounds
// (`module`) and the asynchronous flags do not exist here. TRUE when played.
BOOL PlaySoundW(const char16_t* sound, HMODULE module, DWORD flags);

// Opens the audio output in the background, where a sound is about to be
// played, so that it costs only its own length; returns at once.
void PrepareSoundOutput();
