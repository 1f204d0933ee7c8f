// The receipt journal's file format: the receipt's text and pending keys as
// a snapshot followed by the changes made since, so that keeping a change
// costs the change and not the whole receipt.
//
// A journal starts with the 8 bytes "TSJRNL1\n". Records follow, each:
//   u32 payload length, u32 CRC-32 (zlib's) of the payload, then the payload,
// all numbers little-endian. A payload is one or more operations, applied in
// order; a record is what one moment of the program changed, so it is kept
// or lost whole:
//   'T' u16 year, u8 month, u8 day, u8 hour, u8 minute: the time of the change
//   'S' u64 n, n bytes: the whole text becomes these bytes
//   'E' u64 at, u64 removed, u64 n, n bytes: text bytes [at, at + removed)
//       become these bytes
//   'K' u64 n, n bytes: the pending keys become these bytes
//   'A' u64 n, n bytes: these bytes are added to the end of the pending keys
// Reading stops at the first record that is cut short, fails its checksum or
// does not fit the text: a crash while writing costs only that record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kJournalHeader = "TSJRNL1\n";

struct JournalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  bool operator==(const JournalTime&) const = default;
};

struct ReceiptState {
  std::string text;
  std::string keys;
  JournalTime time;
};

// One record, built operation by operation.
class JournalRecord {
public:
  void SetTime(const JournalTime& time);
  void SetText(std::string_view text);
  void Edit(uint64_t at, uint64_t removed, std::string_view inserted);
  void SetKeys(std::string_view keys);
  void AppendKeys(std::string_view keys);

  bool Empty() const { return payload_.empty(); }
  // The record as it goes into the file: length, checksum and payload.
  std::string Bytes() const;

private:
  void Add(char operation, std::string_view bytes);

  std::string payload_;
};

struct JournalReading {
  ReceiptState state;
  size_t records = 0;      // the records taken
  size_t ignoredBytes = 0; // after the last record taken: a torn or damaged tail
};

// The state a journal's bytes hold; nothing when they do not start with the header.
std::optional<JournalReading> ReadJournal(std::string_view bytes);
