/*
 * Stores a font's values and calls OnChange after each setter.
 */
#include "platform/classlib/objects/graphics.h"

#include <cstdlib>

void TFont::SetName(const std::string& name) {
  name_ = name;
  Changed();
}

void TFont::SetSize(int size) {
  size_ = size;
  Changed();
}

void TFont::SetHeight(int height) {
  // Rounds to the nearest point, ignoring the sign: -11 gives (792 + 48) / 96 = 8.
  size_ = (std::abs(height) * 72 + 48) / 96;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  size_ = other.size_;
  style_ = other.style_;
  color_ = other.color_;
  // One notice, once all four values are in place.
  Changed();
}

void TFont::Changed() {
  if (OnChange)
    OnChange();
}
