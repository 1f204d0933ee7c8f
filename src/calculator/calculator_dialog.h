// TCalculatorDialog: the component through which a form uses the calculator.
// Execute builds a fresh calculator window, seeds its keypad, shows it
// modally and, on OK, takes the number and the memory back. While the window
// is open the keypad's key and display-change events reach the owner through
// this component's OnCalcKey and OnDisplayChange.
#pragma once

#include "calculator/calc_layout.h"
#include "calculator/calculator_relay.h"
#include "platform/classlib/controls/common_dialog.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/windows/form.h"

#include <cstdint>
#include <string>

class TCalculatorForm;

class TCalculatorDialog : public TCommonDialog, public TCalculatorRelay {
public:
  explicit TCalculatorDialog(TComponent* AOwner);

  // True when the user closed the window with OK.
  bool Execute() override;

  // While the window is open, the number its display reads (0 showing "Error"); otherwise Value.
  double DisplayedValue() const;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  virtual void DoChange();
  void DoCalcKey(char& Key) override;
  void DoDisplayChange() override;

  // Kept with the form; every window Execute builds has the normal keypad.
  TCalculatorLayout CalculatorLayout = clNormal;
  double Value = 0;
  // Carried from one showing to the next through OK; never streamed.
  double Memory = 0;
  uint8_t Precision = 15;
  bool BeepOnError = true;
  THelpContext HelpContext = 0;
  // The window while Execute runs.
  TCalculatorForm* RunningForm = nullptr;
  TNotifyEvent OnChange;
  TKeyPressEvent OnCalcKey;
  TNotifyEvent OnDisplayChange;

private:
  void TakeBack(TCalculatorForm& form);

  std::string title_ = "Calculator";
};
