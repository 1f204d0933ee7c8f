/*
 * Turns key characters and button kinds into number entry, arithmetic and memory. Keys pass
 * through ProcessKey and KeyTable, while the memory, OK and Cancel buttons go through
 * CommandTable. The display text is the only store of the current number: each computation parses
 * it and writes back a rendering, so digits not shown are lost. EntryState decides whether the
 * next digit replaces or extends that text, and esError blocks work until a clear.
 */
#include "calculator/engine/calculator_engine.h"

#include "calculator/engine/number_format.h"
#include "platform/classlib/objects/exceptions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

const char* const kErrorText = "Error";

bool IsDecimalKey(char key) {
  return key == ',' || key == '.' || key == DecimalSeparator();
}

bool Contains(const std::string& text, char c) {
  return text.find(c) != std::string::npos;
}

void Fire(const TEngineEvent& event) {
  if (event)
    event();
}

struct KeyAction {
  std::string_view keys;
  void (TCalculatorEngine::*action)(char);
};

} // namespace

// What each key character does once it has passed OnCalcKey; any other key,
// lower-case letters and codes 0 to 2 included, does nothing.
struct TCalculatorEngine::KeyTable {
  // The Escape literal is split from "C" because a hex escape would otherwise take the C as
  // another hex digit.
  static constexpr KeyAction entries[] = {
      {"\x03", &TCalculatorEngine::CopyKey},
      {"\x16", &TCalculatorEngine::PasteKey},
      {"\b", &TCalculatorEngine::Backspace},
      {"\r%*+-/=", &TCalculatorEngine::Operator},
      {"\x1b"
       "C",
       &TCalculatorEngine::Clear},
      {"0123456789", &TCalculatorEngine::Digit},
      {"Q", &TCalculatorEngine::SquareRoot},
      {"R", &TCalculatorEngine::Reciprocal},
      {"_", &TCalculatorEngine::ChangeSign},
  };
};

// The buttons that act without a key character.
struct TCalculatorEngine::CommandTable {
  struct Entry {
    TCalcButtonKind kind;
    void (TCalculatorEngine::*command)();
  };
  static constexpr Entry entries[] = {
      {bkMemoryAdd, &TCalculatorEngine::MemoryAdd},
      {bkMemoryStore, &TCalculatorEngine::MemoryStore},
      {bkMemoryRecall, &TCalculatorEngine::MemoryRecall},
      {bkMemoryClear, &TCalculatorEngine::MemoryClear},
      {bkOk, &TCalculatorEngine::Accept},
      {bkCancel, &TCalculatorEngine::Cancel},
  };
};

void TCalculatorEngine::ClickButton(TCalcButtonKind kind) {
  if (kind >= bkDigit0 && kind <= bkClear) {
    // Kinds start one past the table's index: bkDigit7 is 8 and reads index 7, '7'. The decimal
    // button sends the regional separator instead of the table's '.'.
    ProcessKey(kind == bkDecimal ? DecimalSeparator() : KeyButtonChars[kind - 1]);
    return;
  }
  for (const auto& entry : CommandTable::entries)
    if (entry.kind == kind)
      (this->*entry.command)();
}

void TCalculatorEngine::Preset(double memory, uint8_t precision, bool beepOnError, double value) {
  Memory = memory;
  Fire(OnMemoryChange);
  Precision = std::max<uint8_t>(precision, 2);
  BeepOnError = beepOnError;
  if (value != 0) {
    SetDisplayValue(value);
    EntryState = esNewEntry;
    // With '=' pending, the next operator does no arithmetic on the preset value but takes it as
    // its left operand.
    PendingOperator = '=';
  }
}

void TCalculatorEngine::ProcessKey(char Key) {
  // Done before OnCalcKey, so in the error state a handler sees code 0 for any key but 'C', yet
  // can still put a key in its place.
  if (EntryState == esError && Key != 'C')
    Key = 0;
  if (OnCalcKey)
    OnCalcKey(Key);
  if (IsDecimalKey(Key)) {
    DecimalPoint();
    return;
  }
  if (Key == 0)
    return;
  for (const KeyAction& entry : KeyTable::entries)
    if (entry.keys.find(Key) != std::string_view::npos) {
      (this->*entry.action)(Key);
      return;
    }
}

