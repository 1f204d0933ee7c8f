#include "receipt/receipt_safekeeping.h"

#include "calculator/calculator_form.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/classlib/windows/modal_script.h"
#include "platform/core/testing/fault_injecting_environment.h"
#include "receipt/journal/receipt_journal.h"
#include "receipt/mail_date.h"
#include "receipt/receipt_window.h"
#include "receipt/tape_recorder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// The window's units are registered by the receipt window's tests' global
// environment, which runs first in this program.
class ReceiptSafekeeping : public testing::Test {
protected:
  void SetUp() override {
    clock_.year = 2026;
    clock_.month = 12;
    clock_.day = 16;
    clock_.hour = 10;
    clock_.minute = 41;
    environment_.FixClock(clock_);
    SetRegionalDate({1, "/"});
    PendingKeys.clear();
  }

  void StartWindow(const std::string& stateFolder) {
    setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
    Application->CreateForm(Form1);
    form_.reset(Form1);
    form_->Show();
    WaitUntilShown(*form_);
    StartKeepingReceipt(*form_);
  }

  void TearDown() override {
    EndKeepingReceipt();
    form_.reset();
    Form1 = nullptr;
  }

  // Runs the event loop until the condition holds or the time is up.
  static bool Within(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end)
        return false;
      Fl::wait(0.02);
    }
    return true;
  }

  void Calculate(const std::string& keys) {
    PushModalScript([keys](TCustomForm& shown) {
      WaitUntilShown(shown);
      for (char c : keys)
        TypeChar(shown, c);
    });
    ClickControl(*form_->Image1);
  }

  // Runs the event loop until the notices expected have shown, each closed
  // at once, or the time is up; then the texts of those shown.
  std::vector<std::string> Notices(int expected, double seconds = 1.5) {
    auto shown = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < expected; ++i)
      PushModalScript([shown](TCustomForm& form) {
        shown->push_back(dynamic_cast<TMessageForm&>(form).Text());
      });
    Within(seconds, [&] { return !ModalScriptPending(); });
    return *shown;
  }

  // No notice shows for a second: a script queued for one stays unused.
  bool NoFurtherNotice() {
    PushModalScript([](TCustomForm&) {});
    Within(1.0, [] { return !ModalScriptPending(); });
    const bool none = ModalScriptPending();
    if (none)
      NoticeBox(nullptr, "", ""); // takes the script back off the queue
    return none;
  }

  std::string JournalText(const std::string& path) {
    const std::optional<JournalReading> reading = ReadJournal(ReadBytes(path));
    return reading ? reading->state.text + "|" + reading->state.keys : "(none)";
  }

  TempFolder temp_;
  LocalTime clock_;
  FaultInjectingEnvironment environment_;
  EnvironmentScope scope_{environment_};
  std::unique_ptr<TForm1> form_;
};

// A tape entry is written and synced through the environment within a second,
// stamped with the environment's clock.
TEST_F(ReceiptSafekeeping, AnEntryIsDurableWithinASecond) {
  StartWindow(temp_.Path().string());
  const std::string journal = temp_ / "tallystrip/receipt.journal";
  Calculate("12+3=4");
  const int syncsBefore = environment_.Calls(CallKind::Sync);
  EXPECT_TRUE(Within(1.0, [&] { return JournalText(journal) == "12+3=\r\n15\r\n|4"; }))
      << JournalText(journal);
  EXPECT_GT(environment_.Calls(CallKind::Sync), syncsBefore);
  EXPECT_EQ(ReadJournal(ReadBytes(journal))->state.time, JournalTimeOf(clock_));
}

