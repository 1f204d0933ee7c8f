// The receipt file's costs: loading 1 MiB and 16 MiB into a shown memo until
// it is repainted, against reading the same bytes; saving 16 MiB with both
// flushes, against writing and syncing them as `cp` + `sync -f` do; listing
// 20,000 files into the picker's list; and typing at the end of a memo of
// a million lines or 16 MiB, against typing into an empty one.
#include "bench_stats.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "receipt/file_picker.h"
#include "receipt/receipt_file.h"

#include <FL/Fl.H>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for the run, removed at the end.
struct BenchFolder {
  BenchFolder() {
    char tmpl[] = "/tmp/tallystrip-bench-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~BenchFolder() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// Tape lines up to the size, or one long line.
std::string Receipt(size_t size, bool oneLine = false) {
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size)
    bytes += oneLine ? "1234567890" : "12+3=\r\n15\r\n";
  bytes.resize(size);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool SkippedWithoutDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY"))
    return false;
  state.SkipWithError("no display");
  return true;
}

// A memo the size of the receipt's on a shown window, `left` pixels from the screen's edge.
struct ShownMemo {
  explicit ShownMemo(int left = 0) {
    form.SetBounds(left, 0, 238, 240);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 238, 184);
    form.Show();
    Fl::flush();
  }
  TForm form{nullptr};
  TMemo* memo = new TMemo(&form);
};

void BM_LoadIntoShownMemo(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  BenchFolder folder;
  const std::string path = folder / "r.txt";
  WriteFile(path, Receipt(state.range(0)));
  ShownMemo shown;
  for (auto _ : state) {
    shown.memo->SetText(LoadReceiptFile(path));
    Fl::flush();
    state.PauseTiming();
    shown.memo->SetText("");
    Fl::flush();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadIntoShownMemo)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadBaseline(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = folder / "r.txt";
  WriteFile(path, Receipt(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(state.range(0), '\0');
    in.read(bytes.data(), state.range(0));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadBaseline)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_SaveReceipt(benchmark::State& state) {
  BenchFolder folder;
  const std::string receipt = Receipt(state.range(0));
  WriteFile(folder / "r.txt", Receipt(1 << 20));
  for (auto _ : state)
    SaveReceiptFile(folder / "r.txt", receipt);
}
BENCHMARK(BM_SaveReceipt)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// What `cp` then `sync -f` do: write the bytes over the file, then sync its file system.
void BM_CopyAndSyncBaseline(benchmark::State& state) {
  BenchFolder folder;
  const std::string receipt = Receipt(state.range(0));
  const std::string path = folder / "r.txt";
  for (auto _ : state) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    for (size_t done = 0; done < receipt.size();) {
      const ssize_t n = write(file, receipt.data() + done, receipt.size() - done);
      if (n <= 0)
        break;
      done += static_cast<size_t>(n);
    }
    close(file);
    const int again = open(path.c_str(), O_RDONLY);
    syncfs(again);
    close(again);
  }
}
BENCHMARK(BM_CopyAndSyncBaseline)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_ListFilesIntoList(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  BenchFolder folder;
  for (int i = 0; i < state.range(0); ++i)
    WriteFile(folder / std::string("f").append(std::to_string(100000 + i)).append(".txt"), "");
  TForm form(nullptr);
  form.SetBounds(0, 0, 232, 215);
  auto* list = new TListBox(&form);
  list->SetParent(&form);
  list->SetBounds(8, 0, 216, 65);
  form.Show();
  for (auto _ : state) {
    ListFiles(folder.path.string(), "*.txt", list->Items());
    Fl::flush();
    state.PauseTiming();
    ClearList(list->Items());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListFilesIntoList)->Arg(20000)->Unit(benchmark::kMillisecond);

// One character typed at the end of a memo whose end is in view, and drawn;
// the character is taken away again untimed, so the memo keeps its size.
double SecondsToTypeAtEnd(TMemo& memo) {
  const size_t end = memo.Text().size();
  const double seconds = SecondsTaken([&] {
    memo.ReplaceBytes(end, end, "7");
    memo.SetSelStart(end + 1);
    Fl::flush();
  });
  memo.ReplaceBytes(end, end + 1, "");
  Fl::flush();
  return seconds;
}

enum TypingCase { kMillionLines, kLargeReceipt, kOneLongLine, kKibibyteLine };

std::string TypingText(TypingCase typingCase) {
  switch (typingCase) {
  case kMillionLines:
    return Receipt(500'000 * 11);
  case kLargeReceipt:
    return Receipt(16 << 20);
  case kOneLongLine:
    return Receipt(16 << 20, true);
  case kKibibyteLine:
    break;
  }
  return Receipt(1 << 10, true);
}

// Typing at the end of a memo, alternating in the same run with typing into
// an empty one beside it: "ratio" is the memo's median time over the empty
// one's. The 1 KiB line fills the view as the 16 MiB line does, so it tells
// the cost of drawing a full view from the cost of the text's size.
void BM_TypeAtEndOfLargeReceipt(benchmark::State& state) {
  if (SkippedWithoutDisplay(state))
    return;
  const auto typingCase = static_cast<TypingCase>(state.range(0));
  const char* labels[] = {"1M lines", "16 MiB of tape lines", "16 MiB on one line",
                          "1 KiB on one line"};
  state.SetLabel(labels[typingCase]);
  ShownMemo empty(0), large(250);
  large.memo->Append(TypingText(typingCase));
  Application->ProcessMessages();
  Fl::flush();
  std::vector<double> emptyTimes, largeTimes;
  for (auto _ : state) {
    emptyTimes.push_back(SecondsToTypeAtEnd(*empty.memo));
    largeTimes.push_back(SecondsToTypeAtEnd(*large.memo));
    state.SetIterationTime(largeTimes.back());
  }
  ReportMicroseconds(state, "empty", emptyTimes);
  ReportMicroseconds(state, "typed", largeTimes);
  state.counters["ratio"] = Median(largeTimes) / Median(emptyTimes);
}
BENCHMARK(BM_TypeAtEndOfLargeReceipt)
    ->Arg(kMillionLines)
    ->Arg(kLargeReceipt)
    ->Arg(kOneLongLine)
    ->Arg(kKibibyteLine)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace
