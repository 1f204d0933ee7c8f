/*
 * Draws a panel's frame from two bevel settings and keeps its client area inside them. Both bevel
 * setters go through ApplyBevels, which picks the FLTK box, redraws and realigns, while AlignArea
 * works out the matching inset.
 */
#include "platform/classlib/controls/panel.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl_Group.H>

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, NewWidget<Fl_Group>(0, 0, 185, 41)) {
  Widget().align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
  SetColor(clBtnFace);
  ApplyBevels();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  ApplyBevels();
}

void TPanel::SetBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  ApplyBevels();
}

// One pixel per bevel: FLTK's thin boxes, or its two-pixel ones for a double bevel.
void TPanel::ApplyBevels() {
  // Both tables are indexed by TBevelCut, so their order must follow that enum.
  static constexpr Fl_Boxtype thin[] = {FL_FLAT_BOX, FL_THIN_DOWN_BOX, FL_THIN_UP_BOX};
  static constexpr Fl_Boxtype thick[] = {FL_FLAT_BOX, FL_DOWN_BOX, FL_UP_BOX};
  // With two bevels the outer one alone picks raised or lowered; with one, whichever is set does.
  // The default raised outer bevel gives thin[2], FL_THIN_UP_BOX.
  if (bevelOuter_ != bvNone && bevelInner_ != bvNone)
    Widget().box(thick[bevelOuter_]);
  else
    Widget().box(thin[bevelOuter_ != bvNone ? bevelOuter_ : bevelInner_]);
  Widget().redraw();
  Realign();
}

void TPanel::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  if (parentColor_ && Parent())
    SetColor(Parent()->Color());
}

// Setting the flag to its present value copies the new parent's colour if it is on.
void TPanel::ParentChanged() {
  SetParentColor(parentColor_);
}

void TPanel::AlignArea(int& left, int& top, int& width, int& height) const {
  // Each bevel set adds one pixel on every side: one bevel on a panel 185 wide leaves 183.
  const int inset = (bevelOuter_ != bvNone) + (bevelInner_ != bvNone);
  left = inset;
  top = inset;
  width = Width() - 2 * inset;
  height = Height() - 2 * inset;
}

namespace {

const std::vector<std::string> bevels{"bvNone", "bvLowered", "bvRaised"};

} // namespace

void PublishPanel() {
  RegisterComponentClass<TPanel>(
      "TPanel", "TWinControl",
      {EnumProp<TPanel, TBevelCut>("BevelOuter", bevels, &TPanel::BevelOuter,
                                   &TPanel::SetBevelOuter)});
}
