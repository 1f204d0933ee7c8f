// TCalculatorPanel: the calculator's keypad and arithmetic engine. It turns
// key characters and button clicks into state changes, renders the value on
// its display through FormatDisplayNumber, and reports every step through
// events. Four functions with immediate execution: no precedence, strictly
// left to right. It knows nothing of windows: the calculator window places its
// buttons and gives it the display control.
#pragma once

#include "calculator/calc_button.h"
#include "calculator/calc_layout.h"
#include "platform/classlib/events.h"
#include "platform/classlib/label.h"
#include "platform/classlib/panel.h"

#include <cstdint>
#include <string>

enum TCalcEntryState : uint8_t { esNewEntry, esEntering, esError };

class TCalculatorPanel : public TPanel {
public:
  // A keypad without buttons; every key reaches ProcessKey as typed.
  explicit TCalculatorPanel(TComponent* AOwner);
  // CreateWithLayout: the keypad with the layout's buttons (and, in the normal
  // layout, the memory indicator), sized for the layout.
  TCalculatorPanel(TComponent* AOwner, TCalculatorLayout layout);

  // The window forwards every typed character here; the key is read, never changed.
  void HandleKeyPress(TObject* Sender, char& Key);
  // The click handler of every calculator button.
  void ButtonClicked(TObject* Sender);
  void ProcessKey(char Key);
  // The first child speed button standing for this key, or none.
  TCustomSpeedButton* FindKeyButton(char Key) const;

  // The number on the display; 0 in the error state. The engine's own
  // renderings of infinities and NaN read back as those values; any other
  // text that is not a number raises EConvertError.
  double GetDisplayValue() const;
  void SetDisplayValue(double value);
  void UpdateMemoryIndicator();

  const std::string& DisplayText() const { return displayText_; }

  TCalcEntryState EntryState = esNewEntry;
  // The last operator key accepted, code 0 before the first.
  char PendingOperator = 0;
  double Operand = 0;
  double Memory = 0;
  uint8_t Precision = 15;
  bool BeepOnError = true;
  TPanel* MemoryFrame = nullptr;
  TLabel* MemoryIndicator = nullptr;
  TNotifyEvent OnError;
  TNotifyEvent OnAccept;
  TNotifyEvent OnCancel;
  TNotifyEvent OnResult;
  TNotifyEvent OnDisplayTextChange;
  // Fired with each key before it is processed; a handler may replace the key.
  TKeyPressEvent OnCalcKey;
  // Fired when a computed value changes the display text.
  TNotifyEvent OnDisplayChange;
  // The control whose caption mirrors the display text; not owned.
  TControl* DisplayControl = nullptr;

protected:
  virtual void DisplayTextChanged();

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
  // Ctrl+C and Ctrl+V reach the keypad and do nothing.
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
