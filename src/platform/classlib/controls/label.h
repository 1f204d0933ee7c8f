// TLabel: a caption drawn on its parent, never taking the focus.
#pragma once

#include "platform/classlib/controls/control.h"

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
