// TPanel: a container control with a bevelled frame.
#pragma once

#include "platform/classlib/control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);

private:
  TBevelCut bevelOuter_ = bvRaised;
};
