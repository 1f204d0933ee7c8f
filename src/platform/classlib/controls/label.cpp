#include "platform/classlib/controls/label.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <string>

namespace {

// Where the caption is drawn, from the widget's corner: inside its box, and a
// few pixels in from the side it is aligned to, as FLTK draws a label.
TCharacterBox CaptionArea(const Fl_Widget& widget) {
  TCharacterBox area{Fl::box_dx(widget.box()), Fl::box_dy(widget.box()),
                     widget.w() - Fl::box_dw(widget.box()), widget.h() - Fl::box_dh(widget.box())};
  if (area.Width > 11 && (widget.align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT))) {
    area.X += 3;
    area.Width -= 6;
  }
  return area;
}

// The width of a line's first bytes as drawn (a Tab as spaces, a control byte as "^X").
double DrawnWidth(const char* line, size_t bytes) {
  const std::string part(line, bytes);
  int length = 0;
  double width = 0;
  fl_expand_text(part.c_str(), nullptr, 0, 0, length, width, 0);
  return width;
}

// Each character of the caption where FLTK draws it: in lines from the top,
// broken at line feeds and, for a wrapping label, before a word that would
// not fit; each line placed at the side it is aligned to, or in the middle.
std::vector<TDrawnCharacter> CaptionCharacters(const Fl_Widget& widget) {
  std::vector<TDrawnCharacter> characters;
  const char* caption = widget.label();
  if (!caption)
    return characters;
  const TCharacterBox area = CaptionArea(widget);
  const Fl_Align align = widget.align();
  fl_font(widget.labelfont(), widget.labelsize());
  const int height = fl_height();
  int top = area.Y;
  for (const char* line = caption; *line; top += height) {
    int length = 0;
    double lineWidth = 0;
    const char* end =
        fl_expand_text(line, nullptr, 0, area.Width, length, lineWidth, align & FL_ALIGN_WRAP);
    const int drawnWidth = static_cast<int>(lineWidth + 0.5);
    const int left = align & FL_ALIGN_LEFT    ? area.X
                     : align & FL_ALIGN_RIGHT ? area.X + area.Width - drawnWidth
                                              : area.X + (area.Width - drawnWidth) / 2;
    for (const char* p = line; p < end;) {
      const char* next = std::min(end, p + fl_utf8len1(*p));
      const int from = left + static_cast<int>(DrawnWidth(line, p - line) + 0.5);
      const int to = left + static_cast<int>(DrawnWidth(line, next - line) + 0.5);
      characters.push_back({static_cast<size_t>(p - caption), {from, top, to - from, height}});
      p = next;
    }
    line = end;
  }
  return characters;
}

} // namespace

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
  // Drawn on its parent, the caption moved is cleared from where it was by the parent.
  Widget().redraw_label();
}

std::optional<TCharacterBox> TLabel::RangeBox(size_t from, size_t to) const {
  return DrawnRangeBox(CaptionCharacters(Widget()), CaptionArea(Widget()), from, to);
}

std::optional<size_t> TLabel::CharacterAt(int x, int y) const {
  return DrawnCharacterAt(CaptionCharacters(Widget()), CaptionArea(Widget()), x, y);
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
