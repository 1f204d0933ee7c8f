// TCalculatorForm: the calculator window, built in code for one showing: a
// read-out over the keypad. Typed keys reach the keypad through the window,
// and the keypad's key and display events are relayed to the owner when the
// owner is the calculator dialog (a TCalculatorRelay).
#pragma once

#include "calculator/calc_layout.h"
#include "calculator/calculator_panel.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/panel.h"
#include "platform/classlib/windows/form.h"

class TCalculatorForm : public TForm {
public:
  // The whole window, built in code around the normal keypad.
  explicit TCalculatorForm(TComponent* AOwner);
  // The same window around the keypad of the given layout.
  TCalculatorForm(TComponent* AOwner, TCalculatorLayout layout);

  // Called from the constructor, so while it runs the window is only a
  // TCalculatorForm: a subclass's override is not the one called there, and
  // the subclass's own members are not yet made.
  virtual void BuildLayout(TCalculatorLayout layout);

  void RouteKeyPress(TObject* Sender, char& Key);
  void HandleAccept(TObject* Sender);
  void HandleCancel(TObject* Sender);
  // Pass the keypad's events on to the owner, if it is the calculator dialog.
  void ForwardCalcKey(TObject* Sender, char& Key);
  void ForwardDisplayChange(TObject* Sender);

  TPanel* FramePanel = nullptr;
  TCalculatorPanel* Keypad = nullptr;
  TPanel* ReadoutPanel = nullptr;
  TLabel* ReadoutLabel = nullptr;
};

// The window for the calculator dialog, with its help context; on a screen
// that is not 96 pixels per inch it is re-centred on the screen.
TCalculatorForm* NewCalculatorForm(TComponent* AOwner, THelpContext helpContext);
