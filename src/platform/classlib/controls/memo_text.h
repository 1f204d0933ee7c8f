// The memo's text: its exact bytes, and how they map onto the text FLTK shows.
// FLTK's buffer holds well-formed UTF-8 with LF line ends only, so each byte
// run it cannot hold as it is becomes one "unit" shown as one character: CR LF
// and a lone CR show a line break, NUL and other control bytes their control
// picture (U+2400 + byte), a byte that is not well-formed UTF-8 U+FFFD.
// Everything else is shown as it is stored.
// A line longer than kSegmentChars shown characters is shown in segments
// separated by a break that stands for no byte: FLTK lays out a wrapped line
// from its start after every change, which a line of megabytes makes slow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Replace the shown text [From, To) with Text.
struct TViewChange {
  size_t From = 0;
  size_t To = 0;
  std::string Text;
};

class TMemoText {
public:
  static constexpr size_t kSegmentChars = 2048;

  const std::string& Bytes() const { return bytes_; }
  size_t DisplayLength() const { return displayLength_; }
  // Lines as TStrings counts them: a final line end adds none.
  size_t LineCount() const;

  // Replaces the bytes [from, to) with `bytes`; the shown text changes as returned.
  TViewChange Replace(size_t from, size_t to, std::string_view bytes);
  TViewChange SetBytes(std::string_view bytes) { return Replace(0, bytes_.size(), bytes); }
  TViewChange Append(std::string_view bytes) {
    return Replace(bytes_.size(), bytes_.size(), bytes);
  }

  // The user changed the shown text: `removed` characters' bytes at `at` gave
  // way to `inserted`, a line break of which is stored as CR LF. The shown text
  // is taken as it is; Normalize then gives the change that shows the new
  // bytes as they would be shown afresh.
  void TakeViewEdit(size_t at, size_t removed, std::string_view inserted);
  TViewChange Normalize();
  bool NeedsNormalizing() const { return dirtyFrom_ <= dirtyTo_; }

  size_t ByteOffset(size_t displayOffset) const;
  size_t DisplayOffset(size_t byteOffset) const;
  // Whether the shown character at `displayOffset` is a segment break.
  bool IsSegmentBreak(size_t displayOffset) const;
  // Shown text [from, to) that starts at display offset `from`, without its segment breaks.
  std::string WithoutSegmentBreaks(size_t from, std::string_view shown) const;

private:
  // Offsets fit in 32 bits, and a large text's units take half the room: FLTK
  // counts the shown text's bytes in an int, and a shown byte stands for at
  // most two of the text's (CR LF).
  struct Unit {
    uint32_t Byte;
    uint32_t Display;
    uint8_t ByteLength;
    uint8_t DisplayLength;
  };

  size_t LineEnd(size_t at) const;
  // The start of the segment holding `at`, and the end of the one holding
  // `at`; a segment break nearer than a byte sequence's length is passed, so
  // bytes that may join across it are shown afresh together.
  size_t SegmentStart(size_t at) const;
  size_t SegmentEnd(size_t at) const;
  bool IsSegmentBreakAt(size_t byte) const;
  size_t FirstUnitAtOrAfter(size_t byte) const;
  size_t FirstUnitShownAtOrAfter(size_t displayOffset) const;
  // Puts `units` in place of units_[first, last) and moves later ones.
  void SpliceUnits(size_t first, size_t last, std::vector<Unit> units, std::ptrdiff_t byteShift,
                   std::ptrdiff_t displayShift);

  std::string bytes_;
  size_t displayLength_ = 0;
  size_t lineEnds_ = 0;     // CR LF, lone CR and lone LF
  std::vector<Unit> units_; // sorted, non-overlapping; a segment break has no bytes
  size_t dirtyFrom_ = SIZE_MAX;
  size_t dirtyTo_ = 0;
};

// Length of the well-formed multi-byte UTF-8 sequence starting at `at`, or 0.
size_t Utf8SequenceLength(std::string_view s, size_t at);
