// Writes the receipt journal on a thread of its own, so that writing and
// syncing a large receipt never holds up the user's keys. A state handed over
// while a write is under way waits, and only the newest one waiting is written.
// The thread starts at the first state handed over: a run that changes nothing
// pays for no thread's stack and pages.
#pragma once

#include "platform/core/environment.h"
#include "receipt/journal/receipt_journal.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class JournalWriter {
public:
  // REQUIRES: the journal is open and outlives the writer, and nobody else
  // uses it while a write is under way or waiting.
  explicit JournalWriter(ReceiptJournal& journal);
  // Waits for the write under way; a state still waiting is dropped.
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Starts the thread at the first call.
  void Write(std::string text, std::string keys, const LocalTime& now);
  // Once every state handed over is written: the errno of the last write, 0
  // when it held; nothing while a write is under way or waiting.
  std::optional<int> Result();
  // Waits until every state handed over is written; then as Result.
  int WaitWritten();

private:
  struct State {
    std::string text;
    std::string keys;
    LocalTime now;
  };

  void Run();

  ReceiptJournal& journal_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<State> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  int lastError_ = 0;
  std::thread thread_;
};
