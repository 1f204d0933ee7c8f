/*
 * Fixes a key's kind and Tag: bkDigit7, kind 8, gets Tag 7.
 */
#include "calculator/calc_button.h"

TCalcButton::TCalcButton(TComponent* AOwner, TCalcButtonKind kind)
    : TCustomSpeedButton(AOwner), Kind(kind) {
  SetTag(kind >= bkDigit0 && kind <= bkClear ? kind - 1 : -1);
}
