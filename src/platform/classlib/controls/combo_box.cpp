/*
 * Shows a drop-down list through an FLTK choice widget whose menu array points into the control's
 * own copies of the item texts. A change to the item list comes back through the list's
 * notifications to ItemsChanged, which rebuilds copies and menu and puts the selection back by
 * index. The widget alone holds the selected index, and a user's pick travels from its callback to
 * OnChange.
 */
#include "platform/classlib/controls/combo_box.h"

#include "platform/classlib/controls/popup_owner.h"
#include "platform/classlib/fltk_tuning/menu_highlight.h"
#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// The pop-up it shows is known as the combo box's.
class PopupOwningChoice : public Fl_Choice {
public:
  PopupOwningChoice(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {
    down_box(HighlightNotingBox(down_box()));
  }

  int handle(int event) override {
    // Fl_Choice runs its pop-up inside handle, so the scope lasts for as long as the menu is open.
    const TPopupOwnerScope owner(TControl::FromWidget(this));
    return Fl_Choice::handle(event);
  }
};

Fl_Choice& Choice(const TControl& control) {
  return static_cast<Fl_Choice&>(control.Widget());
}

// Runs for a pick by the user only; setting the value from code does not invoke an FLTK callback.
void ChoiceChanged(Fl_Widget* widget, void*) {
  if (auto* combo = dynamic_cast<TComboBox*>(TControl::FromWidget(widget)))
    Fire(combo->OnChange, combo);
}

} // namespace

void TComboBoxStrings::Inserted(int) {
  comboBox_.ItemsChanged();
}

void TComboBoxStrings::Deleted(int) {
  comboBox_.ItemsChanged();
}

void TComboBoxStrings::Cleared() {
  comboBox_.ItemsChanged();
}

TComboBox::TComboBox(TComponent* AOwner)
    : TControl(AOwner, NewWidget<PopupOwningChoice>(0, 0, 145, 21)) {
  Widget().callback(ChoiceChanged);
  Widget().when(FL_WHEN_CHANGED);
  SetColor(clWindow);
  ItemsChanged();
  // The widget was made in the host's pixels; this is the device's size.
  SetBounds(0, 0, 145, 21);
}

void TComboBox::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, std::max(height, FittingHeight()));
}

// Fl_Choice draws its text inside the frame of its box (the scheme's up box),
// less a pixel above and below.
int TComboBox::FittingHeight() const {
  // fl_height measures the current font, so the font has to be selected first.
  fl_font(ToFlFont(Font()), ToFlFontSize(Font()));
  const int host = fl_height() + 2 * Fl::box_dy(Fl::scheme() ? FL_UP_BOX : FL_DOWN_BOX) + 2;
  int device = ToDevicePixels(host);
  // Scaling may round down, so the device height is raised until it converts back to at least the
  // host pixels needed.
  while (ToHostPixels(device) < host)
    ++device;
  return device;
}

// FLTK's menu array is built from the items directly, so that no character of
// an item ("/", "&", "_") is read as menu syntax.
void TComboBox::ItemsChanged() {
  // Read before the menu is replaced: menu() moves the selection to the first entry.
  const int selected = ItemIndex();
  entries_.clear();
  captions_.clear();
  for (int i = 0; i < items_.Count(); ++i)
    captions_.push_back(items_.Strings(i));
  // A second loop, because growing captions_ can move its strings and leave earlier c_str pointers
  // dangling.
  for (const std::string& caption : captions_) {
    Fl_Menu_Item entry{};
    entry.text = caption.c_str();
    entry.labeltype_ = PlainLabelType();
    entry.labelfont_ = ToFlFont(Font());
    entry.labelsize_ = ToFlFontSize(Font());
    entry.labelcolor_ = FL_FOREGROUND_COLOR;
    entries_.push_back(entry);
  }
  // An entry without text ends the array for FLTK, which uses entries_ in place and does not copy
  // it.
  entries_.push_back(Fl_Menu_Item{});
  Choice(*this).menu(entries_.data());
  // The index is kept, not the text: with item 2 of 3 selected, deleting one item leaves a count
  // of 2 and so no selection.
  SetItemIndex(selected < items_.Count() ? selected : -1);
  Widget().redraw();
}

int TComboBox::ItemIndex() const {
  return Choice(*this).value();
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= items_.Count())
    Choice(*this).value(static_cast<const Fl_Menu_Item*>(nullptr));
  else
    Choice(*this).value(index);
}

// Compares addresses, not characters, so two items with equal text are still told apart.
int TComboBox::ItemDrawnAs(const char* text) const {
  for (size_t i = 0; i < captions_.size(); ++i)
    if (captions_[i].c_str() == text)
      return static_cast<int>(i);
  return -1;
}

std::string TComboBox::Text() const {
  const int index = ItemIndex();
  return index >= 0 && index < items_.Count() ? items_.Strings(index) : "";
}

void TComboBox::FontChanged() {
  TControl::FontChanged();
  Choice(*this).textfont(ToFlFont(Font()));
  Choice(*this).textsize(ToFlFontSize(Font()));
  // Passing the present height again lets SetBounds raise it to what the new font needs.
  SetBounds(Left(), Top(), Width(), Height());
}

void PublishComboBox() {
  RegisterComponentClass<TComboBox>("TComboBox", "TControl",
                                    {EventProp("OnChange", &TComboBox::OnChange)});
}
