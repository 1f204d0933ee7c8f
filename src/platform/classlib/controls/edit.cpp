/*
 * Shows an FLTK input as a control and works out where each of its characters was drawn. Typing
 * reaches OnChange through the widget's callback, while SetText fires it directly. Position
 * queries measure the current text afresh with the widget's font and scroll offset, then leave the
 * search to the shared box helpers.
 */
#include "platform/classlib/controls/edit.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <string>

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

  // Inside the frame, from the widget's corner.
  TCharacterBox TextArea() const {
    // A frame two pixels thick on each side of the 121 by 21 widget would give {2, 2, 117, 17}.
    return {Fl::box_dx(box()), Fl::box_dy(box()), w() - Fl::box_dw(box()), h() - Fl::box_dh(box())};
  }

  // Each character where the last drawing put it, from the widget's corner:
  // the text starts a pixel into the text area, less the scroll offset, with a
  // control byte drawn as "^" and its letter.
  std::vector<TDrawnCharacter> Characters() const {
    const TCharacterBox area = TextArea();
    const double left = area.X + 1 - xscroll();
    const int top = area.Y - yscroll();
    // fl_height and fl_width measure with the current font, so it must be set first.
    fl_font(textfont(), textsize());
    const int height = fl_height();
    const char* text = value();
    std::string drawn;
    std::vector<TDrawnCharacter> characters;
    for (int at = 0; at < size();) {
      // An invalid byte counts as one character, so the loop moves on, and a sequence cut short by
      // the end of the text stops there.
      const int length = std::min(size() - at, fl_utf8len1(text[at]));
      // Measuring the whole text so far keeps rounding errors from adding up, and neighbours share
      // an edge. With left 3 and widths 6.4 before and 12.8 after a character, it runs from 9 to
      // 16.
      const int from = static_cast<int>(left + fl_width(drawn.data(), drawn.size()) + 0.5);
      for (int i = at; i < at + length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Flipping bit 0x40 gives the letter: 9 becomes "^I", 127 becomes "^?".
        if (byte < ' ' || byte == 127)
          drawn += {'^', static_cast<char>(byte ^ 0x40)};
        else
          drawn += static_cast<char>(byte);
      }
      const int to = static_cast<int>(left + fl_width(drawn.data(), drawn.size()) + 0.5);
      // The offset counts bytes of the value, not of the drawn text, which control bytes make
      // longer.
      characters.push_back({static_cast<size_t>(at), {from, top, to - from, height}});
      at += length;
    }
    return characters;
  }
};

const TEditWidget& EditWidget(const TControl& control) {
  return static_cast<const TEditWidget&>(control.Widget());
}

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
  // A virtual call from the base constructor would not reach this class's override, so the font is
  // applied here.
  FontChanged();
}

std::string TEdit::Text() const {
  return std::string(Input(*this).value(), Input(*this).size());
}

void TEdit::SetText(const std::string& text) {
  // Setting the same text again fires nothing, so an OnChange handler may do so without recursing.
  if (text == Text())
    return;
  // The explicit length keeps zero bytes in the text, as Text does when reading. FLTK's value()
  // runs no callback, hence the Fire below.
  Input(*this).value(text.data(), static_cast<int>(text.size()));
  Fire(OnChange, this);
}

bool TEdit::ReadOnly() const {
  return Input(*this).readonly();
}

void TEdit::SetReadOnly(bool readOnly) {
  Input(*this).readonly(readOnly);
}

std::optional<TCharacterBox> TEdit::RangeBox(size_t from, size_t to) const {
  return DrawnRangeBox(EditWidget(*this).Characters(), EditWidget(*this).TextArea(), from, to);
}

std::optional<size_t> TEdit::CharacterAt(int x, int y) const {
  return DrawnCharacterAt(EditWidget(*this).Characters(), EditWidget(*this).TextArea(), x, y);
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