double TCalculatorEngine::GetDisplayValue() const {
  if (EntryState == esError)
    return 0;
  // Tested before parsing, which would throw on these texts.
  if (const std::optional<double> nonFinite = NonFiniteValue(displayText_))
    return *nonFinite;
  return ParseDisplayNumber(displayText_);
}

void TCalculatorEngine::SetDisplayValue(double value) {
  // Comparing renderings means a value that differs only in digits not shown raises no event. At
  // Precision 2, 1/3 shows as 0.3, and multiplying that by 3 gives 0.9.
  const std::string text = FormatDisplayNumber(value, EntryPrecision());
  if (text == displayText_)
    return;
  SetDisplayText(text);
  Fire(OnDisplayChange);
}

void TCalculatorEngine::SetDisplayText(const std::string& text) {
  if (text == displayText_)
    return;
  displayText_ = text;
  Fire(OnDisplayTextChange);
}

int TCalculatorEngine::EntryPrecision() const {
  return std::max<int>(2, Precision);
}

void TCalculatorEngine::StartEntry() {
  if (EntryState != esNewEntry)
    return;
  EntryState = esEntering;
  SetDisplayText("0");
}

void TCalculatorEngine::EnterErrorState() {
  // Set before the text, so a display handler that calls GetDisplayValue gets 0 instead of a parse
  // of "Error".
  EntryState = esError;
  SetDisplayText(kErrorText);
  SignalError();
  Fire(OnError);
}

// Silent whatever BeepOnError holds: the display's "Error" is the signal. The
// setting is still kept and handed on because the dialog streams it and its
// callers set it, and a form saved with it must read back the same.
void TCalculatorEngine::SignalError() {}

void TCalculatorEngine::ClearCalculation() {
  // Leaves the error state too. Operand keeps its old value, which '=' as the pending operator
  // never uses; Memory is untouched.
  EntryState = esNewEntry;
  SetDisplayValue(0);
  PendingOperator = '=';
}

bool TCalculatorEngine::ReadDisplayValue(double& value) {
  value = 0;
  // Succeeding with 0 lets Operator read its operand after a division by zero without raising the
  // error twice.
  if (EntryState == esError)
    return true;
  try {
    value = GetDisplayValue();
  } catch (const EConvertError&) {
    // Text such as "1E", left by a backspace, joins infinities and NaN in the check below.
    value = NAN;
  }
  if (std::isfinite(value))
    return true;
  value = 0;
  EnterErrorState();
  return false;
}

void TCalculatorEngine::DecimalPoint() {
  StartEntry();
  const char separator = DecimalSeparator();
  if (!Contains(displayText_, separator))
    SetDisplayText(displayText_ + separator);
}

void TCalculatorEngine::Digit(char key) {
  StartEntry();
  // A lone zero is replaced, so 0 then 5 gives "5" and not "05".
  if (displayText_ == "0")
    SetDisplayText("");
  // An exponent rendering, an infinity or NaN cannot be extended digit by digit.
  if (Contains(displayText_, 'E') || NonFiniteValue(displayText_))
    return;
  // Counts characters, not digits: the separator uses up a place, a minus sign does not. At
  // Precision 2, "1." is already full.
  const size_t limit = EntryPrecision() + (Contains(displayText_, '-') ? 1 : 0);
  if (displayText_.size() < limit)
    SetDisplayText(displayText_ + key);
  else
    SignalError();
}

void TCalculatorEngine::Backspace(char) {
  // After a result this resets the text to "0", so backspace wipes a result whole instead of
  // trimming it.
  StartEntry();
  const size_t length = displayText_.size();
  if (length == 1 || (length == 2 && displayText_[0] == '-'))
    SetDisplayText("0");
  else
    SetDisplayText(displayText_.substr(0, length - 1));
}

