#include "calculator/calculator_panel.h"

#include "calculator/number_format.h"
#include "platform/classlib/exceptions.h"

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

struct KeyAction {
  std::string_view keys;
  void (TCalculatorPanel::*action)(char);
};

} // namespace

// What each key character does once it has passed OnCalcKey; any other key,
// lower-case letters and codes 0 to 2 included, does nothing.
struct TCalculatorPanel::KeyTable {
  static constexpr KeyAction entries[] = {
      {"\x03", &TCalculatorPanel::CopyKey},
      {"\x16", &TCalculatorPanel::PasteKey},
      {"\b", &TCalculatorPanel::Backspace},
      {"\r%*+-/=", &TCalculatorPanel::Operator},
      {"\x1b"
       "C",
       &TCalculatorPanel::Clear},
      {"0123456789", &TCalculatorPanel::Digit},
      {"Q", &TCalculatorPanel::SquareRoot},
      {"R", &TCalculatorPanel::Reciprocal},
      {"_", &TCalculatorPanel::ChangeSign},
  };
};

// The buttons that act without a key character.
struct TCalculatorPanel::CommandTable {
  struct Entry {
    TCalcButtonKind kind;
    void (TCalculatorPanel::*command)();
  };
  static constexpr Entry entries[] = {
      {bkMemoryAdd, &TCalculatorPanel::MemoryAdd},
      {bkMemoryStore, &TCalculatorPanel::MemoryStore},
      {bkMemoryRecall, &TCalculatorPanel::MemoryRecall},
      {bkMemoryClear, &TCalculatorPanel::MemoryClear},
      {bkOk, &TCalculatorPanel::Accept},
      {bkCancel, &TCalculatorPanel::Cancel},
  };
};

TCalculatorPanel::TCalculatorPanel(TComponent* AOwner) : TPanel(AOwner) {}

void TCalculatorPanel::HandleKeyPress(TObject*, char& Key) {
  if (TCustomSpeedButton* button = FindKeyButton(Key))
    button->Click();
  else
    ProcessKey(Key);
}

void TCalculatorPanel::ButtonClicked(TObject* Sender) {
  auto* button = dynamic_cast<TCalcButton*>(Sender);
  if (!button)
    return;
  const TCalcButtonKind kind = button->Kind;
  if (kind >= bkDigit0 && kind <= bkClear) {
    ProcessKey(kind == bkDecimal ? DecimalSeparator() : KeyButtonChars[kind - 1]);
    return;
  }
  for (const auto& entry : CommandTable::entries)
    if (entry.kind == kind)
      (this->*entry.command)();
}

void TCalculatorPanel::ProcessKey(char Key) {
  if (EntryState == esError && Key != 'C')
    Key = 0;
  Fire(OnCalcKey, this, Key);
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

TCustomSpeedButton* TCalculatorPanel::FindKeyButton(char Key) const {
  char key = Key;
  if (IsDecimalKey(key))
    key = '.';
  else if (key == '\r')
    key = '=';
  else if (key == '\x1b')
    key = 'C';
  if (key >= 'a' && key <= 'z')
    key = static_cast<char>(key - 'a' + 'A');
  const size_t tag = std::string_view(KeyButtonChars).find(key);
  if (tag == std::string_view::npos)
    return nullptr;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TCustomSpeedButton*>(Controls(i));
    if (button && button->Tag() == static_cast<int32_t>(tag))
      return button;
  }
  return nullptr;
}

double TCalculatorPanel::GetDisplayValue() const {
  if (EntryState == esError)
    return 0;
  if (const std::optional<double> nonFinite = NonFiniteValue(displayText_))
    return *nonFinite;
  return ParseDisplayNumber(displayText_);
}

void TCalculatorPanel::SetDisplayValue(double value) {
  const std::string text = FormatDisplayNumber(value, EntryPrecision());
  if (text == displayText_)
    return;
  SetDisplayText(text);
  Fire(OnDisplayChange, this);
}

void TCalculatorPanel::UpdateMemoryIndicator() {
  if (MemoryIndicator)
    MemoryIndicator->SetCaption(Memory != 0 ? "M" : "");
}

void TCalculatorPanel::DisplayTextChanged() {
  if (DisplayControl)
    DisplayControl->SetCaption(displayText_);
  Fire(OnDisplayTextChange, this);
}

