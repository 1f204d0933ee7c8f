// TComboBox: a drop-down list to choose one of its items from; its text
// cannot be typed (the drop-down list style). OnChange follows the user's choice.
// It is never lower than its font needs, at any scale.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/objects/strings.h"

#include <string>
#include <vector>

struct Fl_Menu_Item;
class TComboBox;

enum TComboBoxStyle { csDropDownList };

class TComboBoxStrings : public TStringList {
public:
  explicit TComboBoxStrings(TComboBox& comboBox) : comboBox_(comboBox) {}

protected:
  void Inserted(int index) override;
  void Deleted(int index) override;
  void Cleared() override;

private:
  TComboBox& comboBox_;
};

class TComboBox : public TControl {
public:
  explicit TComboBox(TComponent* AOwner);

  TComboBoxStrings& Items() { return items_; }
  TComboBoxStyle Style() const { return csDropDownList; }
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The selected item's text, empty for none.
  std::string Text() const;

  TNotifyEvent OnChange;

  void SetBounds(int left, int top, int width, int height) override;

  // For the list of items.
  void ItemsChanged();
  // The item whose entry in the pop-up was drawn from `text`, else -1.
  int ItemDrawnAs(const char* text) const;

protected:
  void FontChanged() override;

private:
  // The least height, in device pixels, that shows the text whole.
  int FittingHeight() const;

  TComboBoxStrings items_{*this};
  std::vector<std::string> captions_;
  std::vector<Fl_Menu_Item> entries_;
};
