/*
 * Passes states from the caller to one thread through a single slot guarded by the mutex. Run
 * empties the slot, writes with the lock released and then stores the error, so Write can refill
 * the slot meanwhile. Run and WaitWritten wait on the same condition variable, hence notify_all.
 */
#include "receipt/journal/journal_writer.h"

JournalWriter::JournalWriter(ReceiptJournal& journal) : journal_(journal) {}

JournalWriter::~JournalWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.reset();
  }
  changed_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

void JournalWriter::Write(std::string text, std::string keys, const LocalTime& now) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = State{std::move(text), std::move(keys), now};
  }
  if (!thread_.joinable())
    thread_ = std::thread([this] { Run(); });
  changed_.notify_all();
}

std::optional<int> JournalWriter::Result() {
  const std::lock_guard lock(mutex_);
  if (writing_ || waiting_)
    return std::nullopt;
  return lastError_;
}

int JournalWriter::WaitWritten() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !writing_ && !waiting_; });
  return lastError_;
}

void JournalWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || waiting_; });
    if (stopping_)
      return;
    State state = std::move(*waiting_);
    waiting_.reset();
    // Set before unlocking: the slot is already empty, so Result would otherwise return the
    // previous write's error.
    writing_ = true;
    lock.unlock();
    const int error = journal_.Write(state.text, state.keys, state.now);
    state = {}; // a large text's copy goes before the next one is made
    lock.lock();
    writing_ = false;
    lastError_ = error;
    changed_.notify_all();
  }
}
