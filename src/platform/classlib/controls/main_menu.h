// TMainMenu and TMenuItem: a form's menu bar and its entries. Entries nest; an
// ampersand in a caption marks the access key of the next letter. The items
// belong to their owner component; an item's parent only lists it.
#pragma once

#include "platform/classlib/objects/component.h"
#include "platform/classlib/objects/events.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMainMenu;
class Fl_Menu_Bar;
class Fl_Window;
struct Fl_Menu_Item;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  TMenuItem* Parent() const { return parent_; }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);

  // Runs OnClick, as choosing the entry does.
  virtual void Click();

  // In form data an entry lies inside its parent entry, or inside the menu
  // whose Items it is listed in; it is read into a menu or an entry.
  TComponent* ParentComponent() const override;
  void SetParentComponent(TComponent* container) override;

  TNotifyEvent OnClick;

private:
  friend class TMainMenu;
  void Changed();

  std::string caption_;
  bool enabled_ = true;
  TMenuItem* parent_ = nullptr;
  TMainMenu* menu_ = nullptr; // set on the root item only
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  // The invisible root whose entries are the menu bar's.
  TMenuItem& Items() { return *root_; }

  // Opens the bar's first menu for the keyboard; the chosen entry runs.
  void Open();

  // For TCustomForm: the menu bar widget lives in the form's window. `gone`
  // runs when the menu is destroyed while attached, so the form lets go of it.
  void AttachToWindow(Fl_Window& window, std::function<void()> gone);
  void DetachFromWindow();
  int BarHeight() const;
  void PlaceBar(int x, int y, int w, int h);
  Fl_Menu_Bar* Bar() const { return bar_; }

private:
  friend class TMenuItem;
  void Rebuild();

  std::unique_ptr<TMenuItem> root_;
  std::function<void()> gone_; // set while attached
  Fl_Menu_Bar* bar_ = nullptr;
  std::vector<Fl_Menu_Item> entries_;
};
