// Conversions between the class library's values and FLTK's, shared by the
// controls' sources. Private to platform/classlib.
#pragma once

#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/objects/graphics.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>

Fl_Color ToFlColor(TColor color);
TColor FromFlColor(Fl_Color color);
Fl_Font ToFlFont(const TFont& font);
int ToFlFontSize(const TFont& font);
// A face with the control pictures (U+2400 to U+2421), which the usual faces lack.
Fl_Font ControlPictureFont();

// Creates a widget outside any group: FLTK otherwise adds every new widget to
// the group that happens to be open.
template <class Widget, class... Args>
Widget* NewWidget(Args&&... args) {
  Fl_Group* open = Fl_Group::current();
  Fl_Group::current(nullptr);
  auto* widget = new Widget(std::forward<Args>(args)...);
  Fl_Group::current(open);
  return widget;
}

// A label type that draws the caption as plain text: FLTK's own treats a
// leading or trailing "@" as a symbol name, which would eat an e-mail address.
Fl_Labeltype PlainLabelType();
