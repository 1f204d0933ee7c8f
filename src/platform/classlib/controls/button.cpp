/*
 * Connects an FLTK button to TButton: a release on the widget runs the callback, which finds the
 * control and calls Click. Caption, font and AutoSize changes all lead to AdjustSize, which fits
 * the bounds to the label. PublishButton registers the class and its properties for form data.
 */
#include "platform/classlib/controls/button.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

namespace {

void ButtonCallback(Fl_Widget* widget, void*) {
  if (auto* button = dynamic_cast<TButton*>(TControl::FromWidget(widget)))
    button->Click();
}

// Room around the caption of a button sized to it.
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 10;

} // namespace

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewWidget<Fl_Button>(0, 0, 75, 25)) {
  Widget().callback(ButtonCallback);
  Widget().when(FL_WHEN_RELEASE);
}

void TButton::Click() {
  // Offers the result to each ancestor from the inside out and stops at the first that takes it,
  // so a button nested in panels still reaches its form.
  if (modalResult_ != 0)
    for (TWinControl* parent = Parent(); parent; parent = parent->Parent())
      if (parent->TakeModalResult(modalResult_))
        break;
  Fire(OnClick, this);
}

void TButton::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TButton::CaptionChanged() {
  AdjustSize();
}

void TButton::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

void TButton::AdjustSize() {
  if (!autoSize_)
    return;
  // A width of 0 asks FLTK to measure without wrapping. If the converted label size is 40 by 14,
  // the button becomes 56 by 24, with its top left corner unchanged.
  int w = 0, h = 0;
  Widget().measure_label(w, h);
  SetBounds(Left(), Top(), ToDevicePixels(w) + horizontalPadding,
            ToDevicePixels(h) + verticalPadding);
}

void PublishButton() {
  RegisterComponentClass<TButton>(
      "TButton", "TControl",
      {
          IntProp<TButton, int>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult,
                                [](TButton& b) { return b.ModalResult() != 0; }),
          BoolProp<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel,
                            [](TButton& b) { return b.Cancel(); }),
          BoolProp<TButton>("Default", &TButton::Default, &TButton::SetDefault,
                            [](TButton& b) { return b.Default(); }),
          BoolProp<TButton>("AutoSize", &TButton::AutoSize, &TButton::SetAutoSize,
                            [](TButton& b) { return b.AutoSize(); }),
          IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
          EventProp("OnClick", &TButton::OnClick),
      });
}
