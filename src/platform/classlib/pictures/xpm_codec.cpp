// XPM pictures are C source text: a header, a colour table and one string per
// row. Decoded here rather than by FLTK, whose colour lookup needs a display,
// so pictures load in command-line tools and before any window exists.
#include "platform/classlib/pictures/picture_codecs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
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

struct Header {
  int Width = 0, Height = 0, Colors = 0, CharsPerPixel = 0;
};

Header ReadHeader(const std::string& text) {
  Header h;
  if (std::sscanf(text.c_str(), "%d %d %d %d", &h.Width, &h.Height, &h.Colors, &h.CharsPerPixel) !=
          4 ||
      h.Width <= 0 || h.Height <= 0 || h.Colors <= 0 || h.CharsPerPixel <= 0 || h.Width > 4096 ||
      h.Height > 4096 || h.Colors > 65536 || h.CharsPerPixel > 4)
    throw EInvalidGraphic("XPM image is not valid");
  return h;
}

struct NamedColor {
  const char* name;
  uint32_t rgb;
};

// The names pictures of this kind use; other colours are written in hex.
constexpr std::array<NamedColor, 2> kNamedColors{{{"black", 0x000000}, {"white", 0xFFFFFF}}};

int HexDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c))
             ? c - '0'
             : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// RGBA for a colour value: "None", "#RGB", "#RRGGBB", "#RRRRGGGGBBBB" or a known name.
std::array<uint8_t, 4> ParseColor(const std::string& value) {
  if (value == "None" || value == "none")
    return {0, 0, 0, 0};
  if (!value.empty() && value[0] == '#') {
    const std::string hex = value.substr(1);
    const size_t each = hex.size() / 3;
    if (hex.size() % 3 != 0 || each == 0 || each > 4 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw EInvalidGraphic("XPM colour is not valid");
    std::array<uint8_t, 4> rgba{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c) {
      const int high = HexDigit(hex[c * each]);
      const int low = each > 1 ? HexDigit(hex[c * each + 1]) : high;
      rgba[c] = static_cast<uint8_t>(high * 16 + low);
    }
    return rgba;
  }
  for (const NamedColor& named : kNamedColors)
    if (value == named.name)
      return {static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>(named.rgb >> 8),
              static_cast<uint8_t>(named.rgb), 255};
  throw EInvalidGraphic("XPM colour is not valid");
}

// The whitespace-separated words of a colour line.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The colour line's "c" (colour display) value: the line is pairs of a key
// and its value.
std::array<uint8_t, 4> ColorOf(const std::string& rest) {
  const std::vector<std::string> words = WordsOf(rest);
  for (size_t i = 0; i + 1 < words.size(); i += 2)
    if (words[i] == "c")
      return ParseColor(words[i + 1]);
  throw EInvalidGraphic("XPM colour is not valid");
}

} // namespace

TPixels DecodeXpm(std::span<const uint8_t> bytes) {
  const std::vector<std::string> strings = QuotedStrings(bytes);
  if (strings.empty())
    throw EInvalidGraphic("XPM image is not valid");
  const Header h = ReadHeader(strings[0]);
  if (strings.size() < static_cast<size_t>(1 + h.Colors + h.Height))
    throw EInvalidGraphic("XPM image is not valid");
  std::map<std::string, std::array<uint8_t, 4>> colors;
  for (int i = 1; i <= h.Colors; ++i) {
    const std::string& line = strings[i];
    if (line.size() < static_cast<size_t>(h.CharsPerPixel))
      throw EInvalidGraphic("XPM image is not valid");
    colors[line.substr(0, h.CharsPerPixel)] = ColorOf(line.substr(h.CharsPerPixel));
  }
  TPixels out{h.Width, h.Height, std::vector<uint8_t>(static_cast<size_t>(h.Width) * h.Height * 4)};
  for (int y = 0; y < h.Height; ++y) {
    const std::string& row = strings[1 + h.Colors + y];
    if (row.size() < static_cast<size_t>(h.Width) * h.CharsPerPixel)
      throw EInvalidGraphic("XPM image is not valid");
    for (int x = 0; x < h.Width; ++x) {
      const auto color =
          colors.find(row.substr(static_cast<size_t>(x) * h.CharsPerPixel, h.CharsPerPixel));
      if (color == colors.end())
        throw EInvalidGraphic("XPM image is not valid");
      std::copy(color->second.begin(), color->second.end(),
                out.Rgba.begin() + (static_cast<size_t>(y) * h.Width + x) * 4);
    }
  }
  return out;
}
