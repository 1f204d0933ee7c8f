// The keypad built for a layout: its buttons, pictures and memory indicator.
#include "calculator/calculator_panel.h"

// Builds the panel by walking the button kinds from bkDigit0 to bkCancel and creating those the
// layout has, all wired to the one ButtonClicked handler. Only clNormal goes on to button pictures
// and the memory indicator; for any other layout this body returns without setting MemoryFrame or
// MemoryIndicator.
TCalculatorPanel::TCalculatorPanel(TComponent* AOwner, TCalculatorLayout layout)
    : TCalculatorPanel(AOwner) {
  SetColor(clBtnFace);
  SetParentColor(true);
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  const TKeypadSize size = KeypadSize(layout);
  SetBounds(Left(), Top(), size.Width, size.Height);
  ApplyCalculatorFont(Font());

  const TNotifyEvent clicked = Bind(this, &TCalculatorPanel::ButtonClicked);
  for (int k = bkDigit0; k <= bkCancel; ++k) {
    const auto kind = static_cast<TCalcButtonKind>(k);
    if (!HasButton(layout, kind))
      continue;
    TCalcButton* button = NewCalcButton(this, kind, clicked, layout);
    const bool wide =
        layout == clNormal ? kind == bkBackspace || kind == bkClear : kind == bkEquals;
    if (wide)
      button->SetWidth(44);
    if (layout == clNormal && ButtonPictureName(kind)) {
      // A kind with no picture name skips both steps and stays as NewCalcButton made it.
      button->SetCaption("");
      button->Glyph().LoadFromResourceName(ButtonPictureName(kind), "XPM");
    }
  }
  if (layout != clNormal)
    return;

  MemoryFrame = new TPanel(this);
  MemoryFrame->SetParent(this);
  MemoryFrame->SetBounds(6, 7, 34, 20);
  MemoryFrame->SetBevelInner(bvLowered);
  MemoryFrame->SetBevelOuter(bvNone);
  MemoryFrame->SetParentColor(true);
  MemoryIndicator = new TLabel(this);
  MemoryIndicator->SetParent(MemoryFrame);
  MemoryIndicator->SetBounds(3, 3, 26, 14);
  MemoryIndicator->SetAlignment(taCenter);
  MemoryIndicator->SetAutoSize(false);
  // Assign comes before SetStyle, since it would bring the panel's style back.
  MemoryIndicator->Font().Assign(Font());
  MemoryIndicator->Font().SetStyle(0);
}
