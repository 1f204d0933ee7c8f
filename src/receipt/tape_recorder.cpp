#include "receipt/tape_recorder.h"

#include "calculator/number_format.h"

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

TapeEntry TakeTapeEntry(double displayedValue) {
  std::string carried;
  if (!PendingKeys.empty() && kOperatorChars.find(PendingKeys.back()) != std::string_view::npos) {
    carried = PendingKeys.back();
    PendingKeys.pop_back();
  }
  TapeEntry entry{PendingKeys + "=", FormatDisplayNumber(displayedValue, kTapePrecision) + carried};
  PendingKeys.clear();
  return entry;
}
