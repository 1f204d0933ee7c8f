/*
 * Turns a text's bytes into the characters of its bus rendering and answers offset questions about
 * them. The constructor renders and decodes once, so the offsets and ranges here count code
 * points, not bytes, and results are encoded back to UTF-8 on the way out. BoundaryRange finds the
 * unit around an offset through WordAt or LineAt and steps to a neighbour from that unit's edges.
 * TextDifference narrows two byte strings to their differing lines, then lets Difference compare
 * the rendered characters.
 */
#include "platform/classlib/accessibility/accessible_text.h"

#include "platform/classlib/accessibility/bus_text.h"
#include "platform/core/unicode.h"

#include <algorithm>

namespace {

// Decodes well-formed UTF-8, which the bus rendering always is.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string chars;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, so C3 & 1F gives 3,
    // and shifting in 29 from A9 gives E9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      code = (code << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    chars += code;
    i += length;
  }
  return chars;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

TAccessibleText::TAccessibleText(std::string_view bytes) : chars_(DecodeUtf8(BusText(bytes))) {}

std::string TAccessibleText::Range(size_t from, size_t to) const {
  // from is clamped first because it is the lower bound for to, and std::clamp needs that bound to
  // be no greater than the upper one. A to before from yields an empty string.
  from = std::min(from, chars_.size());
  to = std::clamp(to, from, chars_.size());
  return EncodeUtf8(std::u32string_view(chars_).substr(from, to - from));
}

char32_t TAccessibleText::CharacterAt(size_t offset) const {
  return offset < chars_.size() ? chars_[offset] : 0;
}

// A word runs from its first letter to the next word's first letter.
TTextRange TAccessibleText::WordAt(size_t offset) const {
  size_t from = std::min(offset, chars_.size());
  // Trailing spaces belong to the word before them: in "ab cd" offsets 0 to 2 all give {0, 3}.
  // from may equal the size here, where indexing the string reads a null character, which is no
  // space; so the end of a text that ends in a space gives an empty range.
  while (from > 0 && !(IsSpace(chars_[from - 1]) && !IsSpace(chars_[from])))
    --from;
  size_t to = from;
  while (to < chars_.size() && !IsSpace(chars_[to]))
    ++to;
  while (to < chars_.size() && IsSpace(chars_[to]))
    ++to;
  return {from, to};
}

// A line runs from its first character through its line end (LF, CR LF or a lone CR).
TTextRange TAccessibleText::LineAt(size_t offset) const {
  // The CR of a CR LF does not end the line, so the pair stays together: "a\r\nb" splits into {0,
  // 3} and {3, 4}.
  const auto endsLine = [&](size_t at) {
    return chars_[at] == '\n' ||
           (chars_[at] == '\r' && (at + 1 == chars_.size() || chars_[at + 1] != '\n'));
  };
  size_t from = std::min(offset, chars_.size());
  while (from > 0 && !endsLine(from - 1))
    --from;
  size_t to = from;
  while (to < chars_.size() && !endsLine(to))
    ++to;
  // to stands on the line end itself, so one more takes it in; the last line may have none, hence
  // the limit.
  return {from, std::min(to + 1, chars_.size())};
}

TTextRange TAccessibleText::BoundaryRange(size_t offset, TTextBoundary boundary, int shift) const {
  const auto at = [&](size_t where) -> TTextRange {
    switch (boundary) {
    case tbChar:
      return {std::min(where, chars_.size()), std::min(where + 1, chars_.size())};
    case tbWordStart:
    case tbWordEnd:
      return WordAt(where);
    default:
      return LineAt(where);
    }
  };
  TTextRange range = at(offset);
  // Ranges are half-open and adjoin, so From - 1 lies in the unit before and To is the first
  // character of the unit after. Only the sign of shift counts. With no such neighbour the range
  // is empty, at the start or the end of the text.
  if (shift < 0)
    return range.From == 0 ? TTextRange{} : at(range.From - 1);
  if (shift > 0)
    return range.To >= chars_.size() ? TTextRange{chars_.size(), chars_.size()} : at(range.To);
  return range;
}

TTextRange TAccessibleText::GranularityRange(size_t offset, uint32_t granularity) const {
  // Indexed by granularity, so sentence, line and paragraph are all read as a line, as is a value
  // above 4.
  constexpr TTextBoundary kBoundaries[] = {tbChar, tbWordStart, tbLineStart, tbLineStart,
                                           tbLineStart};
  return BoundaryRange(offset, kBoundaries[std::min<uint32_t>(granularity, 4)], 0);
}

TTextChange Difference(std::u32string_view before, std::u32string_view after) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  size_t suffix = 0;
  // The suffix may not reach into the common prefix, or repeated characters would be counted
  // twice: "aa" to "aaa" has prefix 2 and suffix 0, giving At 2 with "a" inserted.
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  return {prefix, std::u32string(before.substr(prefix, before.size() - prefix - suffix)),
          std::u32string(after.substr(prefix, after.size() - prefix - suffix))};
}

// Lines are rendered each on its own (no byte sequence spans a line feed), so
// the common lines at both ends are left out and only the middle is rendered.
TTextChange TextDifference(std::string_view before, std::string_view after) {
  const auto lineStart = [](std::string_view text, size_t at) {
    return at == 0 || text[at - 1] == '\n';
  };
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  // Back to the start of a line, so that rendering begins on a whole one. Checking before is
  // enough, as both texts are equal up to prefix.
  while (!lineStart(before, prefix))
    --prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  // The common end must begin a line in both texts, since what precedes it differs. For "a\nbc\n"
  // to "a\nbd\n" prefix falls from 3 to 2 and suffix from 1 to 0, leaving "bc\n" and "bd\n" to
  // render.
  while (suffix > 0 &&
         !(lineStart(before, before.size() - suffix) && lineStart(after, after.size() - suffix)))
    --suffix;
  const TAccessibleText middleBefore(before.substr(prefix, before.size() - suffix - prefix));
  const TAccessibleText middleAfter(after.substr(prefix, after.size() - suffix - prefix));
  TTextChange change = Difference(middleBefore.Chars(), middleAfter.Chars());
  // Difference counted from the start of the middle, and prefix is in bytes, so the skipped lines
  // are added as an offset in the rendering.
  change.At += BusOffset(before, prefix);
  return change;
}

std::string EncodeUtf8(std::u32string_view chars) {
  std::string text;
  for (const char32_t c : chars)
    AppendUtf8(text, c);
  return text;
}
