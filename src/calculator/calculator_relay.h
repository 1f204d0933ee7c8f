// TCalculatorRelay: what the calculator window asks of its owner to pass on
// its keypad's key and display-change events. TCalculatorDialog alone
// implements it; the window knows only this, so the window and the dialog
// that builds it do not depend on each other.
#pragma once

class TCalculatorRelay {
public:
  // Raised with the keypad's own copy of the key, before the keypad acts on it.
  virtual void DoCalcKey(char& Key) = 0;
  // Raised when a computed number changed the keypad's display.
  virtual void DoDisplayChange() = 0;

protected:
  ~TCalculatorRelay() = default;
};
