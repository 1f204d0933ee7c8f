/*
 * Keeps a tree of menu items and flattens it into the array an FLTK menu bar reads. A change to an
 * item climbs to the root, and the menu found there rebuilds the whole array. The entries point
 * into the items and their captions, so the array must be renewed whenever one changes or goes. A
 * choice, made on the bar or through Open, comes back by the entry's callback to the item's Click.
 * Without a bar the array is still kept, ready for AttachToWindow.
 */
#include "platform/classlib/controls/main_menu.h"

#include "platform/classlib/controls/popup_owner.h"
#include "platform/classlib/fltk_tuning/menu_highlight.h"
#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"
#include "platform/core/device_profile.h"
#include "platform/core/sound/sound.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

namespace {

// A menu's command often plays a sound: the output is readied while the menu
// is open, so that the sound costs only its own length. The pop-up it shows
// is known as the menu's.
class SoundReadyingMenuBar : public Fl_Menu_Bar {
public:
  SoundReadyingMenuBar(TMainMenu& menu, int x, int y, int w, int h)
      : Fl_Menu_Bar(x, y, w, h), menu_(menu) {
    down_box(HighlightNotingBox(FL_FLAT_BOX));
  }

  int handle(int event) override {
    if (event == FL_PUSH)
      PrepareSoundOutput();
    // FLTK runs the pop-up inside the call below, so the scope must be a named local that lasts
    // until it returns.
    const TPopupOwnerScope owner(&menu_);
    return Fl_Menu_Bar::handle(event);
  }

private:
  TMainMenu& menu_;
};

} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // The children are unlinked, not deleted. Clearing the list directly avoids changing it during
  // the walk.
  for (TMenuItem* item : items_)
    item->parent_ = nullptr;
  items_.clear();
  // Leaving the parent rebuilds the array while this caption still exists, so no entry is left
  // pointing at freed text.
  if (parent_)
    parent_->Remove(this);
}

void TMenuItem::SetCaption(const std::string& caption) {
  // The assignment can move the characters that the menu entry points to, so Changed has to
  // follow.
  caption_ = caption;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

void TMenuItem::Add(TMenuItem* item) {
  Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  // An item sits under one parent at a time; left in the old list, it would show in both places.
  if (item->parent_)
    item->parent_->Remove(item);
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  std::erase(items_, item);
  item->parent_ = nullptr;
  Changed();
}

void TMenuItem::Click() {
  Fire(OnClick, this);
}

TComponent* TMenuItem::ParentComponent() const {
  // The root stays hidden: an item right under it names the menu as its parent, matching what
  // SetParentComponent accepts.
  if (parent_ && parent_->menu_)
    return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* container) {
  if (auto* menu = dynamic_cast<TMainMenu*>(container))
    menu->Items().Add(this);
  else if (auto* parent = dynamic_cast<TMenuItem*>(container))
    parent->Add(this);
}

void TMenuItem::Changed() {
  // A tree not yet under a menu has no menu at its root, so building it up costs no rebuilds;
  // adding it to a menu brings in everything at once.
  TMenuItem* root = this;
  while (root->parent_)
    root = root->parent_;
  if (root->menu_)
    root->menu_->Rebuild();
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), root_(std::make_unique<TMenuItem>(nullptr)) {
  root_->menu_ = this;
}

TMainMenu::~TMainMenu() {
  // The callback is moved out before it runs, so a DetachFromWindow made from it, which clears
  // gone_, cannot destroy the function being executed.
  if (std::function<void()> gone = std::exchange(gone_, nullptr))
    gone();
  root_->menu_ = nullptr;
}

namespace {

void EntryChosen(Fl_Widget*, void* data) {
  static_cast<TMenuItem*>(data)->Click();
}

// FLTK's menu array: an entry with FL_SUBMENU is followed by its entries and
// a terminator; the captions stay owned by the items.
void AppendEntries(const TMenuItem& parent, std::vector<Fl_Menu_Item>& out) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    Fl_Menu_Item entry{};
    entry.text = item->Caption().c_str();
    entry.labeltype_ = PlainLabelType();
    entry.labelsize_ = ToHostPixels(FL_NORMAL_SIZE);
    entry.labelcolor_ = FL_FOREGROUND_COLOR;
    if (!item->Enabled())
      entry.flags |= FL_MENU_INACTIVE;
    if (item->Count() > 0) {
      // An item with entries under it gets no callback, so opening its submenu does not run its
      // OnClick.
      entry.flags |= FL_SUBMENU;
      out.push_back(entry);
      AppendEntries(*item, out);
      out.push_back(Fl_Menu_Item{});
    } else {
      entry.callback_ = EntryChosen;
      entry.user_data_ = item;
      out.push_back(entry);
    }
  }
}

} // namespace

void TMainMenu::Rebuild() {
  entries_.clear();
  AppendEntries(*root_, entries_);
  // Closes the top level. File holding Open and Quit, followed by Help, gives File, Open, Quit,
  // terminator, Help, terminator.
  entries_.push_back(Fl_Menu_Item{});
  if (bar_) {
    // The bar uses this array without copying it, so it is handed over after the last push_back,
    // which could have moved it.
    bar_->menu(entries_.data());
    bar_->redraw();
  }
}

void TMainMenu::Open() {
  // An empty menu still holds its terminator, so fewer than two entries means nothing to open.
  if (!bar_ || entries_.size() < 2)
    return;
  PrepareSoundOutput();
  // The lambda ends the owner scope when the pop-up closes, before the chosen command runs.
  const Fl_Menu_Item* chosen = [this] {
    const TPopupOwnerScope owner(this);
    return entries_.front().pulldown(bar_->x(), bar_->y(), bar_->w(), bar_->h(), &entries_.front(),
                                     bar_, nullptr, 1);
  }();
  // Runs the chosen entry's callback; a null choice, from a pop-up dismissed, does nothing.
  bar_->picked(chosen);
}

void TMainMenu::AttachToWindow(Fl_Window& window, std::function<void()> gone) {
  gone_ = std::move(gone);
  bar_ = NewWidget<SoundReadyingMenuBar>(*this, 0, 0, window.w(), ToHostPixels(BarHeight()));
  bar_->box(FL_FLAT_BOX);
  window.add(bar_);
  Rebuild();
}

void TMainMenu::DetachFromWindow() {
  if (bar_) {
    if (bar_->parent())
      bar_->parent()->remove(bar_);
    delete bar_;
    // With bar_ null, Rebuild keeps only the array, and Open and PlaceBar do nothing.
    bar_ = nullptr;
  }
  gone_ = nullptr;
}

int TMainMenu::BarHeight() const {
  return DeviceProfile.MenuBarHeight;
}

void TMainMenu::PlaceBar(int x, int y, int w, int h) {
  if (bar_)
    bar_->resize(x, y, w, h);
}

void PublishMainMenu() {
  RegisterComponentClass<TMainMenu>("TMainMenu", "TComponent");
  RegisterComponentClass<TMenuItem>(
      "TMenuItem", "TComponent",
      {
          StringProp<TMenuItem, const std::string&>("Caption", &TMenuItem::Caption,
                                                    &TMenuItem::SetCaption),
          BoolProp<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled,
                              [](TMenuItem& m) { return !m.Enabled(); }),
          EventProp("OnClick", &TMenuItem::OnClick),
      });
}
