/*
 * Turns the calculator's events into tape lines: keys gather in one global string, and each
 * display change drains it into two lines.
 */
#include "receipt/tape_recorder.h"

#include "calculator/engine/calculator_engine.h"
#include "calculator/engine/number_format.h"
#include "platform/classlib/objects/strings.h"

#include <string_view>

std::string PendingKeys;

namespace {

constexpr std::string_view kOperatorChars = "*+-/";
constexpr int kTapePrecision = 15;

} // namespace

void RecordCalcKey(char key) {
  if (key == '\b' || key == '=')
    return;
  PendingKeys += key;
}

void WriteTapeEntry(double displayedValue, TStrings& tape) {
  std::string carried;
  // With "12+3+" pending and 15 displayed, the tape gets "12+3=" and "15+": the trailing operator
  // moves behind the number it produced.
  if (!PendingKeys.empty() && kOperatorChars.find(PendingKeys.back()) != std::string_view::npos) {
    carried = PendingKeys.back();
    PendingKeys.pop_back();
  }
  tape.Add(PendingKeys + "=");
  tape.Add(FormatDisplayNumber(displayedValue, kTapePrecision) + carried);
  PendingKeys.clear();
}

void AttachTapeRecorder(TCalculatorEngine& engine, TStrings& tape) {
  engine.OnCalcKey = [](char& key) { RecordCalcKey(key); };
  // Both captures are references, so engine and tape must outlive this handler.
  engine.OnDisplayChange = [&engine, &tape] { WriteTapeEntry(engine.GetDisplayValue(), tape); };
}
