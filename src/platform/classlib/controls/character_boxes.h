// Where a control draws the characters of its text, for a screen reader that
// asks what is shown where: the box of a run of characters, and the character
// under a point.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Where characters are drawn, in host pixels.
struct TCharacterBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// A character of a text laid out in lines: the byte offset it starts at, and its box.
struct TDrawnCharacter {
  size_t Offset = 0;
  TCharacterBox Box;
};

// The box of the characters starting in [from, to) that are drawn in view
// (characters in text order): on one line from the first to the last, over
// several the whole width of the view. None when none of them is in view.
std::optional<TCharacterBox> DrawnRangeBox(const std::vector<TDrawnCharacter>& characters,
                                           const TCharacterBox& view, size_t from, size_t to);
// The byte offset of the character drawn in view at the point, if one is.
std::optional<size_t> DrawnCharacterAt(const std::vector<TDrawnCharacter>& characters,
                                       const TCharacterBox& view, int x, int y);
