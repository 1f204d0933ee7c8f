// The two keypads: where each button sits, how big it is, what it shows.
#pragma once

#include "calculator/calc_button.h"
#include "platform/classlib/objects/events.h"

#include <cstdint>

enum TCalculatorLayout : uint8_t { clNormal, clSimple };

class TPanel;
class TFont;

struct TKeypadSize {
  int Width;
  int Height;
};

// The keypad's preset size in a layout.
TKeypadSize KeypadSize(TCalculatorLayout layout);
// Whether a kind has a button in the layout.
bool HasButton(TCalculatorLayout layout, TCalcButtonKind kind);
// The picture resource ("XPM") of a kind in the normal layout, or null.
const char* ButtonPictureName(TCalcButtonKind kind);

// The calculator look: window text colour, "MS Sans Serif", 8 points, bold.
void ApplyCalculatorFont(TFont& font);

// Makes a button of that kind on the keypad, placed and captioned for the
// layout, its click going to onClick. Nothing is left behind if it fails.
TCalcButton* NewCalcButton(TPanel* parent, TCalcButtonKind kind, const TNotifyEvent& onClick,
                           TCalculatorLayout layout);
