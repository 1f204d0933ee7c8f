/*
 * Encodes receipt changes into checksummed records and replays a journal's bytes into a state.
 * When writing, operations append to one payload, and Bytes puts its length and checksum in front.
 * When reading, ReadJournal walks the records, checks each one and hands its payload to Apply,
 * which parses it through PayloadReader. The state moves on only after a whole record has been
 * applied, so the result is that of the last record taken.
 */
#include "receipt/journal/journal_format.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Low byte first: 258 in 2 bytes goes out as 2, then 1.
void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Checksum(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: large payloads go in pieces.
  constexpr size_t piece = 1u << 30;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t length = std::min(piece, bytes.size() - at);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(length));
  }
  return static_cast<uint32_t>(crc);
}

// Reads numbers and byte strings from a payload; any read past its end marks it bad.
class PayloadReader {
public:
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  bool Bad() const { return bad_; }

  uint64_t Number(int size) {
    // at_ never passes the end, so this subtraction cannot wrap.
    if (bytes_.size() - at_ < static_cast<size_t>(size)) {
      bad_ = true;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += size;
    return value;
  }

  std::string_view Text() {
    const uint64_t length = Number(8);
    // The length comes from the file and can be near 2^64, where at_ + length would wrap and pass.
    if (bad_ || bytes_.size() - at_ < length) {
      bad_ = true;
      return {};
    }
    const std::string_view text = bytes_.substr(at_, length);
    at_ += length;
    return text;
  }

private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool bad_ = false;
};

// Applies a record's operations to a copy of the state; false when one does not fit.
bool Apply(std::string_view payload, ReceiptState& state) {
  // Working on a copy leaves the caller's state untouched when a later operation in the record
  // fails.
  ReceiptState next = state;
  PayloadReader reader(payload);
  while (!reader.AtEnd() && !reader.Bad()) {
    switch (static_cast<char>(reader.Number(1))) {
    case 'T':
      next.time.year = static_cast<int>(reader.Number(2));
      next.time.month = static_cast<int>(reader.Number(1));
      next.time.day = static_cast<int>(reader.Number(1));
      next.time.hour = static_cast<int>(reader.Number(1));
      next.time.minute = static_cast<int>(reader.Number(1));
      break;
    case 'S':
      next.text = reader.Text();
      break;
    case 'E': {
      const uint64_t at = reader.Number(8);
      const uint64_t removed = reader.Number(8);
      const std::string_view inserted = reader.Text();
      // Checked before the edit, since replace throws when at lies past the end. With 10 bytes of
      // text, at 8 and removed 3 is refused because only 2 bytes remain.
      if (reader.Bad() || at > next.text.size() || removed > next.text.size() - at)
        return false;
      next.text.replace(at, removed, inserted);
      break;
    }
    case 'K':
      next.keys = reader.Text();
      break;
    case 'A':
      next.keys += reader.Text();
      break;
    default:
      return false;
    }
  }
  // A short read in the other operations may have put zeros or empty text into next; this discards
  // them.
  if (reader.Bad())
    return false;
  state = std::move(next);
  return true;
}

} // namespace

void JournalRecord::SetTime(const JournalTime& time) {
  payload_ += 'T';
  PutNumber(payload_, static_cast<uint64_t>(time.year), 2);
  PutNumber(payload_, static_cast<uint64_t>(time.month), 1);
  PutNumber(payload_, static_cast<uint64_t>(time.day), 1);
  PutNumber(payload_, static_cast<uint64_t>(time.hour), 1);
  PutNumber(payload_, static_cast<uint64_t>(time.minute), 1);
}

void JournalRecord::SetText(std::string_view text) {
  Add('S', text);
}

void JournalRecord::Edit(uint64_t at, uint64_t removed, std::string_view inserted) {
  payload_ += 'E';
  PutNumber(payload_, at, 8);
  PutNumber(payload_, removed, 8);
  PutNumber(payload_, inserted.size(), 8);
  payload_ += inserted;
}

void JournalRecord::SetKeys(std::string_view keys) {
  Add('K', keys);
}

void JournalRecord::AppendKeys(std::string_view keys) {
  Add('A', keys);
}

void JournalRecord::Add(char operation, std::string_view bytes) {
  payload_ += operation;
  PutNumber(payload_, bytes.size(), 8);
  payload_ += bytes;
}

std::string JournalRecord::Bytes() const {
  std::string bytes;
  bytes.reserve(8 + payload_.size());
  PutNumber(bytes, payload_.size(), 4);
  PutNumber(bytes, Checksum(payload_), 4);
  return bytes + payload_;
}

std::optional<JournalReading> ReadJournal(std::string_view bytes) {
  if (!bytes.starts_with(kJournalHeader))
    return std::nullopt;
  JournalReading reading;
  size_t at = kJournalHeader.size();
  while (bytes.size() - at >= 8) {
    PayloadReader head(bytes.substr(at, 8));
    const uint64_t length = head.Number(4);
    const uint64_t checksum = head.Number(4);
    if (bytes.size() - at - 8 < length)
      break;
    const std::string_view payload = bytes.substr(at + 8, length);
    // The CRC-32 of no bytes is 0, so a zero-filled tail would pass the checksum, 8 bytes at a
    // time, without the length test.
    if (length == 0 || Checksum(payload) != checksum || !Apply(payload, reading.state))
      break;
    // Moves only past a record that was applied, so after a break the rest counts as ignored.
    at += 8 + length;
    ++reading.records;
  }
  reading.ignoredBytes = bytes.size() - at;
  return reading;
}
