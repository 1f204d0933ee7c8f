/*
 * Builds the calculator window in code and connects its keypad to the keyboard and to the owner.
 * Keys reach the form first, which handles the clipboard keys and passes the rest to the keypad.
 * Accept and cancel from the keypad become the modal result; its key and display events go on to
 * the owner if that is a TCalculatorRelay.
 */
#include "calculator/calculator_form.h"

#include "calculator/calculator_relay.h"
#include "platform/classlib/host/clipboard.h"
#include "platform/classlib/windows/screen.h"

#include <memory>
#include <string>

TCalculatorForm::TCalculatorForm(TComponent* AOwner) : TCalculatorForm(AOwner, clNormal) {}

TCalculatorForm::TCalculatorForm(TComponent* AOwner, TCalculatorLayout layout) : TForm(AOwner) {
  BuildLayout(layout);
}

void TCalculatorForm::BuildLayout(TCalculatorLayout layout) {
  SetBorderStyle(bsDialog);
  SetCaption("Calculator");
  SetClientHeight(159);
  SetClientWidth(242);
  ApplyCalculatorFont(Font());
  // Lets the form's OnKeyPress run before the focused control's; without it keys typed while a
  // button has the focus would bypass RouteKeyPress.
  SetKeyPreview(true);
  SetPixelsPerInch(96);
  SetPosition(poScreenCenter);
  OnKeyPress = Bind(this, &TCalculatorForm::RouteKeyPress);

  FramePanel = new TPanel(this);
  FramePanel->SetParent(this);
  FramePanel->SetAlign(alClient);
  FramePanel->SetBevelOuter(bvLowered);
  FramePanel->SetParentColor(true);

  ReadoutPanel = new TPanel(this);
  ReadoutPanel->SetParent(FramePanel);
  ReadoutPanel->SetBounds(6, 6, 230, 23);
  ReadoutPanel->SetBevelOuter(bvLowered);
  ReadoutPanel->SetColor(clWhite);
  ReadoutPanel->Font().Assign(Font());

  ReadoutLabel = new TLabel(this);
  ReadoutLabel->SetParent(ReadoutPanel);
  ReadoutLabel->SetAutoSize(false);
  ReadoutLabel->SetAlignment(taRightJustify);
  ReadoutLabel->SetBounds(5, 2, 217, 15);
  ReadoutLabel->SetCaption("0");
  ReadoutLabel->Font().Assign(Font());
  // Has to follow Assign, which would bring back the form's text colour.
  ReadoutLabel->Font().SetColor(clBlack);

  Keypad = new TCalculatorPanel(this, layout);
  Keypad->SetParent(FramePanel);
  // A keypad of the preset height of 129 leaves 30 of the 159 pixels above it, less any bevel; the
  // readout ends at 6 + 23 = 29.
  Keypad->SetAlign(alBottom);

  Keypad->OnAccept = Bind(this, &TCalculatorForm::HandleAccept);
  Keypad->OnCancel = Bind(this, &TCalculatorForm::HandleCancel);
  Keypad->OnCalcKey = Bind(this, &TCalculatorForm::ForwardCalcKey);
  Keypad->OnDisplayChange = Bind(this, &TCalculatorForm::ForwardDisplayChange);
  Keypad->DisplayControl = ReadoutLabel;
}

namespace {

constexpr char copyKey = 3;   // Ctrl+C
constexpr char pasteKey = 22; // Ctrl+V
constexpr size_t longestPaste = 64;

} // namespace

// Ctrl+C and Ctrl+V are the desktop's clipboard keys here rather than keys of
// the keypad, so the tape never records them: Ctrl+C copies the display, and
// Ctrl+V types the clipboard's printable characters one by one, as the
// keyboard would. A paste longer than any number is refused without a sound.
void TCalculatorForm::RouteKeyPress(TObject* Sender, char& Key) {
  if (Key == copyKey) {
    Clipboard()->SetAsText(ReadoutLabel->Caption());
    Key = 0;
  } else if (Key == pasteKey) {
    // Cleared before the length test, so a refused paste uses up the key as well.
    Key = 0;
    const std::string text = Clipboard()->AsText();
    // Counts bytes before filtering: 64 are typed, 65 are refused whole. Within the limit, line
    // breaks and non-ASCII bytes are skipped, so "12" with a line break types 1 and 2.
    if (text.size() > longestPaste)
      return;
    for (char c : text)
      if (c >= ' ' && c < 0x7F)
        Keypad->HandleKeyPress(Sender, c);
  } else {
    Keypad->HandleKeyPress(Sender, Key);
  }
}

void TCalculatorForm::HandleAccept(TObject*) {
  // Ends ShowModal, whose result Execute compares with mrOk.
  SetModalResult(mrOk);
}

void TCalculatorForm::HandleCancel(TObject*) {
  SetModalResult(mrCancel);
}

// Key is passed on by reference, so a change made by the relay reaches the caller. With no owner,
// or one that is not a relay, the event is dropped.
void TCalculatorForm::ForwardCalcKey(TObject*, char& Key) {
  if (auto* relay = dynamic_cast<TCalculatorRelay*>(Owner()))
    relay->DoCalcKey(Key);
}

void TCalculatorForm::ForwardDisplayChange(TObject*) {
  if (auto* relay = dynamic_cast<TCalculatorRelay*>(Owner()))
    relay->DoDisplayChange();
}

TCalculatorForm* NewCalculatorForm(TComponent* AOwner, THelpContext helpContext) {
  auto form = std::make_unique<TCalculatorForm>(AOwner);
  form->SetHelpContext(helpContext);
  // On a screen of another density the font is set again and the window centred by its actual
  // size: 1920 wide with a 250 wide form gives 960 - 125 = 835.
  if (Screen && Screen->PixelsPerInch() != 96) {
    ApplyCalculatorFont(form->Font());
    form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
    form->SetTop(Screen->Height() / 2 - form->Height() / 2);
  }
  return form.release();
}
