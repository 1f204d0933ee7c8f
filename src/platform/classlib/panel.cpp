#include "platform/classlib/panel.h"

#include "platform/classlib/fltk_bridge.h"

#include <FL/Fl_Group.H>

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, NewWidget<Fl_Group>(0, 0, 185, 41)) {
  Widget().align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
  SetColor(clBtnFace);
  SetBevelOuter(bvRaised);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  ApplyBevels();
}

void TPanel::SetBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  ApplyBevels();
}

// FLTK draws one bevel per box: the outer one shows, or the inner one when there is no outer.
void TPanel::ApplyBevels() {
  static constexpr Fl_Boxtype boxes[] = {FL_FLAT_BOX, FL_THIN_DOWN_BOX, FL_THIN_UP_BOX};
  Widget().box(boxes[bevelOuter_ != bvNone ? bevelOuter_ : bevelInner_]);
  Widget().redraw();
  AlignControls();
}

TWinControl::TRect TPanel::ClientRect() const {
  const int inset = (bevelOuter_ != bvNone) + (bevelInner_ != bvNone);
  return {inset, inset, Width() - inset, Height() - inset};
}
