/*
 * Shows a caption through a frameless Fl_Box whose label alignment follows TAlignment.
 */
#include "platform/classlib/label.h"

#include "platform/classlib/fltk_bridge.h"

#include <FL/Fl_Box.H>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewWidget<Fl_Box>(0, 0, 65, 13)) {
  Widget().box(FL_NO_BOX);
  SetAlignment(taLeftJustify);
}

void TLabel::SetAlignment(TAlignment alignment) {
  // Indexed by TAlignment, so the order must match: taCenter is 2, FL_ALIGN_CENTER.
  static constexpr Fl_Align aligns[] = {FL_ALIGN_LEFT, FL_ALIGN_RIGHT, FL_ALIGN_CENTER};
  alignment_ = alignment;
  Widget().align(aligns[alignment] | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  Widget().redraw();
}
