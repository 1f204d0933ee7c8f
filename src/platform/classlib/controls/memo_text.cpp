#include "platform/classlib/controls/memo_text.h"

#include <algorithm>

size_t Utf8SequenceLength(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(at);
  size_t length;
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  else
    return 0;
  if (s.size() - at < length || byte(at + 1) < low || byte(at + 1) > high)
    return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
      return 0;
  return length;
}

namespace {

void AppendCodePoint(std::string& out, char32_t c) {
  out += static_cast<char>(0xE0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// Line ends in a run of whole lines (a CR LF counts once).
size_t CountLineEnds(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')))
      ++count;
  return count;
}

} // namespace

size_t TMemoText::LineCount() const {
  const bool open = !bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r';
  return lineEnds_ + (open ? 1 : 0);
}

size_t TMemoText::LineEnd(size_t at) const {
  size_t p = at;
  while (p < bytes_.size() && bytes_[p] != '\n' && bytes_[p] != '\r')
    ++p;
  if (p < bytes_.size())
    p += bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n' ? 2 : 1;
  return p;
}

size_t TMemoText::FirstUnitAtOrAfter(size_t byte) const {
  return std::lower_bound(units_.begin(), units_.end(), byte,
                          [](const Unit& u, size_t b) { return u.Byte < b; }) -
         units_.begin();
}

size_t TMemoText::FirstUnitShownAtOrAfter(size_t displayOffset) const {
  return std::lower_bound(units_.begin(), units_.end(), displayOffset,
                          [](const Unit& u, size_t d) { return u.Display < d; }) -
         units_.begin();
}

bool TMemoText::IsSegmentBreakAt(size_t byte) const {
  const size_t i = FirstUnitAtOrAfter(byte);
  return i < units_.size() && units_[i].Byte == byte && units_[i].ByteLength == 0;
}

bool TMemoText::IsSegmentBreak(size_t displayOffset) const {
  const size_t i = FirstUnitShownAtOrAfter(displayOffset);
  return i < units_.size() && units_[i].Display == displayOffset && units_[i].ByteLength == 0;
}

std::string TMemoText::WithoutSegmentBreaks(size_t from, std::string_view shown) const {
  std::string text;
  size_t copied = 0;
  for (size_t i = FirstUnitShownAtOrAfter(from);
       i < units_.size() && units_[i].Display < from + shown.size(); ++i) {
    if (units_[i].ByteLength != 0)
      continue;
    text.append(shown, copied, units_[i].Display - from - copied);
    copied = units_[i].Display - from + 1;
  }
  text.append(shown, copied);
  return text;
}

namespace {

// A segment of kSegmentChars characters holds at most this many bytes; the
// searches for segment ends look no further.
constexpr size_t kSegmentBytes = 4 * TMemoText::kSegmentChars + 4;
// Bytes that may join into one shown character.
constexpr size_t kSequenceReach = 3;

} // namespace

// The line's start or end is found first: in a text of short lines it is a
// few bytes away, and only the units between it and `at` can hold the segment
// break looked for, where a search up to the reach of a whole segment would pass
// every line end of kSegmentBytes bytes.
size_t TMemoText::SegmentStart(size_t at) const {
  const auto startsLine = [&](size_t p) {
    const char before = bytes_[p - 1];
    return before == '\n' || (before == '\r' && (p == bytes_.size() || bytes_[p] != '\n'));
  };
  const size_t limit = at > kSegmentBytes ? at - kSegmentBytes : 0;
  size_t p = at;
  while (p > limit && !startsLine(p))
    --p;
  size_t floor = 0;
  for (size_t i = at > kSequenceReach ? FirstUnitAtOrAfter(at - kSequenceReach + 1) : 0;
       i > 0 && units_[i - 1].Byte >= p; --i) {
    if (units_[i - 1].ByteLength == 0) {
      floor = units_[i - 1].Byte;
      break;
    }
  }
  p = std::max(p, floor);
  while (p > floor && !startsLine(p))
    --p;
  return p;
}

size_t TMemoText::SegmentEnd(size_t at) const {
  const auto endsLine = [&](size_t p) { return bytes_[p] == '\n' || bytes_[p] == '\r'; };
  const size_t limit = std::min(at + kSegmentBytes, bytes_.size());
  size_t p = at;
  while (p < limit && !endsLine(p))
    ++p;
  size_t ceiling = bytes_.size();
  for (size_t i = FirstUnitAtOrAfter(at + kSequenceReach + 1);
       i < units_.size() && units_[i].Byte <= p; ++i) {
    if (units_[i].ByteLength == 0) {
      ceiling = units_[i].Byte;
      break;
    }
  }
  p = std::min(p, ceiling);
  while (p < ceiling && !endsLine(p))
    ++p;
  if (p < ceiling)
    p += bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n' ? 2 : 1;
  return p;
}

size_t TMemoText::DisplayOffset(size_t byteOffset) const {
  const size_t i = FirstUnitAtOrAfter(byteOffset);
  if (i == 0)
    return byteOffset;
  // An offset inside a unit (between a CR and its LF) stands for its end.
  const Unit& u = units_[i - 1];
  const size_t unitEnd = size_t{u.Byte} + u.ByteLength;
  return u.Display + u.DisplayLength + (std::max(byteOffset, unitEnd) - unitEnd);
}

size_t TMemoText::ByteOffset(size_t displayOffset) const {
  auto it = std::lower_bound(units_.begin(), units_.end(), displayOffset,
                             [](const Unit& u, size_t d) { return u.Display < d; });
  if (it == units_.begin())
    return displayOffset;
  const Unit& u = *(it - 1);
  return size_t{u.Byte} + u.ByteLength + (displayOffset - (size_t{u.Display} + u.DisplayLength));
}

namespace {

// Room for a text to grow to twice what it became, made when it grows past its
// room: made at a large change (a load), the copy that growing costs falls there
// and not on a later key. Room not used costs no memory.
template <typename Store>
void MakeRoom(Store& store, size_t size) {
  if (store.capacity() < size)
    store.reserve(2 * size);
}

} // namespace

void TMemoText::SpliceUnits(size_t first, size_t last, std::vector<Unit> units,
                            std::ptrdiff_t byteShift, std::ptrdiff_t displayShift) {
  MakeRoom(units_, units_.size() - (last - first) + units.size());
  for (size_t i = last; i < units_.size(); ++i) {
    units_[i].Byte += byteShift;
    units_[i].Display += displayShift;
  }
  units_.erase(units_.begin() + first, units_.begin() + last);
  units_.insert(units_.begin() + first, units.begin(), units.end());
  displayLength_ += displayShift;
}

TViewChange TMemoText::Replace(size_t from, size_t to, std::string_view bytes) {
  // Whole segments are shown afresh: a byte sequence or a CR LF never spans a
  // line end or a segment break, so what lies outside them keeps its look.
  // The segment before `from` is included, since its last byte may join the new ones.
  size_t start = SegmentStart(from > 0 ? from - 1 : 0);
  size_t end = SegmentEnd(to);
  std::string region = bytes_.substr(start, from - start);
  region += bytes;
  region.append(bytes_, to, end - to);
  // A new CR at the end of the region pairs with an LF that follows it.
  while (!region.empty() && region.back() == '\r' && end < bytes_.size() && bytes_[end] == '\n') {
    const size_t next = LineEnd(end);
    region.append(bytes_, end, next - end);
    end = next;
  }
  const size_t displayStart = DisplayOffset(start);
  const size_t displayEnd = DisplayOffset(end);

  TViewChange change{displayStart, displayEnd, {}};
  std::string& shown = change.Text;
  std::vector<Unit> units;
  const auto unit = [&](size_t at, size_t byteLength, size_t displayFrom) {
    units.push_back(
        {static_cast<uint32_t>(start + at), static_cast<uint32_t>(displayStart + displayFrom),
         static_cast<uint8_t>(byteLength), static_cast<uint8_t>(shown.size() - displayFrom)});
  };
  size_t lineChars = 0;
  const auto segmentBreak = [&](size_t at) {
    const size_t displayFrom = shown.size();
    shown += '\n';
    unit(at, 0, displayFrom);
    lineChars = 0;
  };
  // The break the region starts at went with the units it replaces.
  if (IsSegmentBreakAt(start))
    segmentBreak(0);
  for (size_t i = 0; i < region.size();) {
    const auto c = static_cast<uint8_t>(region[i]);
    const bool lineEnd = c == '\r' || c == '\n';
    if (!lineEnd && lineChars == kSegmentChars)
      segmentBreak(i);
    lineChars = lineEnd ? 0 : lineChars + 1;
    const size_t displayFrom = shown.size();
    if (c == '\r') {
      const size_t length = i + 1 < region.size() && region[i + 1] == '\n' ? 2 : 1;
      shown += '\n';
      unit(i, length, displayFrom);
      i += length;
    } else if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
      shown += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      AppendCodePoint(shown, c == 0x7F ? 0x2421 : 0x2400 + c);
      unit(i, 1, displayFrom);
      ++i;
    } else if (const size_t length = Utf8SequenceLength(region, i)) {
      shown.append(region, i, length);
      i += length;
    } else {
      AppendCodePoint(shown, 0xFFFD);
      unit(i, 1, displayFrom);
      ++i;
    }
  }
  SpliceUnits(FirstUnitAtOrAfter(start), FirstUnitAtOrAfter(end), std::move(units),
              static_cast<std::ptrdiff_t>(region.size()) - static_cast<std::ptrdiff_t>(end - start),
              static_cast<std::ptrdiff_t>(shown.size()) -
                  static_cast<std::ptrdiff_t>(displayEnd - displayStart));
  lineEnds_ += CountLineEnds(region);
  lineEnds_ -= CountLineEnds(std::string_view(bytes_).substr(start, end - start));
  MakeRoom(bytes_, bytes_.size() - (end - start) + region.size());
  bytes_.replace(start, end - start, region);
  return change;
}

void TMemoText::TakeViewEdit(size_t at, size_t removed, std::string_view inserted) {
  const size_t from = ByteOffset(at);
  const size_t to = ByteOffset(at + removed);
  std::string bytes;
  std::vector<Unit> units;
  for (size_t i = 0; i < inserted.size(); ++i) {
    if (inserted[i] == '\n') {
      units.push_back(
          {static_cast<uint32_t>(from + bytes.size()), static_cast<uint32_t>(at + i), 2, 1});
      bytes += "\r\n";
    } else {
      bytes += inserted[i];
    }
  }
  // Units go by where they are shown: a segment break the user removed has no bytes.
  SpliceUnits(FirstUnitShownAtOrAfter(at), FirstUnitShownAtOrAfter(at + removed), std::move(units),
              static_cast<std::ptrdiff_t>(bytes.size()) - static_cast<std::ptrdiff_t>(to - from),
              static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed));
  // The edit may split or join a CR LF at its edges, so a byte either side is counted again.
  const size_t edgeFrom = from > 0 ? from - 1 : 0, edgeTo = std::min(to + 1, bytes_.size());
  lineEnds_ -= CountLineEnds(std::string_view(bytes_).substr(edgeFrom, edgeTo - edgeFrom));
  MakeRoom(bytes_, bytes_.size() - (to - from) + bytes.size());
  bytes_.replace(from, to - from, bytes);
  const size_t newEdgeTo = edgeTo + bytes.size() - (to - from);
  lineEnds_ += CountLineEnds(std::string_view(bytes_).substr(edgeFrom, newEdgeTo - edgeFrom));
  // The marked range moves with the edit.
  if (NeedsNormalizing() && dirtyFrom_ >= to)
    dirtyFrom_ += bytes.size() - (to - from);
  if (NeedsNormalizing() && dirtyTo_ >= to)
    dirtyTo_ += bytes.size() - (to - from);
  dirtyFrom_ = std::min(dirtyFrom_, from);
  dirtyTo_ = std::max(dirtyTo_, std::min(from + bytes.size(), bytes_.size()));
}

TViewChange TMemoText::Normalize() {
  if (!NeedsNormalizing())
    return {};
  const size_t from = std::min(dirtyFrom_, bytes_.size());
  const size_t to = std::min(std::max(dirtyTo_, from), bytes_.size());
  dirtyFrom_ = SIZE_MAX;
  dirtyTo_ = 0;
  return Replace(from, to, std::string(bytes_, from, to - from));
}
