// The calls of libasound that the sound output uses. The library is opened on
// the first sound rather than linked, so start-up never maps it, its
// configuration or a sound server's client library.
#pragma once

#include <alsa/asoundlib.h>

struct AlsaCalls {
  decltype(&snd_lib_error_set_handler) SetErrorHandler;
  decltype(&snd_config_update_ref) ConfigUpdateRef;
  decltype(&snd_config_unref) ConfigUnref;
  decltype(&snd_config_search_definition) ConfigSearchDefinition;
  decltype(&snd_config_search) ConfigSearch;
  decltype(&snd_config_get_string) ConfigGetString;
  decltype(&snd_config_delete) ConfigDelete;
  decltype(&snd_pcm_open) Open;
  decltype(&snd_pcm_set_params) SetParams;
  decltype(&snd_pcm_get_params) GetParams;
  decltype(&snd_pcm_close) Close;
  decltype(&snd_pcm_prepare) Prepare;
  decltype(&snd_pcm_writei) Write;
  decltype(&snd_pcm_wait) Wait;
  decltype(&snd_pcm_state) State;
  decltype(&snd_pcm_start) Start;
  decltype(&snd_pcm_delay) Delay;
  decltype(&snd_pcm_drop) Drop;
};

// Null when libasound cannot be opened or lacks one of the calls.
const AlsaCalls* Alsa();
