#include "receipt/journal/receipt_journal.h"

#include "platform/core/scoped_file.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr uint32_t kPrivateFolder = 0700;
constexpr uint32_t kPrivateFile = 0600;
// Appends past the receipt's own size (and at least this much) are folded
// into a new snapshot, so the journal stays within about twice the receipt.
constexpr uint64_t kLeastAppendsBeforeSnapshot = 64 * 1024;

std::string SnapshotBytes(const std::string& text, const std::string& keys,
                          const JournalTime& time) {
  JournalRecord record;
  record.SetTime(time);
  record.SetText(text);
  record.SetKeys(keys);
  return std::string(kJournalHeader) + record.Bytes();
}

// The one edit that turns before into after: what lies between their common
// start and their common end.
void AddTextChange(JournalRecord& record, const std::string& before, const std::string& after) {
  const size_t prefix = static_cast<size_t>(
      std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
      before.begin());
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  record.Edit(prefix, before.size() - prefix - suffix,
              std::string_view(after).substr(prefix, after.size() - prefix - suffix));
}

void AddKeysChange(JournalRecord& record, const std::string& before, const std::string& after) {
  if (after.starts_with(before))
    record.AppendKeys(std::string_view(after).substr(before.size()));
  else
    record.SetKeys(after);
}

} // namespace

JournalTime JournalTimeOf(const LocalTime& time) {
  return {time.year, time.month, time.day, time.hour, time.minute};
}

ReceiptJournal::ReceiptJournal(std::string folder, Environment& environment)
    : folder_(std::move(folder)), environment_(environment) {}

ReceiptJournal::~ReceiptJournal() {
  Close();
}

void ReceiptJournal::Close() {
  if (file_ >= 0)
    environment_.Close(file_);
  if (lock_ >= 0)
    environment_.Close(lock_);
  file_ = lock_ = -1;
}

int ReceiptJournal::CreateFolders() {
  for (size_t slash = folder_.find('/', 1);; slash = folder_.find('/', slash + 1)) {
    const std::string path = folder_.substr(0, slash);
    if (const int error = environment_.CreateFolder(path, kPrivateFolder); error && error != EEXIST)
      return error;
    if (slash == std::string::npos)
      return 0;
  }
}

int ReceiptJournal::ReadLeft(std::string& bytes) {
  int descriptor = -1;
  if (const int error = environment_.OpenForReading(Path(), descriptor))
    return error == ENOENT ? 0 : error;
  ScopedFile file(environment_, descriptor);
  FileStatus status;
  if (const int error = environment_.StatusOf(descriptor, status))
    return error;
  if (status.kind != FileKind::Regular)
    return EINVAL;
  char buffer[64 * 1024];
  for (;;) {
    size_t got = 0;
    if (const int error = environment_.Read(descriptor, buffer, sizeof buffer, got))
      return error;
    if (got == 0)
      return 0;
    bytes.append(buffer, got);
  }
}

int ReceiptJournal::Open(std::optional<ReceiptState>& restored) {
  restored.reset();
  if (const int error = CreateFolders())
    return error;
  if (const int error = environment_.LockFolder(folder_, lock_))
    return error;
  std::string left;
  if (const int error = ReadLeft(left)) {
    Close();
    return error;
  }
  if (const std::optional<JournalReading> reading = ReadJournal(left)) {
    const ReceiptState& state = reading->state;
    if (!state.text.empty() || !state.keys.empty())
      restored = state;
    writtenText_ = state.text;
    writtenKeys_ = state.keys;
    writtenTime_ = state.time;
  }
  // What was left already reads as this state, so nothing is written before
  // the window shows; the first write starts the journal afresh.
  needsRewrite_ = true;
  return 0;
}

int ReceiptJournal::Write(const std::string& text, const std::string& keys, const LocalTime& now) {
  if (lock_ < 0)
    return EBADF;
  // Until the first write the journal on disk is the one left, which already
  // reads as this state (or there is none and the state is empty).
  if (file_ < 0 && text == writtenText_ && keys == writtenKeys_)
    return 0;
  const JournalTime time = JournalTimeOf(now);
  if (!needsRewrite_ && Append(text, keys, time) == 0)
    return 0;
  return Rewrite(text, keys, time);
}

int ReceiptJournal::Append(const std::string& text, const std::string& keys,
                           const JournalTime& time) {
  JournalRecord record;
  if (text != writtenText_)
    AddTextChange(record, writtenText_, text);
  if (keys != writtenKeys_)
    AddKeysChange(record, writtenKeys_, keys);
  if (record.Empty())
    return 0;
  if (time != writtenTime_)
    record.SetTime(time);
  const std::string bytes = record.Bytes();
  needsRewrite_ = true; // until the record is known to be whole and synced
  if (const int error = WriteAll(environment_, file_, bytes))
    return error;
  if (const int error = environment_.Sync(file_))
    return error;
  needsRewrite_ = false;
  writtenText_ = text;
  writtenKeys_ = keys;
  writtenTime_ = time;
  appendedBytes_ += bytes.size();
  if (appendedBytes_ > std::max<uint64_t>(kLeastAppendsBeforeSnapshot, text.size() + keys.size()))
    return Rewrite(text, keys, time);
  return 0;
}

// A new journal holding one snapshot replaces the old one in a single step,
// so a crash at any point leaves one or the other whole.
int ReceiptJournal::Rewrite(const std::string& text, const std::string& keys,
                            const JournalTime& time) {
  needsRewrite_ = true;
  const std::string fresh = Path() + ".new";
  if (const int error = environment_.Remove(fresh); error && error != ENOENT)
    return error;
  int descriptor = -1;
  if (const int error = environment_.CreateNew(fresh, kPrivateFile, descriptor))
    return error;
  int error = WriteAll(environment_, descriptor, SnapshotBytes(text, keys, time));
  if (!error)
    error = environment_.Sync(descriptor);
  if (!error)
    error = environment_.Rename(fresh, Path());
  if (error) {
    environment_.Close(descriptor);
    environment_.Remove(fresh);
    return error;
  }
  if (file_ >= 0)
    environment_.Close(file_);
  file_ = descriptor;
  writtenText_ = text;
  writtenKeys_ = keys;
  writtenTime_ = time;
  appendedBytes_ = 0;
  // Until the folder is synced the rename may not survive a power cut: if it
  // fails, the next write starts afresh.
  const int syncError = environment_.SyncFolder(folder_);
  needsRewrite_ = syncError != 0;
  return syncError;
}

void ReceiptJournal::Remove() {
  if (lock_ >= 0)
    environment_.Remove(Path());
  Close();
}
