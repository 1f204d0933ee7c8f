// TLabel: a caption drawn on its parent, never taking the focus.
#pragma once

#include "platform/classlib/control.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

private:
  TAlignment alignment_ = taLeftJustify;
};
