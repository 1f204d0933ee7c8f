/*
 * Decodes sound files through libsndfile and keeps the results in memory. DecodedWav looks in its
 * cache first; on a miss, Decode gets the library's calls from Sndfile(), reads the whole file and
 * hands over the samples to be stored. The cache has no lock, so calls to DecodedWav must not
 * overlap.
 */
#include "platform/core/sound/sound_file.h"

#include <dlfcn.h>
#include <sndfile.h>

#include <map>
#include <memory>
#include <optional>

namespace {

// libsndfile is opened on the first sound rather than linked, so a program
// that never plays one never maps it nor the codec libraries it pulls in.
struct SndfileCalls {
  decltype(&sf_open) Open;
  decltype(&sf_readf_short) ReadFrames;
  decltype(&sf_close) Close;
};

std::optional<SndfileCalls> LoadSndfile() {
  void* library = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return std::nullopt;
  SndfileCalls calls{reinterpret_cast<decltype(&sf_open)>(dlsym(library, "sf_open")),
                     reinterpret_cast<decltype(&sf_readf_short)>(dlsym(library, "sf_readf_short")),
                     reinterpret_cast<decltype(&sf_close)>(dlsym(library, "sf_close"))};
  if (!calls.Open || !calls.ReadFrames || !calls.Close)
    return std::nullopt;
  return calls;
}

const SndfileCalls* Sndfile() {
  // Initialised once, so a failed load is remembered and not tried again.
  static const std::optional<SndfileCalls> calls = LoadSndfile();
  return calls ? &*calls : nullptr;
}

std::optional<DecodedSound> Decode(const std::string& path) {
  const SndfileCalls* sf = Sndfile();
  if (!sf)
    return std::nullopt;
  SF_INFO info{};
  // The unique_ptr closes the file on every return, and skips the close when opening failed.
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf->Open(path.c_str(), SFM_READ, &info),
                                                   sf->Close);
  if (!file || info.channels <= 0 || info.frames <= 0 || info.samplerate <= 0)
    return std::nullopt;
  DecodedSound sound;
  sound.rate = static_cast<unsigned>(info.samplerate);
  sound.channels = static_cast<unsigned>(info.channels);
  // Sized in samples, while sf_readf_short counts frames: 100 stereo frames need 200 elements.
  sound.samples.resize(static_cast<size_t>(info.frames) * sound.channels);
  const sf_count_t frames = sf->ReadFrames(file.get(), sound.samples.data(), info.frames);
  if (frames <= 0)
    return std::nullopt;
  // Fewer frames may arrive than the header announced; the cut keeps unread zeros from being
  // played as silence.
  sound.samples.resize(static_cast<size_t>(frames) * sound.channels);
  return sound;
}

} // namespace

const DecodedSound* DecodedWav(const std::string& path) {
  // Map entries stay in place when others are added and none is erased here, so returned pointers
  // remain valid.
  static std::map<std::string, DecodedSound> decoded;
  if (auto found = decoded.find(path); found != decoded.end())
    return &found->second;
  std::optional<DecodedSound> sound = Decode(path);
  if (!sound)
    return nullptr;
  return &decoded.emplace(path, std::move(*sound)).first->second;
}

bool LoadWavReader() {
  return Sndfile() != nullptr;
}
