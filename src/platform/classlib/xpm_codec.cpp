// XPM pictures are C source text; FLTK's Fl_Pixmap reads the strings, and
// colours written "None" come out transparent.
#include "platform/classlib/picture_codecs.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_Pixmap.H>
#include <FL/x.H>

#include <cstdio>
#include <string>

namespace {

// The double-quoted strings of the text, in order (XPM strings hold no escapes).
std::vector<std::string> QuotedStrings(std::span<const uint8_t> bytes) {
  std::vector<std::string> strings;
  std::string current;
  bool inside = false, inComment = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (inComment) {
      if (c == '*' && i + 1 < bytes.size() && bytes[i + 1] == '/')
        inComment = false, ++i;
    } else if (inside) {
      if (c == '"') {
        strings.push_back(current);
        current.clear();
        inside = false;
      } else {
        current += c;
      }
    } else if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '*') {
      inComment = true;
      ++i;
    } else if (c == '"') {
      inside = true;
    }
  }
  return strings;
}

// The number of strings the header promises: one header, the colours, the rows.
size_t ExpectedStrings(const std::string& header) {
  int w = 0, h = 0, colors = 0, perPixel = 0;
  if (std::sscanf(header.c_str(), "%d %d %d %d", &w, &h, &colors, &perPixel) != 4 || w <= 0 ||
      h <= 0 || colors <= 0 || perPixel <= 0 || w > 4096 || h > 4096 || colors > 65536)
    throw EInvalidGraphic("XPM image is not valid");
  return 1 + colors + h;
}

} // namespace

TPixels DecodeXpm(std::span<const uint8_t> bytes) {
  const std::vector<std::string> strings = QuotedStrings(bytes);
  if (strings.empty() || strings.size() < ExpectedStrings(strings[0]))
    throw EInvalidGraphic("XPM image is not valid");
  std::vector<const char*> lines;
  for (const std::string& s : strings)
    lines.push_back(s.c_str());
  // Colour names are looked up on the display.
  fl_open_display();
  Fl_Pixmap pixmap(lines.data());
  if (pixmap.w() <= 0 || pixmap.h() <= 0)
    throw EInvalidGraphic("XPM image is not valid");
  Fl_RGB_Image rgba(&pixmap);
  TPixels out{rgba.w(), rgba.h(), {}};
  const auto* data = reinterpret_cast<const uint8_t*>(rgba.data()[0]);
  const int depth = rgba.d();
  out.Rgba.resize(static_cast<size_t>(out.Width) * out.Height * 4);
  for (size_t i = 0; i < static_cast<size_t>(out.Width) * out.Height; ++i) {
    for (int c = 0; c < 3; ++c)
      out.Rgba[i * 4 + c] = data[i * depth + c];
    out.Rgba[i * 4 + 3] = depth == 4 ? data[i * depth + 3] : 255;
  }
  return out;
}
