// Synchronous WAV playback under the device's call name. The sound plays on
// the desktop's default audio output and the call returns when it has ended;
// with no audio output or no readable file it returns at once.
#pragma once

#include "platform/core/system_types.h"

// `sound` is the path of a WAV file, NUL-terminated UTF-16. Resource sounds
// (`module`) and the asynchronous flags do not exist here. TRUE when played.
BOOL PlaySoundW(const char16_t* sound, HMODULE module, DWORD flags);
