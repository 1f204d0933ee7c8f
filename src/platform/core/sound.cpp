#include "platform/core/sound.h"

#include "platform/core/unicode.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <memory>
#include <vector>

namespace {

// ALSA reports a missing card on stderr; a missing sound is not worth a word here.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct FileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};

using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Opened without blocking, so a busy or absent device answers at once.
Pcm OpenDefaultOutput(const SF_INFO& info) {
  snd_lib_error_set_handler(SilentAlsaError);
  snd_pcm_t* raw = nullptr;
  if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  Pcm pcm(raw);
  if (snd_pcm_nonblock(raw, 0) < 0 ||
      snd_pcm_set_params(raw, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                         static_cast<unsigned>(info.channels),
                         static_cast<unsigned>(info.samplerate), 1, 200000) < 0)
    return nullptr;
  return pcm;
}

bool Play(snd_pcm_t* pcm, const std::vector<int16_t>& samples, int channels) {
  const snd_pcm_uframes_t frames = samples.size() / channels;
  snd_pcm_uframes_t done = 0;
  while (done < frames) {
    snd_pcm_sframes_t written =
        snd_pcm_writei(pcm, samples.data() + done * channels, frames - done);
    if (written < 0)
      written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0)
      return false;
    done += static_cast<snd_pcm_uframes_t>(written);
  }
  return snd_pcm_drain(pcm) == 0;
}

bool PlayFile(const char16_t* sound) {
  SF_INFO info{};
  SoundFile file(sf_open(Utf16ToUtf8(sound).c_str(), SFM_READ, &info));
  if (!file || info.channels <= 0 || info.frames <= 0)
    return false;
  std::vector<int16_t> samples(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t frames = sf_readf_short(file.get(), samples.data(), info.frames);
  samples.resize(static_cast<size_t>(frames) * info.channels);
  Pcm pcm = OpenDefaultOutput(info);
  return pcm && Play(pcm.get(), samples, info.channels);
}

} // namespace

BOOL PlaySoundW(const char16_t* sound, HMODULE, DWORD) {
  if (!sound)
    return 0;
  const bool played = PlayFile(sound);
  // Drops ALSA's parsed configuration: nothing stays allocated between sounds,
  // and a changed audio setup is read afresh for the next one.
  snd_config_update_free_global();
  return played ? 1 : 0;
}
