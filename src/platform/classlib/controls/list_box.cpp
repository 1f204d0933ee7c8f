#include "platform/classlib/controls/list_box.h"

#include "platform/classlib/controls/image.h"
#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>

#include <array>
#include <cctype>
#include <string>

namespace {

bool StartsWithCaseless(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// A key that types text into the list, for type-ahead: no shortcut, no control character.
bool TypesText() {
  const unsigned char first = Fl::event_length() > 0 ? Fl::event_text()[0] : 0;
  return first >= ' ' && first != 0x7F && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META));
}

class TListWidget : public Fl_Hold_Browser {
public:
  TListWidget() : Fl_Hold_Browser(0, 0, 121, 97) {
    // Entries are plain text: no "@" formatting, no columns.
    format_char(0);
    column_char(0);
  }

  int handle(int event) override {
    auto* list = dynamic_cast<TListBox*>(TControl::FromWidget(this));
    if (!list)
      return Fl_Hold_Browser::handle(event);
    const int before = value();
    const int used = HandleOwnKey(event, *list) || Fl_Hold_Browser::handle(event);
    if (value() != before)
      Fire(list->OnSelectionChange, list);
    if (event == FL_RELEASE && Fl::event_inside(this) && list->ItemIndex() >= 0) {
      const bool twice = Fl::event_clicks() > 0;
      Fire(list->OnClick, list);
      if (twice)
        Fire(list->OnDblClick, list);
      return 1;
    }
    if (event == FL_KEYUP) {
      uint16_t key = EventKeyCode();
      if (key != 0 && list->OnKeyUp) {
        Fire(list->OnKeyUp, list, key, EventShiftState());
        return 1;
      }
    }
    return used;
  }

  void draw() override {
    Fl_Hold_Browser::draw();
    // FLTK frames only a selected entry of the focused list.
    if (Fl::focus() == this && value() == 0) {
      int x, y, w, h;
      bbox(x, y, w, h);
      draw_focus(FL_NO_BOX, x, y, w, h);
    }
  }

private:
  // The keys the list handles itself; true when the key was used.
  bool HandleOwnKey(int event, TListBox& list) {
    if (event != FL_KEYBOARD) {
      if (event == FL_PUSH || event == FL_FOCUS || event == FL_UNFOCUS)
        typed_.clear();
      return false;
    }
    const int key = Fl::event_key();
    // Enter is the list's own key (its key-up acts on the selection); left
    // unused, FLTK would pass the focus on to the next control.
    if (key == FL_Enter || key == FL_KP_Enter)
      return true;
    if (TypesText())
      return TypeAhead(list, std::string(Fl::event_text(), Fl::event_length()));
    typed_.clear();
    // FLTK would step from the top entry, passing over the first one.
    if ((key == FL_Down || key == FL_Up) && value() == 0 && size() > 0) {
      Show(0);
      return true;
    }
    return false;
  }

  // Selects the next entry, after the selected one and round, that starts with
  // the letters typed so far; when none does, starts again from this letter.
  bool TypeAhead(TListBox& list, const std::string& letter) {
    const TStrings& items = list.Items();
    const int current = list.ItemIndex();
    const bool extending = !typed_.empty();
    typed_ += letter;
    if (extending && current >= 0 && StartsWithCaseless(items[current], typed_))
      return true;
    auto next = [&] {
      for (int step = 1; step <= items.Count(); ++step) {
        const int index = (current + step) % items.Count();
        if (StartsWithCaseless(items[index], typed_))
          return index;
      }
      return -1;
    };
    int found = next();
    if (found < 0) {
      typed_ = letter;
      found = next();
    }
    if (found >= 0)
      Show(found);
    return true;
  }

  // Selects an entry and scrolls it into sight.
  void Show(int index) { select_only(find_line(index + 1), 0); }

  std::string typed_;
};

// What a row shows of an entry: control characters as their control pictures
// (U+2400 + byte, U+2421 for DEL), so that a name with a line break keeps one row.
std::string Shown(const std::string& entry) {
  std::string shown;
  for (const char c : entry) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\xE2\x90";
      shown += static_cast<char>(0x80 + (byte == 0x7F ? 0x21 : byte));
    } else {
      shown += c;
    }
  }
  return shown;
}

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
  Browser(listBox_).insert(index + 1, Shown(Strings(index)).c_str());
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
  // FLTK's value(0) keeps the selection.
  if (index < 0)
    Browser(*this).deselect();
  else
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
