/*
 * Answers two questions about characters already drawn: which box covers a range of offsets, and
 * which offset lies under a point. Both clip each character horizontally to the view first, so one
 * scrolled out of sight is neither covered nor hit.
 */
#include "platform/classlib/controls/character_boxes.h"

#include <algorithm>

namespace {

// Right and bottom edges are excluded, so a point between two touching boxes belongs to one only.
bool Contains(const TCharacterBox& box, int x, int y) {
  return x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
}

// A character's part in view; a character scrolled or clipped out of it has no width left.
TCharacterBox InView(const TCharacterBox& box, const TCharacterBox& view) {
  const int left = std::max(box.X, view.X);
  const int right = std::min(box.X + box.Width, view.X + view.Width);
  return {left, box.Y, std::max(0, right - left), box.Height};
}

} // namespace

std::optional<TCharacterBox> DrawnRangeBox(const std::vector<TDrawnCharacter>& characters,
                                           const TCharacterBox& view, size_t from, size_t to) {
  // First and last follow the vector's order, which must therefore be reading order.
  std::optional<TCharacterBox> first, last;
  for (const TDrawnCharacter& character : characters) {
    const TCharacterBox box = InView(character.Box, view);
    if (character.Offset < from || character.Offset >= to || box.Width == 0)
      continue;
    if (!first)
      first = box;
    last = box;
  }
  if (!first)
    return std::nullopt;
  // On one line, boxes from X 10 to X 30 with a last width of 8 give 28. Across lines the box
  // spans the view's full width.
  if (first->Y == last->Y)
    return TCharacterBox{first->X, first->Y, last->X + last->Width - first->X, first->Height};
  return TCharacterBox{view.X, first->Y, view.Width, last->Y + last->Height - first->Y};
}

std::optional<size_t> DrawnCharacterAt(const std::vector<TDrawnCharacter>& characters,
                                       const TCharacterBox& view, int x, int y) {
  for (const TDrawnCharacter& character : characters)
    if (Contains(InView(character.Box, view), x, y))
      return character.Offset;
  return std::nullopt;
}
