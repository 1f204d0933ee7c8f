/*
 * Runs the calculator window for the length of one Execute call. The keypad is seeded before the
 * modal loop and read after it, while the window still exists; closing without OK leaves Value and
 * Memory as they were.
 */
#include "calculator/calculator_dialog.h"

#include "calculator/calculator_form.h"

TCalculatorDialog::TCalculatorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TCalculatorDialog::Execute() {
  // This dialog is the owner, which is where the form looks for its relay.
  RunningForm = NewCalculatorForm(this, HelpContext);
  // The window goes however the showing ends, an exception included.
  struct CleanUp {
    TCalculatorDialog& dialog;
    ~CleanUp() {
      delete dialog.RunningForm;
      dialog.RunningForm = nullptr;
    }
  } cleanUp{*this};

  TCalculatorForm& form = *RunningForm;
  form.SetCaption(title_);
  form.Keypad->Engine().Preset(Memory, Precision, BeepOnError, Value);
  const bool ok = form.ShowModal() == mrOk;
  if (ok)
    TakeBack(form);
  return ok;
}

// Memory is taken even if the number is unchanged. Value is set before OnChange fires, so a
// handler reads the new number.
void TCalculatorDialog::TakeBack(TCalculatorForm& form) {
  Memory = form.Keypad->Memory;
  const double shown = form.Keypad->GetDisplayValue();
  if (shown != Value) {
    Value = shown;
    DoChange();
  }
}

double TCalculatorDialog::DisplayedValue() const {
  return RunningForm ? RunningForm->Keypad->GetDisplayValue() : Value;
}

void TCalculatorDialog::DoChange() {
  Fire(OnChange, this);
}

void TCalculatorDialog::DoCalcKey(char& Key) {
  Fire(OnCalcKey, this, Key);
}

void TCalculatorDialog::DoDisplayChange() {
  Fire(OnDisplayChange, this);
}
