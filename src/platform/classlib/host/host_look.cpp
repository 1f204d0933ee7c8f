#include "platform/classlib/host/host_look.h"

#include "platform/classlib/fltk_tuning/kept_box.h"
#include "platform/classlib/host/display_scale.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr int scrollBarWidth = 16;

// The bevelled boxes the controls use. FLTK draws their borders a pixel or
// two wide whatever the scale, so each is drawn again inset once per
// further whole step of the scale.
constexpr std::array<Fl_Boxtype, 8> bevelledBoxes{
    FL_UP_BOX,   FL_DOWN_BOX,   FL_THIN_UP_BOX,   FL_THIN_DOWN_BOX,
    FL_UP_FRAME, FL_DOWN_FRAME, FL_THIN_UP_FRAME, FL_THIN_DOWN_FRAME};

struct TBoxDrawing {
  Fl_Box_Draw_F* draw;
  int dx, dy, dw, dh;
};

std::array<TBoxDrawing, bevelledBoxes.size()> schemeBoxes;
int borderRepeats = 1;

template <size_t index>
void DrawBorderedBox(int x, int y, int w, int h, Fl_Color color) {
  for (int i = 0; i < borderRepeats && w > 2 * i && h > 2 * i; ++i)
    schemeBoxes[index].draw(x + i, y + i, w - 2 * i, h - 2 * i, color);
}

template <size_t index>
void DrawScaledBox(int x, int y, int w, int h, Fl_Color color) {
  DrawKeptBox(DrawBorderedBox<index>, x, y, w, h, color);
}

template <size_t... index>
void ScaleBorders(std::index_sequence<index...>) {
  (Fl::set_boxtype(bevelledBoxes[index], DrawScaledBox<index>,
                   schemeBoxes[index].dx * borderRepeats, schemeBoxes[index].dy * borderRepeats,
                   schemeBoxes[index].dw * borderRepeats, schemeBoxes[index].dh * borderRepeats),
   ...);
}

void KeepSchemeBoxes() {
  for (size_t i = 0; i < bevelledBoxes.size(); ++i) {
    const Fl_Boxtype box = bevelledBoxes[i];
    schemeBoxes[i] = {Fl::get_boxtype(box), Fl::box_dx(box), Fl::box_dy(box), Fl::box_dw(box),
                      Fl::box_dh(box)};
  }
}

} // namespace

void ApplyHostLook() {
  static double appliedAt = 0;
  const double scale = DisplayScale();
  if (appliedAt == scale)
    return;
  if (appliedAt == 0) {
    Fl::scheme("gleam");
    KeepSchemeBoxes();
    // Pictures stretched by a control are smoothed, not blown up pixel by pixel.
    Fl_RGB_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
  }
  borderRepeats = static_cast<int>(std::floor(scale));
  ForgetKeptBoxes();
  ScaleBorders(std::make_index_sequence<bevelledBoxes.size()>());
  Fl::scrollbar_size(ToHostPixels(scrollBarWidth));
  appliedAt = scale;
}
