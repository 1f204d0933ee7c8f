// TEdit: a one-line text box; ReadOnly keeps the text selectable and copyable,
// and frames the box while it has the focus.
#pragma once

#include "platform/classlib/controls/character_boxes.h"
#include "platform/classlib/controls/control.h"
#include "platform/classlib/objects/events.h"

#include <optional>
#include <string>

class TEdit : public TControl {
public:
  explicit TEdit(TComponent* AOwner);

  std::string Text() const;
  void SetText(const std::string& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

  // Where the bytes [from, to) in view are drawn, from the edit's top left
  // corner, as scrolled when last drawn; none when none of them is in view.
  std::optional<TCharacterBox> RangeBox(size_t from, size_t to) const;
  // The byte offset of the character drawn at the point (from the edit's top
  // left corner), if one is.
  std::optional<size_t> CharacterAt(int x, int y) const;

  TNotifyEvent OnChange;

protected:
  void FontChanged() override;
};