void TCalculatorEngine::Operator(char key) {
  if (EntryState == esEntering) {
    // Set before the read, which may enter the error state that a later assignment would
    // overwrite. It also makes a second operator in a row merely replace the pending one.
    EntryState = esNewEntry;
    double r;
    if (ReadDisplayValue(r))
      ApplyPendingOperation(key, r);
  }
  // The new operator is stored only after the old one has run: in 2 + 3 * 4 =, '*' first shows 5,
  // then '=' shows 20.
  PendingOperator = key;
  double operand;
  // Reads the result back as displayed. An overflow shown as "+Inf" becomes the error state here,
  // with 0 as the operand.
  ReadDisplayValue(operand);
  Operand = operand;
  if (key == '=' || key == '%' || key == '\r')
    Fire(OnResult);
}

void TCalculatorEngine::ApplyPendingOperation(char key, double r) {
  // Percent is relative to the left operand for sums: 200 + 10 % adds 20 and gives 220. For
  // products it is a plain fraction: 200 * 10 % gives 20.
  if (key == '%') {
    if (PendingOperator == '+' || PendingOperator == '-')
      r = Operand * r / 100;
    else if (PendingOperator == '*' || PendingOperator == '/')
      r = r / 100;
  }
  switch (PendingOperator) {
  case '+':
    SetDisplayValue(Operand + r);
    break;
  case '-':
    SetDisplayValue(Operand - r);
    break;
  case '*':
    SetDisplayValue(Operand * r);
    break;
  case '/':
    if (r == 0)
      EnterErrorState();
    else
      SetDisplayValue(Operand / r);
    break;
  default:
    break; // "=", "%", Enter or nothing pending: no arithmetic
  }
}

bool TCalculatorEngine::TakeDisplayAsNewEntry(double& value) {
  if (EntryState == esError)
    return false;
  // Must precede the read, so that a failed read's esError stays in force.
  EntryState = esNewEntry;
  return ReadDisplayValue(value);
}

void TCalculatorEngine::SquareRoot(char) {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  if (v < 0)
    EnterErrorState();
  else
    SetDisplayValue(std::sqrt(v));
}

void TCalculatorEngine::Reciprocal(char) {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  if (v == 0)
    EnterErrorState();
  else
    SetDisplayValue(1 / v);
}

void TCalculatorEngine::ChangeSign(char) {
  double v;
  // EntryState is left alone, so an entry can go on: 5, sign, 2 gives "-52".
  if (ReadDisplayValue(v))
    SetDisplayValue(-v);
}

void TCalculatorEngine::Clear(char) {
  ClearCalculation();
}

void TCalculatorEngine::MemoryAdd() {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  Memory += v;
  Fire(OnMemoryChange);
}

void TCalculatorEngine::MemoryStore() {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  Memory = v;
  Fire(OnMemoryChange);
}

void TCalculatorEngine::MemoryRecall() {
  if (EntryState == esError)
    return;
  EntryState = esNewEntry;
  // Moves the state on to esEntering, so the next operator treats the recalled number as typed: 5
  // +, recall of 3, = gives 8.
  StartEntry();
  SetDisplayValue(Memory);
}

void TCalculatorEngine::MemoryClear() {
  Memory = 0;
  Fire(OnMemoryChange);
}

void TCalculatorEngine::Accept() {
  if (EntryState == esError) {
    SignalError();
    return;
  }
  double v;
  if (!ReadDisplayValue(v))
    return; // nothing to accept: the window stays open showing "Error"
  // Tidies a typed "5." to "5" before OnAccept. A pending operation is not carried out: 2 + 3 then
  // OK accepts 3.
  SetDisplayValue(v);
  Fire(OnAccept);
}

void TCalculatorEngine::Cancel() {
  Fire(OnCancel);
}

int KeyButtonTag(char key) {
  if (IsDecimalKey(key))
    key = '.';
  else if (key == '\r')
    key = '=';
  else if (key == '\x1b')
    key = 'C';
  // Lets a typed 'q' find the square root button at tag 16, though KeyTable itself takes only 'Q'.
  if (key >= 'a' && key <= 'z')
    key = static_cast<char>(key - 'a' + 'A');
  const size_t tag = std::string_view(KeyButtonChars).find(key);
  return tag == std::string_view::npos ? -1 : static_cast<int>(tag);
}
