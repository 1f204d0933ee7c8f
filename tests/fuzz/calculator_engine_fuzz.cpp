// The calculator engine under any sequence of keys and button clicks, at any
// precision and with either decimal separator. After every step the display
// is not empty and no longer than typing or a rendering can make it, the
// entry state is one of the three and shows "Error" exactly in the error
// state; no exception escapes.
#include "calculator/engine/calculator_engine.h"
#include "calculator/engine/number_format.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// "-1.23456789012345E-308" and a separator typed after "-1E-308" both fit.
constexpr size_t kLongestRendering = 22;
// Byte kClickBase + kind clicks the button of that kind; any other byte is a key.
constexpr uint8_t kClickBase = 0xE0;

void CheckInvariants(const TCalculatorEngine& engine) {
  const std::string& text = engine.DisplayText();
  FuzzCheck(!text.empty(), "the display is never empty");
  // Typing stops at the precision, a minus sign not counted; the separator
  // may come on top of that.
  const size_t typed = std::max<size_t>(2, engine.Precision) + 2;
  FuzzCheck(text.size() <= std::max(typed, kLongestRendering), "the display keeps its length");
  FuzzCheck(engine.EntryState == esNewEntry || engine.EntryState == esEntering ||
                engine.EntryState == esError,
            "the entry state is one of the three");
  FuzzCheck((engine.EntryState == esError) == (text == "Error"), "\"Error\" is the error state");
  if (engine.EntryState != esError)
    FuzzCheck(text.find_first_not_of("0123456789.,-+EInfa") == std::string::npos,
              "the display shows a number being typed or rendered");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 "," makes the separator a comma, byte 1 is the precision, then
  // keys and clicks.
  if (size < 2)
    return 0;
  SetDecimalSeparator(data[0] == ',' ? ',' : '.');
  TCalculatorEngine engine;
  engine.Preset(0, data[1], true, 0);
  CheckInvariants(engine);
  for (const uint8_t byte : std::basic_string_view<uint8_t>(data + 2, size - 2)) {
    if (byte >= kClickBase && byte - kClickBase < kCalcButtonKindCount)
      engine.ClickButton(static_cast<TCalcButtonKind>(byte - kClickBase));
    else
      engine.ProcessKey(static_cast<char>(byte));
    CheckInvariants(engine);
  }
  return 0;
}
