#include "platform/classlib/controls/list_box.h"

#include "platform/classlib/controls/image.h"
#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>

#include <array>
#include <cctype>

namespace {

class TListWidget : public Fl_Hold_Browser {
public:
  TListWidget() : Fl_Hold_Browser(0, 0, 121, 97) {
    // Entries are plain text: no "@" formatting, no columns.
    format_char(0);
    column_char(0);
  }

  int handle(int event) override {
    const int used = Fl_Hold_Browser::handle(event);
    auto* list = dynamic_cast<TListBox*>(TControl::FromWidget(this));
    if (!list)
      return used;
    if (event == FL_RELEASE && Fl::event_inside(this) && list->ItemIndex() >= 0) {
      const bool twice = Fl::event_clicks() > 0;
      Fire(list->OnClick, list);
      if (twice)
        Fire(list->OnDblClick, list);
      return 1;
    }
    // Enter is the list's own key (its key-up acts on the selection); left
    // unused, FLTK would pass the focus on to the next control.
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter))
      return 1;
    if (event == FL_KEYUP) {
      uint16_t key = EventKeyCode();
      if (key != 0 && list->OnKeyUp) {
        Fire(list->OnKeyUp, list, key, EventShiftState());
        return 1;
      }
    }
    return used;
  }
};

Fl_Hold_Browser& Browser(const TControl& control) {
  return static_cast<Fl_Hold_Browser&>(control.Widget());
}

struct KeyCode {
  int key;
  uint16_t code;
};

constexpr std::array<KeyCode, 12> keyCodes{{
    {FL_BackSpace, 8},
    {FL_Tab, 9},
    {FL_Enter, 13},
    {FL_KP_Enter, 13},
    {FL_Escape, 27},
    {FL_Page_Up, 33},
    {FL_Page_Down, 34},
    {FL_End, 35},
    {FL_Home, 36},
    {FL_Left, 37},
    {FL_Up, 38},
    {FL_Right, 39},
}};

} // namespace

uint16_t EventKeyCode() {
  const int key = Fl::event_key();
  for (const KeyCode& k : keyCodes)
    if (k.key == key)
      return k.code;
  if (key == FL_Down)
    return 40;
  if (key == FL_Delete)
    return 46;
  if (key == ' ' || std::isdigit(key))
    return static_cast<uint16_t>(key);
  if (key >= 'a' && key <= 'z')
    return static_cast<uint16_t>(std::toupper(key));
  return 0;
}

void TListBoxStrings::Inserted(int index) {
  Browser(listBox_).insert(index + 1, Strings(index).c_str());
}

void TListBoxStrings::Deleted(int index) {
  Browser(listBox_).remove(index + 1);
}

void TListBoxStrings::Cleared() {
  Browser(listBox_).clear();
}

TListBox::TListBox(TComponent* AOwner) : TControl(AOwner, NewWidget<TListWidget>()) {
  SetColor(clWindow);
  FontChanged();
}

int TListBox::ItemIndex() const {
  return Browser(*this).value() - 1;
}

void TListBox::SetItemIndex(int index) {
  Browser(*this).value(index + 1);
}

void TListBox::FontChanged() {
  TControl::FontChanged();
  Browser(*this).textfont(ToFlFont(Font()));
  Browser(*this).textsize(ToFlFontSize(Font()));
  Browser(*this).textcolor(ToFlColor(Font().Color()));
}

void PublishListBox() {
  RegisterComponentClass<TListBox>("TListBox", "TControl",
                                   {
                                       EventProp("OnClick", &TListBox::OnClick),
                                       EventProp("OnDblClick", &TListBox::OnDblClick),
                                       EventProp("OnKeyUp", &TListBox::OnKeyUp),
                                   });
}
