#include "receipt/receipt_safekeeping.h"

#include "platform/classlib/host/one_shot_timer.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/user_folders.h"
#include "receipt/journal/journal_writer.h"
#include "receipt/journal/receipt_journal.h"
#include "receipt/mail_date.h"
#include "receipt/tape_recorder.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

namespace {

// Changes are gathered for this long and then written and synced together:
// well within the second a change may take to be safe, and the user's typing
// costs at most two small writes a second.
constexpr double kGatherSeconds = 0.5;
// A journal that failed is tried again this often, change or not.
constexpr double kRetrySeconds = 1.0;
// How often a write handed to the writer's thread is looked after until it is done.
constexpr double kResultSeconds = 0.05;

struct Keeper {
  TKeptReceipt* receipt = nullptr;
  // The journal's, and its clock.
  Environment* environment = nullptr;
  std::unique_ptr<ReceiptJournal> journal;
  std::unique_ptr<JournalWriter> writer; // while the journal is open
  TOneShotTimer writeTimer;
  TOneShotTimer resultTimer;
  TOneShotTimer noticeTimer;
  bool failureShown = false;
};

// Never destroyed: an end by exit() keeps the journal as it is, and no
// file is closed through an environment that has already gone.
Keeper& keeper = *new Keeper;

std::string FailureText(int error) {
  const std::string cause = error == EWOULDBLOCK ? "another tallystrip is keeping its receipt there"
                                                 : std::generic_category().message(error);
  return "The receipt cannot be kept safe in case the program ends unexpectedly (" +
         (keeper.journal ? keeper.journal->Path() : std::string("no folder for it")) + ": " +
         cause + ").";
}

std::string RestoredText(const JournalTime& time) {
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", time.hour % 100, time.minute % 100);
  return "The receipt from " + FormatMailDate({time.year, time.month, time.day}, RegionalDate()) +
         " " + clock + " was restored.";
}

void ShowSoon(const std::string& text) {
  keeper.noticeTimer.Start(0, [text] { NoticeBox(keeper.receipt->NoticeOwner(), text, ""); });
}

// The program is ending: what is under way is finished, and the receipt as
// it is now is written here and now.
void WriteNow() {
  keeper.writeTimer.Stop();
  keeper.resultTimer.Stop();
  if (!keeper.writer)
    return;
  keeper.writer->WaitWritten();
  keeper.journal->Write(keeper.receipt->KeptText(), PendingKeys, keeper.environment->Now());
}

void HandOver();

void Report() {
  const std::optional<int> error = keeper.writer->Result();
  if (!error) {
    keeper.resultTimer.Start(kResultSeconds, Report);
    return;
  }
  if (*error)
    keeper.writeTimer.Start(kRetrySeconds, HandOver);
  if (*error && !keeper.failureShown) {
    keeper.failureShown = true;
    NoticeBox(keeper.receipt->NoticeOwner(), FailureText(*error), "");
  }
}

// The receipt as it is now goes to the writer's thread; the copy costs the
// user's thread a few milliseconds where writing and syncing would cost it
// the time of the disk.
void HandOver() {
  keeper.writeTimer.Stop();
  if (!keeper.writer)
    return;
  keeper.writer->Write(keeper.receipt->KeptText(), PendingKeys, keeper.environment->Now());
  if (!keeper.resultTimer.Armed())
    keeper.resultTimer.Start(kResultSeconds, Report);
}

} // namespace

std::string ProgramStateFolder() {
  const std::string stateFolder = UserStateFolder();
  return stateFolder.empty() ? stateFolder : stateFolder + "/tallystrip";
}

void StartKeepingReceipt(TKeptReceipt& receipt) {
  keeper.receipt = &receipt;
  keeper.environment = &CurrentEnvironment();
  keeper.failureShown = false;
  const std::string folder = ProgramStateFolder();
  std::optional<ReceiptState> restored;
  int error = ENOENT;
  if (!folder.empty()) {
    keeper.journal = std::make_unique<ReceiptJournal>(folder, *keeper.environment);
    error = keeper.journal->Open(restored);
  }
  if (error) {
    keeper.failureShown = true;
    ShowSoon(FailureText(error));
  } else {
    keeper.writer = std::make_unique<JournalWriter>(*keeper.journal);
  }
  if (restored) {
    PendingKeys = restored->keys;
    receipt.RestoreKeptText(restored->text);
    ShowSoon(RestoredText(restored->time));
  }
  // What the user did not choose keeps the journal, up to the last change.
  Application->OnSuddenEnd = [](TObject*) { WriteNow(); };
}

void ReceiptChanged() {
  if (keeper.writer && !keeper.writeTimer.Armed())
    keeper.writeTimer.Start(kGatherSeconds, HandOver);
}

void EndKeepingReceipt() {
  keeper.writeTimer.Stop();
  keeper.resultTimer.Stop();
  keeper.noticeTimer.Stop();
  keeper.writer.reset();
  if (keeper.journal)
    keeper.journal->Remove();
  keeper.journal.reset();
  keeper.receipt = nullptr;
  keeper.environment = nullptr;
}
