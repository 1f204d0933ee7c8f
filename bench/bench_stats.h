// Figures taken one at a time inside a benchmark, reported by their median so
// that moments when the shared machine is busy weigh little.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

template <typename Action>
double SecondsTaken(Action&& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Shown in the benchmark's row as e.g. "typed_us=512".
inline void ReportMicroseconds(benchmark::State& state, const std::string& name,
                               const std::vector<double>& seconds) {
  state.counters[name + "_us"] = Median(seconds) * 1e6;
}
