/*
 * Joins the engine to the keypad's controls: the constructor turns the engine's callbacks into
 * panel events or caption updates. A typed key that has a button becomes a click on it, so typing
 * and clicking share the path through ClickButton. Other keys go straight to the engine.
 */
#include "calculator/calculator_panel.h"

TCalculatorPanel::TCalculatorPanel(TComponent* AOwner) : TPanel(AOwner) {
  engine_.OnCalcKey = [this](char& key) { Fire(OnCalcKey, this, key); };
  engine_.OnDisplayTextChange = [this] { DisplayTextChanged(); };
  engine_.OnDisplayChange = [this] { Fire(OnDisplayChange, this); };
  engine_.OnMemoryChange = [this] { UpdateMemoryIndicator(); };
  engine_.OnError = [this] { Fire(OnError, this); };
  engine_.OnAccept = [this] { Fire(OnAccept, this); };
  engine_.OnCancel = [this] { Fire(OnCancel, this); };
  engine_.OnResult = [this] { Fire(OnResult, this); };
}

void TCalculatorPanel::HandleKeyPress(TObject*, char& Key) {
  if (TCustomSpeedButton* button = FindKeyButton(Key))
    button->Click();
  else
    engine_.ProcessKey(Key);
}

void TCalculatorPanel::ButtonClicked(TObject* Sender) {
  if (auto* button = dynamic_cast<TCalcButton*>(Sender))
    engine_.ClickButton(button->Kind);
}

TCustomSpeedButton* TCalculatorPanel::FindKeyButton(char Key) const {
  const int tag = KeyButtonTag(Key);
  // Without this exit, a button whose Tag is -1 would match a key that has none.
  if (tag < 0)
    return nullptr;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TCustomSpeedButton*>(Controls(i));
    if (button && button->Tag() == tag)
      return button;
  }
  return nullptr;
}

void TCalculatorPanel::UpdateMemoryIndicator() {
  if (MemoryIndicator)
    MemoryIndicator->SetCaption(engine_.Memory != 0 ? "M" : "");
}

void TCalculatorPanel::DisplayTextChanged() {
  if (DisplayControl)
    DisplayControl->SetCaption(engine_.DisplayText());
  // Raised after the caption is set, so handlers find the display control already up to date.
  Fire(OnDisplayTextChange, this);
}
