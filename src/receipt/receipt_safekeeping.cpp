#include "receipt/receipt_safekeeping.h"

#include "platform/classlib/host/one_shot_timer.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/user_folders.h"
#include "receipt/journal/receipt_journal.h"
#include "receipt/mail_date.h"
#include "receipt/tape_recorder.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

// Changes are gathered for this long and then written and synced together:
// well within the second a change may take to be safe, and the user's typing
// costs at most two small writes a second.
constexpr double kGatherSeconds = 0.5;
// A journal that failed is tried again this often, change or not.
constexpr double kRetrySeconds = 1.0;

struct Keeper {
  TKeptReceipt* receipt = nullptr;
  // The journal's, and its clock.
  Environment* environment = nullptr;
  std::unique_ptr<ReceiptJournal> journal;
  TOneShotTimer writeTimer;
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

int WriteNow() {
  keeper.writeTimer.Stop();
  if (!keeper.journal || !keeper.journal->IsOpen())
    return 0;
  return keeper.journal->Write(keeper.receipt->KeptText(), PendingKeys, keeper.environment->Now());
}

void WriteAndReport() {
  const int error = WriteNow();
  if (error)
    keeper.writeTimer.Start(kRetrySeconds, WriteAndReport);
  if (error && !keeper.failureShown) {
    keeper.failureShown = true;
    NoticeBox(keeper.receipt->NoticeOwner(), FailureText(error), "");
  }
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
  } else if (restored) {
    PendingKeys = restored->keys;
    receipt.RestoreKeptText(restored->text);
    ShowSoon(RestoredText(restored->time));
  }
  // What the user did not choose keeps the journal, up to the last change.
  Application->OnSuddenEnd = [](TObject*) { WriteNow(); };
}

void ReceiptChanged() {
  if (keeper.journal && !keeper.writeTimer.Armed())
    keeper.writeTimer.Start(kGatherSeconds, WriteAndReport);
}

void EndKeepingReceipt() {
  keeper.writeTimer.Stop();
  keeper.noticeTimer.Stop();
  if (keeper.journal)
    keeper.journal->Remove();
  keeper.journal.reset();
  keeper.receipt = nullptr;
  keeper.environment = nullptr;
}
