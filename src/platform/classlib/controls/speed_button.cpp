/*
 * Turns a release of an FLTK button into a call of OnClick: the widget's callback finds its
 * control and calls Click, which fires the event.
 */
#include "platform/classlib/controls/speed_button.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Image.H>

namespace {

void ButtonCallback(Fl_Widget* widget, void*) {
  if (auto* button = dynamic_cast<TCustomSpeedButton*>(TControl::FromWidget(widget)))
    button->Click();
}

} // namespace

TCustomSpeedButton::TCustomSpeedButton(TComponent* AOwner)
    : TControl(AOwner, NewWidget<Fl_Button>(0, 0, 23, 22)) {
  Widget().visible_focus(0);
  // Cast to TControl* before it becomes void*, since a void* must be read back as the type it was
  // made from.
  Widget().callback(ButtonCallback, static_cast<TControl*>(this));
  Widget().when(FL_WHEN_RELEASE);
  // Capturing this is sound while glyph_ is a member that ends with the button.
  glyph_.OnChange = [this] {
    Widget().image(glyph_.Image());
    Widget().align(FL_ALIGN_CENTER | FL_ALIGN_IMAGE_BACKDROP);
    Widget().redraw();
  };
}

void TCustomSpeedButton::Click() {
  Fire(OnClick, this);
}

void PublishSpeedButton() {
  RegisterComponentClass<TCustomSpeedButton>("TSpeedButton", "TControl",
                                             {EventProp("OnClick", &TCustomSpeedButton::OnClick)});
}