// Left by an end the user did not choose: the next start restores it and says so once.
TEST_F(ReceiptSafekeeping, ALeftJournalIsRestoredWithOneNotice) {
  {
    ReceiptJournal left(temp_ / "tallystrip", environment_);
    std::optional<ReceiptState> nothing;
    ASSERT_EQ(left.Open(nothing), 0);
    ASSERT_EQ(left.Write("12+3=\r\n15\r\n", "7*", clock_), 0);
  }
  StartWindow(temp_.Path().string());
  EXPECT_EQ(Notices(1),
            std::vector<std::string>{"The receipt from 16/12/2026 10:41 was restored."});
  EXPECT_TRUE(NoFurtherNotice());
  EXPECT_EQ(form_->Memo1->Text(), "12+3=\r\n15\r\n");
  EXPECT_EQ(PendingKeys, "7*");
}

// A folder that cannot be made: one notice, and the calculator and tape work on.
TEST_F(ReceiptSafekeeping, AJournalThatCannotBeKeptIsSaidOnceAndTheProgramGoesOn) {
  WriteBytes(temp_ / "not-a-folder", "");
  StartWindow(temp_ / "not-a-folder");
  const std::vector<std::string> notices = Notices(1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].starts_with("The receipt cannot be kept safe")) << notices[0];
  Calculate("12+3=");
  EXPECT_EQ(form_->Memo1->Text(), "12+3=\r\n15\r\n");
  EXPECT_TRUE(NoFurtherNotice());
}

// Syncs that keep failing: reported once, retried, and the journal catches
// up once the disk is well again, with no further change needed.
TEST_F(ReceiptSafekeeping, FailingSyncsAreReportedOnceAndRetriedUntilTheyHold) {
  StartWindow(temp_.Path().string());
  const std::string journal = temp_ / "tallystrip/receipt.journal";
  const int syncs = environment_.Calls(CallKind::Sync);
  for (int i = 1; i <= 3; ++i)
    environment_.FailCall(CallKind::Sync, syncs + i, EIO);
  Calculate("12+3=");
  const std::vector<std::string> notices = Notices(1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Input/output error"), std::string::npos) << notices[0];
  EXPECT_TRUE(Within(4.0, [&] { return JournalText(journal) == "12+3=\r\n15\r\n|"; }))
      << JournalText(journal);
  EXPECT_TRUE(NoFurtherNotice());
}

// The tape's OnChange is the program's own to set, after keeping started
// too: the user's typing reaches both it and the journal.
TEST_F(ReceiptSafekeeping, TypingIsKeptAndTheTapesOnChangeStaysTheProgramsOwn) {
  StartWindow(temp_.Path().string());
  const std::string journal = temp_ / "tallystrip/receipt.journal";
  int changes = 0;
  form_->Memo1->OnChange = [&](TObject*) { ++changes; };
  form_->Memo1->SetFocus();
  for (char c : std::string("note"))
    TypeChar(*form_, c);
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(Within(1.0, [&] { return JournalText(journal) == "note|"; })) << JournalText(journal);
}

// The disk turns read-only after the start, before the journal's first write:
// the tape is unharmed, the fault is said once, and once the disk works again
// the journal catches up and keeps the entries that follow.
TEST_F(ReceiptSafekeeping, ADiskThatFailsAfterTheStartCostsTheTapeNothing) {
  StartWindow(temp_.Path().string());
  const std::string journal = temp_ / "tallystrip/receipt.journal";
  const int creates = environment_.Calls(CallKind::Create);
  for (int i = 1; i <= 3; ++i)
    environment_.FailCall(CallKind::Create, creates + i, EROFS);
  Calculate("12+3=");
  const std::vector<std::string> notices = Notices(1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Read-only file system"), std::string::npos) << notices[0];
  EXPECT_EQ(form_->Memo1->Text(), "12+3=\r\n15\r\n");
  EXPECT_TRUE(Within(4.0, [&] { return JournalText(journal) == "12+3=\r\n15\r\n|"; }))
      << JournalText(journal);
  Calculate("4*2=");
  EXPECT_NE(form_->Memo1->Text(), "12+3=\r\n15\r\n");
  EXPECT_TRUE(Within(1.0, [&] { return JournalText(journal) == form_->Memo1->Text() + "|"; }))
      << JournalText(journal);
  EXPECT_TRUE(NoFurtherNotice());
}

} // namespace
