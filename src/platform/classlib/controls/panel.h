// TPanel: a container control with a bevelled frame. Docked children keep
// clear of the bevels.
#pragma once

#include "platform/classlib/controls/control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut bevel);
  // Takes the parent's colour now and whenever this panel is given a parent.
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);

protected:
  void AlignArea(int& left, int& top, int& width, int& height) const override;
  void ParentChanged() override;

private:
  void ApplyBevels();

  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  bool parentColor_ = false;
};
