/*
 * Passes sound requests to the sound thread; a null name fails before it is converted.
 */
#include "platform/core/sound/sound.h"

#include "platform/core/sound/sound_player.h"
#include "platform/core/unicode.h"

BOOL PlaySoundW(const char16_t* sound, HMODULE, DWORD) {
  return sound && PlayOnSoundThread(Utf16ToUtf8(sound)) ? TRUE : FALSE;
}

void PrepareSoundOutput() {
  PrepareOnSoundThread();
}
