// WAV files decoded to 16-bit samples, each file once for the program's life:
// the program's sounds are tiny and played at every key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  unsigned rate = 0;
  unsigned channels = 0;
  std::vector<int16_t> samples; // interleaved frames
};

// The samples of the WAV at `path`; null when it cannot be read or holds no
// frames. A file that could not be read is tried again at the next call.
const DecodedSound* DecodedWav(const std::string& path);

// Loads the WAV reader and the codec libraries it pulls in, ahead of the first
// sound; false when it cannot be loaded.
bool LoadWavReader();
