// Appending the receipt's two-line entries to a memo one line at a time: the
// cost per line must stay flat as the text grows. The baseline appends the
// same bytes to a plain string.
#include "platform/classlib/application.h"
#include "platform/classlib/form.h"
#include "platform/classlib/memo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void AddEntries(TStrings& lines, int64_t entries) {
  for (int64_t i = 0; i < entries; ++i) {
    lines.Add("12+3=");
    lines.Add("15");
  }
}

// A memo the size of the receipt's on a shown window.
struct ShownMemo {
  ShownMemo() {
    form.SetBounds(0, 0, 238, 240);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 238, 184);
    form.Show();
  }
  TForm form{nullptr};
  TMemo* memo = new TMemo(&form);
};

bool SkippedWithoutDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY"))
    return false;
  state.SkipWithError("no display");
  return true;
}

// Seconds per line appended (shown as e.g. "per_line=850n").
void SetLineCounter(benchmark::State& state) {
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0) * 2),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MemoLinesAdd(benchmark::State& state) {
  for (auto _ : state) {
    TMemo memo(nullptr);
    memo.SetBounds(0, 0, 238, 184);
    AddEntries(memo.Lines(), state.range(0));
    benchmark::DoNotOptimize(memo.Text().size());
  }
  SetLineCounter(state);
}

// The same on a shown window, where every new line is laid out and scrolled to.
void BM_MemoLinesAddShown(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  for (auto _ : state) {
    ShownMemo shown;
    TMemo* memo = shown.memo;
    AddEntries(memo->Lines(), state.range(0));
    benchmark::DoNotOptimize(memo->Text().size());
  }
  SetLineCounter(state);
}

// As the receipt adds lines: one two-line entry per event, each shown before
// the next one comes.
void BM_MemoEntryPerEvent(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  for (auto _ : state) {
    ShownMemo shown;
    TMemo* memo = shown.memo;
    for (int64_t i = 0; i < state.range(0); ++i) {
      AddEntries(memo->Lines(), 1);
      Application->ProcessMessages();
    }
    benchmark::DoNotOptimize(memo->Text().size());
  }
  SetLineCounter(state);
}

void BM_StringAppendBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
      text += "12+3=\r\n";
      text += "15\r\n";
    }
    benchmark::DoNotOptimize(text.size());
  }
  SetLineCounter(state);
}

} // namespace

// 5,000 and 50,000 entries are 10,000 and 100,000 lines.
BENCHMARK(BM_MemoLinesAdd)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoLinesAddShown)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoEntryPerEvent)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringAppendBaseline)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