void TCalculatorPanel::SetDisplayText(const std::string& text) {
  if (text == displayText_)
    return;
  displayText_ = text;
  DisplayTextChanged();
}

int TCalculatorPanel::EntryPrecision() const {
  return std::max<int>(2, Precision);
}

void TCalculatorPanel::StartEntry() {
  if (EntryState != esNewEntry)
    return;
  EntryState = esEntering;
  SetDisplayText("0");
}

void TCalculatorPanel::EnterErrorState() {
  EntryState = esError;
  SetDisplayText(kErrorText);
  SignalError();
  Fire(OnError, this);
}

// The keypad's error signal is silent, whatever BeepOnError holds.
void TCalculatorPanel::SignalError() {}

void TCalculatorPanel::ClearCalculation() {
  EntryState = esNewEntry;
  SetDisplayValue(0);
  PendingOperator = '=';
}

bool TCalculatorPanel::ReadDisplayValue(double& value) {
  value = 0;
  if (EntryState == esError)
    return true;
  try {
    value = GetDisplayValue();
  } catch (const EConvertError&) {
    value = NAN;
  }
  if (std::isfinite(value))
    return true;
  value = 0;
  EnterErrorState();
  return false;
}

void TCalculatorPanel::DecimalPoint() {
  StartEntry();
  const char separator = DecimalSeparator();
  if (!Contains(displayText_, separator))
    SetDisplayText(displayText_ + separator);
}

void TCalculatorPanel::Digit(char key) {
  StartEntry();
  if (displayText_ == "0")
    SetDisplayText("");
  // An exponent rendering, an infinity or NaN cannot be extended digit by digit.
  if (Contains(displayText_, 'E') || NonFiniteValue(displayText_))
    return;
  const size_t limit = EntryPrecision() + (Contains(displayText_, '-') ? 1 : 0);
  if (displayText_.size() < limit)
    SetDisplayText(displayText_ + key);
  else
    SignalError();
}

void TCalculatorPanel::Backspace(char) {
  StartEntry();
  const size_t length = displayText_.size();
  if (length == 1 || (length == 2 && displayText_[0] == '-'))
    SetDisplayText("0");
  else
    SetDisplayText(displayText_.substr(0, length - 1));
}

void TCalculatorPanel::Operator(char key) {
  if (EntryState == esEntering) {
    EntryState = esNewEntry;
    double r;
    if (ReadDisplayValue(r))
      ApplyPendingOperation(key, r);
  }
  PendingOperator = key;
  double operand;
  ReadDisplayValue(operand);
  Operand = operand;
  if (key == '=' || key == '%' || key == '\r')
    Fire(OnResult, this);
}

void TCalculatorPanel::ApplyPendingOperation(char key, double r) {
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

bool TCalculatorPanel::TakeDisplayAsNewEntry(double& value) {
  if (EntryState == esError)
    return false;
  EntryState = esNewEntry;
  return ReadDisplayValue(value);
}

void TCalculatorPanel::SquareRoot(char) {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  if (v < 0)
    EnterErrorState();
  else
    SetDisplayValue(std::sqrt(v));
}

void TCalculatorPanel::Reciprocal(char) {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  if (v == 0)
    EnterErrorState();
  else
    SetDisplayValue(1 / v);
}

void TCalculatorPanel::ChangeSign(char) {
  double v;
  if (ReadDisplayValue(v))
    SetDisplayValue(-v);
}

void TCalculatorPanel::Clear(char) {
  ClearCalculation();
}

void TCalculatorPanel::MemoryAdd() {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  Memory += v;
  UpdateMemoryIndicator();
}

void TCalculatorPanel::MemoryStore() {
  double v;
  if (!TakeDisplayAsNewEntry(v))
    return;
  Memory = v;
  UpdateMemoryIndicator();
}

void TCalculatorPanel::MemoryRecall() {
  if (EntryState == esError)
    return;
  EntryState = esNewEntry;
  StartEntry();
  SetDisplayValue(Memory);
}

void TCalculatorPanel::MemoryClear() {
  Memory = 0;
  UpdateMemoryIndicator();
}

void TCalculatorPanel::Accept() {
  if (EntryState == esError) {
    SignalError();
    return;
  }
  double v;
  if (!ReadDisplayValue(v))
    return; // nothing to accept: the window stays open showing "Error"
  SetDisplayValue(v);
  Fire(OnAccept, this);
}

void TCalculatorPanel::Cancel() {
  Fire(OnCancel, this);
}
