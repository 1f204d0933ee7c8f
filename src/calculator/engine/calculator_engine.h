// TCalculatorEngine: the calculator's arithmetic, number entry, memory and
// error state, driven by key characters and button kinds. Four functions with
// immediate execution: no precedence, strictly left to right. It holds no
// widget and knows no window: it reports every step through plain callbacks,
// and the keypad panel puts that on the screen.
#pragma once

#include "calculator/engine/calc_button_kind.h"

#include <cstdint>
#include <functional>
#include <string>

enum TCalcEntryState : uint8_t { esNewEntry, esEntering, esError };

using TEngineEvent = std::function<void()>;
using TEngineKeyEvent = std::function<void(char& Key)>;

class TCalculatorEngine {
public:
  // One key character; OnCalcKey sees it first and may replace it.
  void ProcessKey(char Key);
  // What a button of this kind does when clicked: the key kinds send their
  // key through ProcessKey, memory, OK and Cancel act without one.
  void ClickButton(TCalcButtonKind kind);
  // What the calculator dialog does before it shows its window: memory,
  // at least 2 digits, the error signal, then a value other than 0 as a
  // fresh result.
  void Preset(double memory, uint8_t precision, bool beepOnError, double value);

  // The number on the display; 0 in the error state. The engine's own
  // renderings of infinities and NaN read back as those values; any other
  // text that is not a number raises EConvertError.
  double GetDisplayValue() const;
  // Shows the value's rendering; OnDisplayChange fires when the text changed.
  void SetDisplayValue(double value);
  const std::string& DisplayText() const { return displayText_; }

  TCalcEntryState EntryState = esNewEntry;
  // The last operator key accepted, code 0 before the first.
  char PendingOperator = 0;
  double Operand = 0;
  double Memory = 0;
  uint8_t Precision = 15;
  bool BeepOnError = true;

  TEngineEvent OnError;
  TEngineEvent OnAccept;
  TEngineEvent OnCancel;
  TEngineEvent OnResult;
  TEngineEvent OnDisplayTextChange;
  // Fired with each key before it is processed; a handler may replace the key.
  TEngineKeyEvent OnCalcKey;
  // Fired when a computed value changes the display text.
  TEngineEvent OnDisplayChange;
  // Fired after a button or the preset gave Memory a value, for its indicator.
  TEngineEvent OnMemoryChange;

private:
  void SetDisplayText(const std::string& text);
  int EntryPrecision() const;
  void StartEntry();
  void EnterErrorState();
  void SignalError();
  void ClearCalculation();
  // Reads the display for a computation. A display that holds no finite
  // number (an overflow, or an exponent cut back by backspace) cannot be
  // computed with: the engine enters the error state and the read fails.
  bool ReadDisplayValue(double& value);
  // Outside the error state: ends the entry and reads the display. False when
  // in the error state or when the display held no number to read.
  bool TakeDisplayAsNewEntry(double& value);

  // Key actions, dispatched through KeyTable; each receives the key.
  void DecimalPoint();
  void Digit(char key);
  void Backspace(char key);
  void Operator(char key);
  void SquareRoot(char key);
  void Reciprocal(char key);
  void ChangeSign(char key);
  void Clear(char key);
  // Ctrl+C and Ctrl+V reach the engine and do nothing.
  void CopyKey(char) {}
  void PasteKey(char) {}
  void ApplyPendingOperation(char key, double rightOperand);

  // Button commands that bypass ProcessKey, dispatched through CommandTable.
  void MemoryAdd();
  void MemoryStore();
  void MemoryRecall();
  void MemoryClear();
  void Accept();
  void Cancel();

  struct KeyTable;
  struct CommandTable;

  std::string displayText_ = "0";
};

// The Tag of the button that stands for a typed key: "," and the decimal
// separator as ".", Enter as "=", Escape as "C", letters upper-cased; -1 when
// no button kind stands for it.
int KeyButtonTag(char key);
