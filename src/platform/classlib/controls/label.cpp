#include "platform/classlib/controls/label.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl_Box.H>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewWidget<Fl_Box>(0, 0, 65, 13)) {
  Widget().box(FL_NO_BOX);
  ApplyAlign();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  ApplyAlign();
}

void TLabel::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  ApplyAlign();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::ApplyAlign() {
  static constexpr Fl_Align aligns[] = {FL_ALIGN_LEFT, FL_ALIGN_RIGHT, FL_ALIGN_CENTER};
  Widget().align(aligns[alignment_] | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP |
                 (wordWrap_ ? FL_ALIGN_WRAP : 0));
  Widget().redraw();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

void TLabel::CaptionChanged() {
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_)
    return;
  int w = wordWrap_ ? Widget().w() : 0, h = 0;
  Widget().measure_label(w, h);
  SetBounds(Left(), Top(), ToDevicePixels(w), ToDevicePixels(h));
}

namespace {

const std::vector<std::string> alignments{"taLeftJustify", "taRightJustify", "taCenter"};

} // namespace

void PublishLabel() {
  RegisterComponentClass<TLabel>(
      "TLabel", "TControl",
      {EnumProp<TLabel, TAlignment>("Alignment", alignments, &TLabel::Alignment,
                                    &TLabel::SetAlignment),
       BoolProp<TLabel>("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap,
                        [](TLabel& l) { return l.WordWrap(); }),
       BoolProp<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize,
                        [](TLabel& l) { return l.AutoSize(); })});
}
