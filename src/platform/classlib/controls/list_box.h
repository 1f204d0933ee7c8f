// TListBox: a list of strings with one selected entry. Each entry has an
// object slot; with Items().SetOwnsObjects(true) the list frees the objects of
// the entries it drops. A tap raises OnClick, a double tap OnDblClick, a key
// released OnKeyUp; any change of the selected entry by a tap, the arrow keys
// or typing an entry's first letters raises OnSelectionChange. Control
// characters in an entry show as their control pictures, in one row.
#pragma once

#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/objects/strings.h"

class TListBox;

class TListBoxStrings : public TStringList {
public:
  explicit TListBoxStrings(TListBox& listBox) : listBox_(listBox) {}

protected:
  void Inserted(int index) override;
  void Deleted(int index) override;
  void Cleared() override;

private:
  TListBox& listBox_;
};

class TListBox : public TControl {
public:
  explicit TListBox(TComponent* AOwner);

  TListBoxStrings& Items() { return items_; }
  // The selected entry, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnSelectionChange;

protected:
  void FontChanged() override;

private:
  TListBoxStrings items_{*this};
};

// The device's key code of the FLTK key being handled (letters as capitals), 0 for none.
uint16_t EventKeyCode();
