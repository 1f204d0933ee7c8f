/*
 * Loads libasound at run time and hands out a table of its functions. The first call to Alsa()
 * does the loading, and later calls share its result, success or failure. The table is complete or
 * absent, so a caller checks one pointer and not each function.
 */
#include "platform/core/sound/sound_alsa.h"

#include <dlfcn.h>

#include <optional>

namespace {

// Call is deduced from the table's field, so the cast follows the type declared there.
template <typename Call>
bool Resolve(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

// ALSA reports a missing card on stderr; a missing sound is not worth a word here.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

std::optional<AlsaCalls> LoadAlsa() {
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a sound. The handle stays
  // open because the table points into the library.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return std::nullopt;
  AlsaCalls calls{};
  const bool resolved =
      Resolve(library, "snd_lib_error_set_handler", calls.SetErrorHandler) &&
      Resolve(library, "snd_config_update_ref", calls.ConfigUpdateRef) &&
      Resolve(library, "snd_config_unref", calls.ConfigUnref) &&
      Resolve(library, "snd_config_search_definition", calls.ConfigSearchDefinition) &&
      Resolve(library, "snd_config_search", calls.ConfigSearch) &&
      Resolve(library, "snd_config_get_string", calls.ConfigGetString) &&
      Resolve(library, "snd_config_delete", calls.ConfigDelete) &&
      Resolve(library, "snd_pcm_open", calls.Open) &&
      Resolve(library, "snd_pcm_set_params", calls.SetParams) &&
      Resolve(library, "snd_pcm_get_params", calls.GetParams) &&
      Resolve(library, "snd_pcm_close", calls.Close) &&
      Resolve(library, "snd_pcm_prepare", calls.Prepare) &&
      Resolve(library, "snd_pcm_writei", calls.Write) &&
      Resolve(library, "snd_pcm_wait", calls.Wait) &&
      Resolve(library, "snd_pcm_state", calls.State) &&
      Resolve(library, "snd_pcm_start", calls.Start) &&
      Resolve(library, "snd_pcm_delay", calls.Delay) &&
      Resolve(library, "snd_pcm_drop", calls.Drop);
  if (!resolved)
    return std::nullopt;
  // Set before the table is handed out, so it already holds at a caller's first snd_pcm_open.
  calls.SetErrorHandler(SilentAlsaError);
  return calls;
}

} // namespace

const AlsaCalls* Alsa() {
  static const std::optional<AlsaCalls> calls = LoadAlsa();
  return calls ? &*calls : nullptr;
}
