#include "platform/core/sound/sound.h"

#include "platform/core/sound/sound_file.h"
#include "platform/core/sound/sound_output.h"
#include "platform/core/unicode.h"

BOOL PlaySoundW(const char16_t* sound, HMODULE, DWORD) {
  if (!sound || !DefaultOutputMayPlay())
    return FALSE;
  const DecodedSound* decoded = DecodedWav(Utf16ToUtf8(sound));
  return decoded && PlayOnDefaultOutput(*decoded) ? TRUE : FALSE;
}
