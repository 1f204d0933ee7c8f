#include "platform/classlib/controls/image.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/host/fltk_bridge.h"
#include "platform/core/sound/sound.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// Space and Return, without Ctrl, Alt or Meta, press a focused picture.
bool PressesPicture() {
  const int key = Fl::event_key();
  return (key == ' ' || key == FL_Enter || key == FL_KP_Enter) &&
         !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META));
}

class TImageWidget : public Fl_Widget {
public:
  TImageWidget() : Fl_Widget(0, 0, 105, 105) {}

  void draw() override {
    if (auto* image = dynamic_cast<TImage*>(TControl::FromWidget(this)))
      image->Draw();
  }

  int handle(int event) override {
    auto* image = dynamic_cast<TImage*>(TControl::FromWidget(this));
    if (!image)
      return 0;
    // Handlers hear of the pointer in the device's pixels, as the bounds are.
    const int ex = ToDevicePixels(Fl::event_x() - x()), ey = ToDevicePixels(Fl::event_y() - y());
    switch (event) {
    case FL_PUSH:
      image->MousePressed(EventMouseButton(), EventShiftState(), ex, ey);
      return 1;
    case FL_DRAG:
      return 1;
    case FL_RELEASE:
      image->MouseReleased(EventMouseButton(), EventShiftState(), ex, ey, Fl::event_inside(this));
      return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
      if (!image->TakesFocus())
        return 0;
      if (event == FL_UNFOCUS)
        image->FocusLost();
      // The window draws the area again: a mark beside the picture lies on its background.
      if (Fl_Window* top = window())
        top->damage(FL_DAMAGE_ALL, x(), y(), w(), h());
      return 1;
    case FL_KEYBOARD:
      if (!PressesPicture())
        return 0;
      image->KeyPressed(EventShiftState());
      return 1;
    case FL_KEYUP:
      if (!PressesPicture())
        return 0;
      image->KeyReleased(EventShiftState());
      return 1;
    default:
      return 0;
    }
  }
};

} // namespace

TImage::TImage(TComponent* AOwner) : TControl(AOwner, NewWidget<TImageWidget>()) {
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Widget().redraw();
}

void TImage::SetProportional(bool proportional) {
  proportional_ = proportional;
  Widget().redraw();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  Widget().redraw();
}

void TImage::Click() {
  Fire(OnClick, this);
}

void TImage::MousePressed(TMouseButton button, TShiftState shift, int x, int y) {
  pressed_ = button == mbLeft;
  // A picture pressed is a command about to run, and commands play sounds.
  PrepareSoundOutput();
  Fire(OnMouseDown, this, button, shift, x, y);
}

void TImage::MouseReleased(TMouseButton button, TShiftState shift, int x, int y, bool inside) {
  const bool clicked = pressed_ && button == mbLeft && inside;
  pressed_ = false;
  if (clicked) {
    // A command that fails still lets its picture up before the error report.
    try {
      Click();
    } catch (...) {
      Fire(OnMouseUp, this, button, shift, x, y);
      throw;
    }
  }
  Fire(OnMouseUp, this, button, shift, x, y);
}

// A key held down repeats its press: the picture is pressed once.
void TImage::KeyPressed(TShiftState shift) {
  if (!pressed_)
    MousePressed(mbLeft, shift, Width() / 2, Height() / 2);
}

void TImage::KeyReleased(TShiftState shift) {
  if (pressed_)
    MouseReleased(mbLeft, shift, Width() / 2, Height() / 2, true);
}

void TImage::FocusLost() {
  if (pressed_)
    MouseReleased(mbLeft, 0, Width() / 2, Height() / 2, false);
}

void TImage::PictureChanged() {
  Widget().redraw();
}

void TImage::Draw() {
  if (!picture_.Empty())
    DrawPicture();
  if (Focused())
    DrawFocusMark();
}

// Stretch fills the control; Proportional keeps the picture's shape, and only
// shrinks a picture that does not fit unless Stretch is set too. In the
// host's pixels; the picture is scaled once, from its own pixels, to the size
// drawn.
void TImage::DrawPicture() const {
  const Fl_Widget& widget = Widget();
  int w = ToHostPixels(picture_.Width()), h = ToHostPixels(picture_.Height());
  if (proportional_ && (stretch_ || w > widget.w() || h > widget.h())) {
    const double scale = std::min(double(widget.w()) / w, double(widget.h()) / h);
    w = std::max(1, int(w * scale + 0.5));
    h = std::max(1, int(h * scale + 0.5));
  } else if (stretch_) {
    w = widget.w(), h = widget.h();
  }
  const int x = widget.x() + (center_ ? (widget.w() - w) / 2 : 0);
  const int y = widget.y() + (center_ ? (widget.h() - h) / 2 : 0);
  fl_push_clip(widget.x(), widget.y(), widget.w(), widget.h());
  picture_.Draw(x, y, w, h);
  fl_pop_clip();
}

// A dotted frame along the control's edges, over the picture: dots a device
// pixel square, every other one round the edges, as plain at every scale.
void TImage::DrawFocusMark() const {
  const Fl_Widget& widget = Widget();
  const int dot = ToHostPixels(1);
  const int columns = widget.w() / dot, rows = widget.h() / dot;
  const auto dotAt = [&](int column, int row) {
    if ((column + row) % 2 == 0)
      fl_rectf(widget.x() + column * dot, widget.y() + row * dot, dot, dot);
  };
  fl_color(FL_FOREGROUND_COLOR);
  for (int column = 0; column < columns; ++column) {
    dotAt(column, 0);
    dotAt(column, rows - 1);
  }
  for (int row = 1; row < rows - 1; ++row) {
    dotAt(0, row);
    dotAt(columns - 1, row);
  }
}

TShiftState EventShiftState() {
  const int state = Fl::event_state();
  TShiftState shift = 0;
  if (state & FL_SHIFT)
    shift |= ssShift;
  if (state & FL_ALT)
    shift |= ssAlt;
  if (state & FL_CTRL)
    shift |= ssCtrl;
  if (state & FL_BUTTON1)
    shift |= ssLeft;
  if (state & FL_BUTTON3)
    shift |= ssRight;
  if (state & FL_BUTTON2)
    shift |= ssMiddle;
  if (Fl::event_clicks())
    shift |= ssDouble;
  return shift;
}

TMouseButton EventMouseButton() {
  switch (Fl::event_button()) {
  case FL_RIGHT_MOUSE:
    return mbRight;
  case FL_MIDDLE_MOUSE:
    return mbMiddle;
  default:
    return mbLeft;
  }
}

void PublishImage() {
  RegisterComponentClass<TImage>(
      "TImage", "TControl",
      {
          StringProp<TImage, std::string>("Picture", &TImage::PictureSource,
                                          &TImage::SetPictureSource,
                                          [](TImage& i) { return !i.PictureSource().empty(); }),
          BoolProp<TImage>("Stretch", &TImage::Stretch, &TImage::SetStretch,
                           [](TImage& i) { return i.Stretch(); }),
          BoolProp<TImage>("Proportional", &TImage::Proportional, &TImage::SetProportional,
                           [](TImage& i) { return i.Proportional(); }),
          BoolProp<TImage>("Center", &TImage::Center, &TImage::SetCenter,
                           [](TImage& i) { return i.Center(); }),
          EventProp("OnClick", &TImage::OnClick),
          EventProp("OnMouseDown", &TImage::OnMouseDown),
          EventProp("OnMouseUp", &TImage::OnMouseUp),
      });
}
