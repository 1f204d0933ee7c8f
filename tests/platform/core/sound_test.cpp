#include "platform/core/sound.h"

#include "platform/core/unicode.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::u16string Wide(const std::string& text) {
  return *Utf8ToUtf16(text);
}

std::string WriteTone(const std::string& name, int milliseconds) {
  const std::string path = testing::TempDir() + name;
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<short> samples(22050 * milliseconds / 1000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(8000 * std::sin(i * 0.1));
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

// Points ALSA at a configuration of the test's own for the rest of the process.
void UseAlsaConfig(const std::string& text) {
  const std::string path = testing::TempDir() + "asound_test.conf";
  std::ofstream(path) << text;
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

TEST(PlaySound, PlaysAWavToTheDefaultOutputAndReturnsWhenDone) {
  UseAlsaConfig("pcm.!default { type null }\n");
  const std::string path = WriteTone("tone.wav", 30);
  EXPECT_EQ(PlaySoundW(Wide(path).c_str(), nullptr, 0), 1);
}

TEST(PlaySound, MissingOrUnreadableFilesAndAbsentOutputReturnAtOnceWithoutPlaying) {
  UseAlsaConfig("pcm.!default { type null }\n");
  const std::string notWav = testing::TempDir() + "not_a.wav";
  std::ofstream(notWav) << "RIFF, but not really";
  EXPECT_EQ(PlaySoundW(Wide(testing::TempDir() + "missing.wav").c_str(), nullptr, 0), 0);
  EXPECT_EQ(PlaySoundW(Wide(notWav).c_str(), nullptr, 0), 0);
  EXPECT_EQ(PlaySoundW(nullptr, nullptr, 0), 0);

  UseAlsaConfig("pcm.!default { type hw card 99 }\n");
  EXPECT_EQ(PlaySoundW(Wide(WriteTone("tone2.wav", 30)).c_str(), nullptr, 0), 0);
}

} // namespace
