// TCalcButton: a calculator key. Its Tag is the position of its key character
// in KeyButtonChars (kind - 1) for the 22 key kinds and -1 for the others, so
// the keypad finds the button for a typed key by Tag.
#pragma once

#include "calculator/engine/calc_button_kind.h"
#include "platform/classlib/controls/speed_button.h"

class TCalcButton : public TCustomSpeedButton {
public:
  // CreateForKind: a button of this kind, owned by owner.
  TCalcButton(TComponent* AOwner, TCalcButtonKind kind);

  TCalcButtonKind Kind;
};
