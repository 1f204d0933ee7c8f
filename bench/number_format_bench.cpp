// Rendering and reading calculator numbers, measured beside the standard
// library's conversions on the same fixed pseudo-random doubles.
//
// set 0: what a calculator shows, 1E-8 to 1E17 with full 17-digit mantissas;
// set 1: any finite double, exponents spread evenly from subnormals to 1E308.
#include "calculator/engine/number_format.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kCount = 4096; // a power of two, so the index wraps by a mask

std::vector<double> DisplayRange() {
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::vector<double> values;
  for (size_t i = 0; i < kCount; ++i) {
    const double value = mantissa(rng) * std::pow(10.0, static_cast<int>(rng() % 26) - 8);
    values.push_back(rng() % 2 == 0 ? value : -value);
  }
  return values;
}

std::vector<double> AnyDouble() {
  std::mt19937_64 rng(2);
  std::vector<double> values;
  while (values.size() < kCount) {
    const double value = std::bit_cast<double>(rng());
    if (std::isfinite(value))
      values.push_back(value);
  }
  return values;
}

const std::vector<double>& Values(int64_t set) {
  static const std::vector<double> sets[] = {DisplayRange(), AnyDouble()};
  return sets[set];
}

// The texts the calculator shows at precision 15, for the readers.
std::vector<std::string> Rendered(const std::vector<double>& values) {
  SetDecimalSeparator('.');
  std::vector<std::string> texts;
  for (double value : values)
    texts.push_back(FormatDisplayNumber(value, 15));
  return texts;
}

const std::vector<std::string>& Texts(int64_t set) {
  static const std::vector<std::string> sets[] = {Rendered(Values(0)), Rendered(Values(1))};
  return sets[set];
}

void BM_FormatDisplayNumber(benchmark::State& state) {
  SetDecimalSeparator('.');
  const std::vector<double>& values = Values(state.range(0));
  const int precision = static_cast<int>(state.range(1));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatDisplayNumber(values[i], precision));
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDisplayNumber)->ArgNames({"set", "precision"})->ArgsProduct({{0, 1}, {15, 4}});

// Shortest round-trip text.
void BM_ToChars(benchmark::State& state) {
  const std::vector<double>& values = Values(state.range(0));
  char buffer[32];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, values[i]).ptr);
    benchmark::ClobberMemory();
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToChars)->ArgName("set")->Arg(0)->Arg(1);

// Fifteen significant digits, the nearest standard counterpart of the display.
void BM_ToCharsGeneral15(benchmark::State& state) {
  const std::vector<double>& values = Values(state.range(0));
  char buffer[32];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::general, 15)
            .ptr);
    benchmark::ClobberMemory();
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToCharsGeneral15)->ArgName("set")->Arg(0)->Arg(1);

void BM_ParseDisplayNumber(benchmark::State& state) {
  SetDecimalSeparator('.');
  const std::vector<std::string>& texts = Texts(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseDisplayNumber(texts[i]));
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseDisplayNumber)->ArgName("set")->Arg(0)->Arg(1);

void BM_FromChars(benchmark::State& state) {
  const std::vector<std::string>& texts = Texts(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    double value = 0;
    const std::string& text = texts[i];
    std::from_chars(text.data(), text.data() + text.size(), value);
    benchmark::DoNotOptimize(value);
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FromChars)->ArgName("set")->Arg(0)->Arg(1);

} // namespace
