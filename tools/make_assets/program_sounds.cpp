#include "program_sounds.h"

#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Partial {
  double frequency;
  double level;
};

// A struck note: partials under an exponential decay, starting at `start`
// seconds and added onto what is already there.
void AddNote(std::vector<double>& samples, double start, std::initializer_list<Partial> partials,
             double decaySeconds) {
  const auto first = static_cast<size_t>(std::lround(start * kRate));
  for (size_t n = first; n < samples.size(); ++n) {
    const double t = static_cast<double>(n - first) / kRate;
    double value = 0;
    for (const Partial& partial : partials)
      value += partial.level * std::sin(2 * std::numbers::pi * partial.frequency * t);
    samples[n] += value * std::exp(-t / decaySeconds);
  }
}

// Linear ramps at both ends so that no sound starts or stops with a step.
void Fade(std::vector<double>& samples, double inSeconds, double outSeconds) {
  const auto fadeIn = static_cast<size_t>(std::lround(inSeconds * kRate));
  const auto fadeOut = static_cast<size_t>(std::lround(outSeconds * kRate));
  for (size_t n = 0; n < fadeIn && n < samples.size(); ++n)
    samples[n] *= static_cast<double>(n) / fadeIn;
  for (size_t n = 0; n < fadeOut && n < samples.size(); ++n)
    samples[samples.size() - 1 - n] *= static_cast<double>(n) / fadeOut;
}

std::vector<double> Silence(double seconds) {
  return std::vector<double>(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// A key click: 6 ms of a bright, quickly dying knock.
std::vector<double> Click() {
  std::vector<double> samples = Silence(0.006);
  AddNote(samples, 0, {{3200, 0.45}, {5100, 0.2}}, 0.0012);
  Fade(samples, 0.0003, 0.001);
  return samples;
}

// A short bright tone for each printed line, 70 ms: the program waits for it.
std::vector<double> PinFlip() {
  std::vector<double> samples = Silence(0.07);
  AddNote(samples, 0, {{1046.5, 0.4}, {2093, 0.08}}, 0.025);
  Fade(samples, 0.003, 0.012);
  return samples;
}

// A rising C major arpeggio of three bell-like notes, 148 ms: it plays before
// the calculator opens, so it is kept quick.
std::vector<double> Chime() {
  std::vector<double> samples = Silence(0.148);
  AddNote(samples, 0.00, {{1046.5, 0.22}, {2093, 0.05}, {3139.5, 0.015}}, 0.05);
  AddNote(samples, 0.03, {{1318.5, 0.22}, {2637, 0.05}, {3955.5, 0.015}}, 0.05);
  AddNote(samples, 0.06, {{1568.0, 0.26}, {3136, 0.05}, {4704.0, 0.015}}, 0.05);
  Fade(samples, 0.003, 0.03);
  return samples;
}

} // namespace

void WriteProgramSounds(const std::filesystem::path& folder) {
  WriteWav16Mono(folder / "click.WAV", kRate, Click());
  WriteWav16Mono(folder / "pinflip.WAV", kRate, PinFlip());
  WriteWav16Mono(folder / "parolacorretta.WAV", kRate, Chime());
}
