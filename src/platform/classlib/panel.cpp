#include "platform/classlib/panel.h"

#include "platform/classlib/fltk_bridge.h"

#include <FL/Fl_Group.H>

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, NewWidget<Fl_Group>(0, 0, 185, 41)) {
  Widget().align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
  SetColor(clBtnFace);
  SetBevelOuter(bvRaised);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  static constexpr Fl_Boxtype boxes[] = {FL_FLAT_BOX, FL_THIN_DOWN_BOX, FL_THIN_UP_BOX};
  bevelOuter_ = bevel;
  Widget().box(boxes[bevel]);
  Widget().redraw();
}
