#include "platform/classlib/controls/edit.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

namespace {

class TEditWidget : public Fl_Input {
public:
  TEditWidget() : Fl_Input(0, 0, 121, 21) {}

  void draw() override {
    Fl_Input::draw();
    // A read-only box shows no text cursor, only a small caret: framed, its focus is seen.
    if (readonly() && Fl::focus() == this)
      draw_focus();
  }
};

Fl_Input& Input(const TControl& control) {
  return static_cast<Fl_Input&>(control.Widget());
}

void InputChanged(Fl_Widget* widget, void*) {
  if (auto* edit = dynamic_cast<TEdit*>(TControl::FromWidget(widget)))
    Fire(edit->OnChange, edit);
}

} // namespace

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner, NewWidget<TEditWidget>()) {
  Widget().callback(InputChanged);
  Widget().when(FL_WHEN_CHANGED);
  SetColor(clWindow);
  FontChanged();
}

std::string TEdit::Text() const {
  return std::string(Input(*this).value(), Input(*this).size());
}

void TEdit::SetText(const std::string& text) {
  if (text == Text())
    return;
  Input(*this).value(text.data(), static_cast<int>(text.size()));
  Fire(OnChange, this);
}

bool TEdit::ReadOnly() const {
  return Input(*this).readonly();
}

void TEdit::SetReadOnly(bool readOnly) {
  Input(*this).readonly(readOnly);
}

void TEdit::FontChanged() {
  TControl::FontChanged();
  Input(*this).textfont(ToFlFont(Font()));
  Input(*this).textsize(ToFlFontSize(Font()));
  Input(*this).textcolor(ToFlColor(Font().Color()));
}

void PublishEdit() {
  RegisterComponentClass<TEdit>(
      "TEdit", "TControl",
      {
          StringProp<TEdit, std::string>("Text", &TEdit::Text, &TEdit::SetText,
                                         [](TEdit& e) { return !e.Text().empty(); }),
          BoolProp<TEdit>("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly,
                          [](TEdit& e) { return e.ReadOnly(); }),
          IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
          EventProp("OnChange", &TEdit::OnChange),
      });
}
