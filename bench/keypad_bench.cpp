// One calculation, 12+3=, typed into the bare engine, into the keypad that
// fronts it (each key found among its buttons and clicked, the events raised
// again as the keypad's own), and into the engine with the receipt's recorder
// attached. The first is the baseline of the other two.
#include "calculator/calc_pictures.h"
#include "calculator/calculator_panel.h"
#include "calculator/engine/calculator_engine.h"
#include "platform/classlib/objects/strings.h"
#include "receipt/tape_recorder.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

constexpr std::string_view kKeys = "12+3=";

void BareEngine(benchmark::State& state) {
  TCalculatorEngine engine;
  int changes = 0;
  engine.OnDisplayChange = [&] { ++changes; };
  for (auto _ : state)
    for (char key : kKeys)
      engine.ProcessKey(key);
  benchmark::DoNotOptimize(changes);
  state.SetItemsProcessed(state.iterations() * kKeys.size());
}
BENCHMARK(BareEngine);

void KeypadWithButtons(benchmark::State& state) {
  RegisterCalculatorPictures();
  TCalculatorPanel keypad(nullptr, clNormal);
  int changes = 0;
  keypad.OnDisplayChange = [&](TObject*) { ++changes; };
  for (auto _ : state)
    for (char key : kKeys)
      keypad.HandleKeyPress(&keypad, key);
  benchmark::DoNotOptimize(changes);
  state.SetItemsProcessed(state.iterations() * kKeys.size());
}
BENCHMARK(KeypadWithButtons);

void EngineOnTheTape(benchmark::State& state) {
  TCalculatorEngine engine;
  TStringList tape;
  AttachTapeRecorder(engine, tape);
  for (auto _ : state) {
    for (char key : kKeys)
      engine.ProcessKey(key);
    if (tape.Count() > 4096) {
      state.PauseTiming();
      tape.Clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeys.size());
}
BENCHMARK(EngineOnTheTape);

} // namespace
