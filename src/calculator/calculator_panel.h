// TCalculatorPanel: the calculator's keypad, a thin front over its engine.
// It owns the engine, routes typed keys to the buttons that stand for them,
// mirrors the display text on the display control and the memory on its
// indicator, and raises the engine's events as its own with itself as
// sender. The engine's state is read and written through the same-named
// fields here, which refer to the engine's one copy.
#pragma once

#include "calculator/calc_button.h"
#include "calculator/calc_layout.h"
#include "calculator/engine/calculator_engine.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/objects/events.h"

#include <cstdint>
#include <string>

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
  void ProcessKey(char Key) { engine_.ProcessKey(Key); }
  // The first child speed button standing for this key, or none.
  TCustomSpeedButton* FindKeyButton(char Key) const;

  double GetDisplayValue() const { return engine_.GetDisplayValue(); }
  void SetDisplayValue(double value) { engine_.SetDisplayValue(value); }
  void UpdateMemoryIndicator();

  const std::string& DisplayText() const { return engine_.DisplayText(); }
  TCalculatorEngine& Engine() { return engine_; }

private:
  // Declared before the fields below, which refer into it.
  TCalculatorEngine engine_;

public:
  TCalcEntryState& EntryState = engine_.EntryState;
  char& PendingOperator = engine_.PendingOperator;
  double& Operand = engine_.Operand;
  double& Memory = engine_.Memory;
  uint8_t& Precision = engine_.Precision;
  bool& BeepOnError = engine_.BeepOnError;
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
};
