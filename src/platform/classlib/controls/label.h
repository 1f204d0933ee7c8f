// TLabel: a caption drawn on its parent, never taking the focus.
#pragma once

#include "platform/classlib/controls/character_boxes.h"
#include "platform/classlib/controls/control.h"

#include <optional>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  bool AutoSize() const { return autoSize_; }
  // Sizes the label to its caption now and whenever the caption or font changes.
  void SetAutoSize(bool autoSize);

  // Where the caption's bytes [from, to) are drawn, from the label's top left
  // corner; none when none of them is shown.
  std::optional<TCharacterBox> RangeBox(size_t from, size_t to) const;
  // The byte offset of the caption's character drawn at the point (from the
  // label's top left corner), if one is.
  std::optional<size_t> CharacterAt(int x, int y) const;

protected:
  void FontChanged() override;
  void CaptionChanged() override;

private:
  void ApplyAlign();
  void AdjustSize();

  TAlignment alignment_ = taLeftJustify;
  bool wordWrap_ = false;
  bool autoSize_ = false;
};
