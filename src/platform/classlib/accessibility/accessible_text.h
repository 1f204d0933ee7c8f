// An accessible's text as the bus reads it: characters of its bus rendering
// (bus_text.h), with the ranges a screen reader asks for (a character, a word,
// a line) and the change between two versions of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bus's text boundaries (GetTextAtOffset's kinds).
enum TTextBoundary : uint32_t {
  tbChar,
  tbWordStart,
  tbWordEnd,
  tbSentenceStart,
  tbSentenceEnd,
  tbLineStart,
  tbLineEnd
};

struct TTextRange {
  size_t From = 0;
  size_t To = 0;
};

class TAccessibleText {
public:
  explicit TAccessibleText(std::string_view bytes);

  const std::u32string& Chars() const { return chars_; }
  size_t Length() const { return chars_.size(); }
  // Characters [from, to), to clamped to the end, as UTF-8.
  std::string Range(size_t from, size_t to) const;
  char32_t CharacterAt(size_t offset) const;
  // The word or line around offset (a sentence is read as a line), or the one
  // before it (shift -1) or after it (shift 1).
  TTextRange BoundaryRange(size_t offset, TTextBoundary boundary, int shift) const;
  // GetStringAtOffset's granularities: a character, a word, a sentence, a line, a paragraph.
  TTextRange GranularityRange(size_t offset, uint32_t granularity) const;

private:
  TTextRange WordAt(size_t offset) const;
  TTextRange LineAt(size_t offset) const;

  std::u32string chars_;
};

// Where two texts differ: at `At`, `Removed` gave way to `Inserted`.
struct TTextChange {
  size_t At = 0;
  std::u32string Removed;
  std::u32string Inserted;
};
TTextChange Difference(std::u32string_view before, std::u32string_view after);
// The same between the bus renderings of two texts' bytes, rendering only the
// lines that differ: a long receipt grows by a line or two at a time.
TTextChange TextDifference(std::string_view before, std::string_view after);

std::string EncodeUtf8(std::u32string_view chars);
