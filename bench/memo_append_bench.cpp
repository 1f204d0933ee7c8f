// Appending the receipt's two-line entries to a memo one line at a time: the
// cost per line must stay flat as the text grows. The baseline appends the
// same bytes to a plain string. Last, entries written by the tape recorder
// into receipts of a thousand to a million lines.
#include "bench_stats.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "receipt/tape_recorder.h"

#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <cstdlib>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

void AddEntries(TStrings& lines, int64_t entries) {
  for (int64_t i = 0; i < entries; ++i) {
    lines.Add("12+3=");
    lines.Add("15");
  }
}

// A memo the size of the receipt's on a shown window, `left` pixels from the screen's edge.
struct ShownMemo {
  explicit ShownMemo(int left = 0) {
    form.SetBounds(left, 0, 238, 240);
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

// One entry as the tape recorder writes it at the end of a shown receipt,
// until drawn; the entry is taken away again untimed, so the receipt keeps its size.
double SecondsToWriteEntry(TMemo& receipt) {
  const size_t end = receipt.Text().size();
  PendingKeys = "12+3";
  const double seconds = SecondsTaken([&] {
    WriteTapeEntry(15, receipt.Lines());
    Application->ProcessMessages();
    Fl::flush();
  });
  receipt.ReplaceBytes(end, receipt.Text().size(), "");
  Fl::flush();
  return seconds;
}

// Entries written into receipts of 1k, 100k and 1M lines, in turn in the same
// run; "ratio" is the median time at 1M lines over that at 1k.
void BM_TapeEntryGrowth(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  const std::array<int64_t, 3> entries{500, 50'000, 500'000};
  std::vector<std::unique_ptr<ShownMemo>> receipts;
  for (size_t i = 0; i < entries.size(); ++i) {
    receipts.push_back(std::make_unique<ShownMemo>(static_cast<int>(i) * 250));
    std::string text;
    for (int64_t e = 0; e < entries[i]; ++e)
      text += "12+3=\r\n15\r\n";
    receipts.back()->memo->Append(text);
  }
  Application->ProcessMessages();
  Fl::flush();
  std::array<std::vector<double>, 3> times;
  for (auto _ : state)
    for (size_t i = 0; i < receipts.size(); ++i)
      times[i].push_back(SecondsToWriteEntry(*receipts[i]->memo));
  ReportMicroseconds(state, "1k_lines", times[0]);
  ReportMicroseconds(state, "100k_lines", times[1]);
  ReportMicroseconds(state, "1M_lines", times[2]);
  state.counters["ratio"] = Median(times[2]) / Median(times[0]);
}

} // namespace

// 5,000 and 50,000 entries are 10,000 and 100,000 lines.
BENCHMARK(BM_MemoLinesAdd)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoLinesAddShown)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoEntryPerEvent)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapeEntryGrowth)->MinTime(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringAppendBaseline)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
