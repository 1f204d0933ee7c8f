/*
 * Turns samples into 16-bit mono PCM in memory, then writes them through libsndfile in a single
 * call.
 */
#include "wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

void WriteWav16Mono(const std::filesystem::path& path, int sampleRate,
                    const std::vector<double>& samples) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr)
    throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));

  // Rounded here rather than by libsndfile so the bytes never depend on its scaling.
  std::vector<short> pcm;
  pcm.reserve(samples.size());
  // 1.0 gives 32767 and -1.0 gives -32767, so -32768 never occurs; 0.5 gives 16383.5, which lround
  // takes away from zero to 16384.
  for (double sample : samples)
    pcm.push_back(static_cast<short>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767)));
  const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  // Closed before the count is checked, so the throw below cannot leak the handle.
  sf_close(file);
  if (written != static_cast<sf_count_t>(pcm.size()))
    throw std::runtime_error("cannot write " + path.string());
}
