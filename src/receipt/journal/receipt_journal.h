// The receipt journal: a copy of the receipt's text and pending keys in a
// folder of the user's state, kept while the program runs, so that an end
// the user did not choose (a kill, a crash, a logout, a power cut) does not
// cost the receipt. Each write adds only what changed since the last one
// and syncs it; now and then, and at the first write of each run, the
// journal is rewritten as one snapshot so that it stays about the size of the
// receipt. One process at a time owns the folder (a lock). All file work goes
// through the environment the journal was made with, which owns the
// descriptors it keeps open between calls. See journal_format.h for the bytes.
#pragma once

#include "platform/core/environment.h"
#include "receipt/journal/journal_format.h"

#include <optional>
#include <string>

class ReceiptJournal {
public:
  // REQUIRES: folder is absolute; environment outlives the journal.
  ReceiptJournal(std::string folder, Environment& environment);
  ~ReceiptJournal();
  ReceiptJournal(const ReceiptJournal&) = delete;
  ReceiptJournal& operator=(const ReceiptJournal&) = delete;

  // Creates the folder where needed, takes its lock and reads what an
  // earlier run left, writing nothing: a start costs no sync. Returns 0 or
  // the errno of the step that failed (EWOULDBLOCK: another process owns the
  // folder); restored is set when a receipt or pending keys were left.
  int Open(std::optional<ReceiptState>& restored);
  bool IsOpen() const { return lock_ >= 0; }

  // Makes the journal hold this state, durably, before it returns. After a
  // failure the next write rewrites it whole; a failing append is retried at
  // once that way, and only then is its errno returned.
  int Write(const std::string& text, const std::string& keys, const LocalTime& now);

  // The user chose to end: the journal goes, and the lock with it.
  void Remove();

  std::string Path() const { return folder_ + "/receipt.journal"; }

private:
  int Append(const std::string& text, const std::string& keys, const JournalTime& time);
  int Rewrite(const std::string& text, const std::string& keys, const JournalTime& time);
  int CreateFolders();
  int ReadLeft(std::string& bytes);
  void Close();

  std::string folder_;
  Environment& environment_;
  int lock_ = -1;
  int file_ = -1;
  bool needsRewrite_ = false;
  std::string writtenText_;
  std::string writtenKeys_;
  JournalTime writtenTime_;
  uint64_t appendedBytes_ = 0; // since the last snapshot
};

JournalTime JournalTimeOf(const LocalTime& time);
