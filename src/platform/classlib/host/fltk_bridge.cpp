/*
 * Translates colours, fonts and captions between the class library and FLTK. Colours go through a
 * small table of system colours first and are otherwise repacked byte by byte. The extra font and
 * the label type are each registered with FLTK on first use and then reused.
 */
#include "platform/classlib/host/fltk_bridge.h"

#include "platform/classlib/fltk_tuning/menu_highlight.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

struct SystemColor {
  TColor color;
  Fl_Color fl;
};

// Both directions take the first match, so entries that share an FLTK colour do not all survive a
// round trip: clBtnText becomes FL_FOREGROUND_COLOR and comes back as clWindowText.
constexpr std::array<SystemColor, 5> systemColors{{
    {clBtnFace, FL_BACKGROUND_COLOR},
    {clWindow, FL_BACKGROUND2_COLOR},
    {clWindowText, FL_FOREGROUND_COLOR},
    {clBtnText, FL_FOREGROUND_COLOR},
    {clScrollBar, FL_BACKGROUND_COLOR},
}};

// Maps a face name onto FLTK's three built-in families; anything not known to
// be monospaced or a Times face is drawn in the sans family.
Fl_Font Family(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (name.find("courier") != std::string::npos || name.find("mono") != std::string::npos)
    return FL_COURIER;
  if (name.find("times") != std::string::npos)
    return FL_TIMES;
  return FL_HELVETICA;
}

} // namespace

Fl_Color ToFlColor(TColor color) {
  for (const SystemColor& s : systemColors)
    if (s.color == color)
      return s.fl;
  // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
  return fl_rgb_color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromFlColor(Fl_Color color) {
  for (const SystemColor& s : systemColors)
    if (s.fl == color)
      return s.color;
  uint8_t r, g, b;
  Fl::get_color(color, r, g, b);
  return r | (g << 8) | (b << 16);
}

Fl_Font ToFlFont(const TFont& font) {
  const bool bold = font.Style() & fsBold;
  const bool italic = font.Style() & fsItalic;
  // FLTK numbers each family's faces in the order plain, bold, italic, bold italic, so the styles
  // can be added: Courier 4 + 1 + 2 gives 7, its bold italic.
  return Family(font.Name()) + (bold ? FL_BOLD : 0) + (italic ? FL_ITALIC : 0);
}

int ToFlFontSize(const TFont& font) {
  // Height is negated to get a size: -12 at scale 1.5 gives 18.
  return ToHostPixels(-font.Height());
}

Fl_Font ControlPictureFont() {
  static const Fl_Font font = [] {
    // The leading space is FLTK's mark for the plain style, not part of the face name.
    Fl::set_font(FL_FREE_FONT, " Symbola");
    return FL_FREE_FONT;
  }();
  return font;
}

namespace {

void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  // The last argument, 0, turns off "@" symbols; the measuring below must pass the same, or the
  // sizes would not match.
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
  NoteLabelDrawn(label->value);
}

void MeasurePlainLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h, 0);
  if (label->image) {
    w = std::max(w, label->image->w());
    h += label->image->h();
  }
}

} // namespace

Fl_Labeltype PlainLabelType() {
  static const Fl_Labeltype type = [] {
    Fl::set_labeltype(FL_FREE_LABELTYPE, DrawPlainLabel, MeasurePlainLabel);
    return FL_FREE_LABELTYPE;
  }();
  return type;
}
