// PlaySoundW of the program's click, from call to return: the first call of a
// process, which opens the output, and the calls after it, against the click's
// own length as the baseline; the same for the chime; and the lengths of the
// program's sounds. bench/sound.sh runs it with and without a sound server;
// each run of FirstCallOfProcess needs a process of its own.
#include "platform/core/sound/sound.h"

#include "platform/core/module_file.h"
#include "platform/core/sound/sound_file.h"
#include "platform/core/unicode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

std::string ProgramFolder() {
  char16_t path[4096];
  if (GetModuleFileNameW(nullptr, path, 4096) == 0)
    return {};
  std::string folder = Utf16ToUtf8(path);
  return folder.erase(folder.rfind('/') + 1);
}

const std::u16string& ClickPath() {
  static const std::u16string path = *Utf8ToUtf16(ProgramFolder() + "res/click.WAV");
  return path;
}

bool played = false;

void FirstCallOfProcess(benchmark::State& state) {
  if (played) {
    state.SkipWithError("not the first sound of this process");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(PlaySoundW(ClickPath().c_str(), nullptr, 0));
  played = true;
}
BENCHMARK(FirstCallOfProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlayClick(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(PlaySoundW(ClickPath().c_str(), nullptr, 0));
  played = true;
}
BENCHMARK(PlayClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void PlayChime(benchmark::State& state) {
  static const std::u16string path = *Utf8ToUtf16(ProgramFolder() + "res/parolacorretta.WAV");
  for (auto _ : state)
    benchmark::DoNotOptimize(PlaySoundW(path.c_str(), nullptr, 0));
  played = true;
}
BENCHMARK(PlayChime)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

std::chrono::microseconds Length(const DecodedSound& sound) {
  return std::chrono::microseconds(sound.samples.size() / sound.channels * 1000000ULL / sound.rate);
}

void ClickLengthSlept(benchmark::State& state) {
  const DecodedSound* click = DecodedWav(Utf16ToUtf8(ClickPath()));
  if (!click) {
    state.SkipWithError("no click");
    return;
  }
  for (auto _ : state)
    std::this_thread::sleep_for(Length(*click));
}
BENCHMARK(ClickLengthSlept)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Not timed: the lengths of the program's sounds in ms, as counters, which
// the goals of bench/sound.sh are reckoned from.
void SoundLengths(benchmark::State& state) {
  for (auto _ : state) {
  }
  for (const char* name : {"click", "pinflip", "parolacorretta"}) {
    const DecodedSound* sound = DecodedWav(ProgramFolder() + "res/" + name + ".WAV");
    if (!sound) {
      state.SkipWithError("a sound is missing");
      return;
    }
    state.counters[name] = static_cast<double>(Length(*sound).count()) / 1000;
  }
}
BENCHMARK(SoundLengths)->Iterations(1);

} // namespace
