// Runs key strings on a fresh calculator engine and writes what happened:
// the events after each key, or one summary line per key string.
#pragma once

#include "key_script.h"

#include "calculator/calc_layout.h"

#include <optional>
#include <ostream>
#include <vector>

struct TraceOptions {
  int precision = 15;
  // Preset as the calculator dialog does before it shows the window.
  bool preset = false;
  double value = 0;
  double memory = 0;
  bool final = false;
  // Prints the receipt tape the keys write instead of the trace.
  bool tape = false;
  // The keypad whose buttons the keys go through; none: the engine alone.
  std::optional<TCalculatorLayout> layout;
};

void RunKeyString(const std::vector<KeyToken>& tokens, const TraceOptions& options,
                  std::ostream& out);
