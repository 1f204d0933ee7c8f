// WAV output through libsndfile: 16-bit PCM, one channel.
#pragma once

#include <filesystem>
#include <vector>

// Samples run from -1 to 1 and are clipped beyond that.
void WriteWav16Mono(const std::filesystem::path& path, int sampleRate,
                    const std::vector<double>& samples);
