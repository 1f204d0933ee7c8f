#include "receipt/journal/receipt_journal.h"

#include "receipt/journal/journal_writer.h"

#include "platform/core/testing/fault_injecting_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>

namespace {

using namespace std::string_literals;

LocalTime At(int hour, int minute) {
  LocalTime time;
  time.year = 2026;
  time.month = 12;
  time.day = 16;
  time.hour = hour;
  time.minute = minute;
  return time;
}

struct Step {
  std::string text;
  std::string keys;
};

// A morning at the calculator: keys collect, entries close them, the user
// types into the tape and clears it.
const std::vector<Step> kSteps = {
    {"", "1"},
    {"", "12+"},
    {"12+3=\r\n15\r\n", ""},
    {"12+3=\r\n15\r\nnote\r\n", ""},
    {"12+3=\r\n15\r\nnote: lunch\r\n", "7"},
    {"12+3=\r\n15\r\nnote: lunch\r\n7*2=\r\n14\r\n", ""},
    {"", "9"},
    {"\xE2\x82\xAC 5\r\n\0tail"s, "9"},
};

std::optional<ReceiptState> Reopen(const std::string& folder) {
  ReceiptJournal journal(folder, Environment::Posix());
  std::optional<ReceiptState> restored;
  EXPECT_EQ(journal.Open(restored), 0);
  return restored;
}

// Every byte length a crash could leave of a journal reads as the state of a
// whole number of its records: never part of one, never garbage.
TEST(JournalFormat, EveryCutReadsAsTheLastWholeRecord) {
  std::string bytes(kJournalHeader);
  std::vector<size_t> recordEnds;
  std::vector<ReceiptState> states;
  std::string text, keys;
  for (const Step& step : kSteps) {
    JournalRecord record;
    record.SetTime({2026, 12, 16, 9, static_cast<int>(states.size())});
    record.SetText(step.text);
    record.SetKeys(step.keys);
    bytes += record.Bytes();
    recordEnds.push_back(bytes.size());
    states.push_back({step.text, step.keys, {2026, 12, 16, 9, static_cast<int>(states.size())}});
  }
  for (size_t cut = kJournalHeader.size(); cut <= bytes.size(); ++cut) {
    const std::optional<JournalReading> reading =
        ReadJournal(std::string_view(bytes).substr(0, cut));
    ASSERT_TRUE(reading.has_value());
    const size_t whole = static_cast<size_t>(
        std::upper_bound(recordEnds.begin(), recordEnds.end(), cut) - recordEnds.begin());
    ASSERT_EQ(reading->records, whole) << "cut at " << cut;
    if (whole > 0) {
      EXPECT_EQ(reading->state.text, states[whole - 1].text) << "cut at " << cut;
      EXPECT_EQ(reading->state.keys, states[whole - 1].keys) << "cut at " << cut;
      EXPECT_EQ(reading->state.time, states[whole - 1].time);
    }
    EXPECT_EQ(reading->ignoredBytes, cut - (whole ? recordEnds[whole - 1] : kJournalHeader.size()));
  }
}

TEST(JournalFormat, DamagedOrMisfittingRecordsEndTheReading) {
  JournalRecord first;
  first.SetText("12+3=\r\n15\r\n");
  JournalRecord outside; // an edit past the end of the text
  outside.Edit(100, 1, "x");
  JournalRecord last;
  last.AppendKeys("5");
  const std::string good = std::string(kJournalHeader) + first.Bytes();
  std::string flipped = good + last.Bytes();
  flipped.back() ^= 0x20;

  EXPECT_EQ(ReadJournal(good + outside.Bytes() + last.Bytes())->state.keys, "");
  EXPECT_EQ(ReadJournal(good + outside.Bytes())->records, 1u);
  EXPECT_EQ(ReadJournal(flipped)->state.keys, "");
  EXPECT_EQ(ReadJournal(flipped)->state.text, "12+3=\r\n15\r\n");
  EXPECT_EQ(ReadJournal(good + std::string(8, '\0'))->records, 1u);
  EXPECT_FALSE(ReadJournal("not a journal").has_value());
}

TEST(ReceiptJournal, StartsInAFolderItCreatesAndRestoresTheLastStateWritten) {
  TempFolder temp;
  const std::string folder = temp / "state/deeper/tallystrip";
  {
    ReceiptJournal journal(folder, Environment::Posix());
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    EXPECT_FALSE(restored.has_value());
    for (size_t i = 0; i < kSteps.size(); ++i)
      ASSERT_EQ(journal.Write(kSteps[i].text, kSteps[i].keys, At(9, static_cast<int>(i))), 0);
  } // ends as a kill would: the journal stays
  const std::optional<ReceiptState> restored = Reopen(folder);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->text, kSteps.back().text);
  EXPECT_EQ(restored->keys, kSteps.back().keys);
  EXPECT_EQ(restored->time, (JournalTime{2026, 12, 16, 9, static_cast<int>(kSteps.size() - 1)}));
  // Restored once more: a start keeps what it restored until the next change.
  EXPECT_EQ(Reopen(folder)->text, kSteps.back().text);
}

// The writer's thread keeps a receipt of the largest size a file may load
// byte for byte, control bytes and all, and then the entry that follows it;
// of states handed over faster than they are written the newest is kept.
TEST(ReceiptJournal, AWriterOnItsOwnThreadKeepsALargeReceiptByteForByte) {
  TempFolder temp;
  const std::string folder = temp / "tallystrip";
  std::string large(16 * 1024 * 1024, '\0');
  for (size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<char>(i * 7919 % 251);
  const std::string entry = "12+3=\r\n15\r\n";
  {
    ReceiptJournal journal(folder, Environment::Posix());
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    JournalWriter writer(journal);
    writer.Write("older", "", At(9, 0));
    writer.Write(large, "7", At(9, 1));
    EXPECT_EQ(writer.WaitWritten(), 0);
    EXPECT_EQ(writer.Result(), 0);
    EXPECT_TRUE(ReadJournal(ReadBytes(journal.Path()))->state.text == large);
    writer.Write(large + entry, "", At(9, 2));
    EXPECT_EQ(writer.WaitWritten(), 0);
  } // ends as a kill would: the journal stays
  const std::optional<ReceiptState> restored = Reopen(folder);
  ASSERT_TRUE(restored.has_value());
  EXPECT_TRUE(restored->text == large + entry) << "restored " << restored->text.size() << " bytes";
  EXPECT_EQ(restored->keys, "");
}

long ThreadsOfThisProcess() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                       std::filesystem::directory_iterator());
}

// A run that changes nothing keeps no writer's thread: it starts with the
// first state handed over, and a writer never handed one ends all the same.
TEST(ReceiptJournal, AWritersThreadStartsWithTheFirstStateHandedOver) {
  TempFolder temp;
  const std::string folder = temp / "tallystrip";
  ReceiptJournal journal(folder, Environment::Posix());
  std::optional<ReceiptState> restored;
  ASSERT_EQ(journal.Open(restored), 0);
  const long threads = ThreadsOfThisProcess();
  { JournalWriter idle(journal); }
  JournalWriter writer(journal);
  EXPECT_EQ(ThreadsOfThisProcess(), threads);
  EXPECT_EQ(writer.Result(), 0);
  writer.Write("12+3=\r\n15\r\n", "", At(9, 0));
  EXPECT_EQ(ThreadsOfThisProcess(), threads + 1);
  EXPECT_EQ(writer.WaitWritten(), 0);
  EXPECT_EQ(ReadJournal(ReadBytes(journal.Path()))->state.text, "12+3=\r\n15\r\n");
}

// A start costs no write or sync, with or without a receipt to restore; the
// first change makes the journal, and until then the one left stands.
TEST(ReceiptJournal, AStartWritesNothingUntilTheStateChanges) {
  TempFolder temp;
  FaultInjectingEnvironment environment;
  const std::string folder = temp / "tallystrip";
  const auto syncs = [&] {
    return environment.Calls(CallKind::Sync) + environment.Calls(CallKind::SyncFolder);
  };
  {
    ReceiptJournal journal(folder, environment);
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    EXPECT_EQ(journal.Write("", "", At(9, 0)), 0);
    EXPECT_EQ(syncs(), 0);
    EXPECT_FALSE(std::filesystem::exists(journal.Path()));
    ASSERT_EQ(journal.Write("12+3=\r\n15\r\n", "4", At(9, 1)), 0);
    EXPECT_GT(syncs(), 0);
  }
  const int written = syncs();
  {
    ReceiptJournal journal(folder, environment);
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(journal.Write(restored->text, restored->keys, At(9, 2)), 0);
    EXPECT_EQ(syncs(), written);
    ASSERT_EQ(journal.Write(restored->text + "note", "", At(9, 3)), 0);
  }
  EXPECT_EQ(Reopen(folder).value_or(ReceiptState{}).text, "12+3=\r\n15\r\nnote");
}

TEST(ReceiptJournal, RemovedOnAChosenEndSoTheNextStartFindsNothing) {
  TempFolder temp;
  {
    ReceiptJournal journal(temp.Path(), Environment::Posix());
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    ASSERT_EQ(journal.Write("12+3=\r\n15\r\n", "4", At(9, 0)), 0);
    journal.Remove();
  }
  EXPECT_EQ(temp.Names(), std::vector<std::string>{});
  EXPECT_FALSE(Reopen(temp.Path()).has_value());
}

// A long day of entries: each costs about its own bytes, and the journal
// stays near the receipt's size however many there were.
TEST(ReceiptJournal, GrowsWithTheChangeAndStaysNearTheReceiptsSize) {
  TempFolder temp;
  auto journal = std::make_unique<ReceiptJournal>(temp.Path(), Environment::Posix());
  std::optional<ReceiptState> restored;
  ASSERT_EQ(journal->Open(restored), 0);
  std::string text;
  uint64_t largest = 0;
  bool folded = false;
  for (int i = 0; i < 1500; ++i) {
    text += std::to_string(i) + "+1=\r\n" + std::to_string(i + 1) + "\r\n";
    // The first entry makes the journal: nothing is written at the start.
    const uint64_t before =
        std::filesystem::exists(journal->Path()) ? std::filesystem::file_size(journal->Path()) : 0;
    ASSERT_EQ(journal->Write(text, "", At(10, i / 100)), 0);
    const uint64_t after = std::filesystem::file_size(journal->Path());
    if (after > before) {
      EXPECT_LT(after - before, 100u) << "an entry rewrote more than itself at " << i;
    }
    folded = folded || after < before;
    largest = std::max(largest, after);
  }
  EXPECT_LT(largest, 2 * text.size() + 70 * 1024);
  EXPECT_TRUE(folded) << "never folded into a snapshot";
  journal.reset();
  EXPECT_EQ(Reopen(temp.Path()).value_or(ReceiptState{}).text, text);
}

TEST(ReceiptJournal, OneProcessOwnsTheFolderAndAnotherLeavesItAlone) {
  TempFolder temp;
  ReceiptJournal owner(temp.Path(), Environment::Posix());
  std::optional<ReceiptState> restored;
  ASSERT_EQ(owner.Open(restored), 0);
  ASSERT_EQ(owner.Write("12+3=\r\n15\r\n", "", At(9, 0)), 0);
  const std::string before = ReadBytes(owner.Path());

  ReceiptJournal other(temp.Path(), Environment::Posix());
  EXPECT_EQ(other.Open(restored), EWOULDBLOCK);
  EXPECT_FALSE(restored.has_value());
  other.Remove();
  EXPECT_EQ(ReadBytes(owner.Path()), before);
}

// A descriptor is used and closed only by the environment that opened it, so
// a journal keeps to the one it was made with, whatever is in force later.
TEST(ReceiptJournal, WorksThroughTheEnvironmentItWasMadeWithAlone) {
  TempFolder temp;
  FaultInjectingEnvironment own;
  FaultInjectingEnvironment inForce;
  EnvironmentScope scope(inForce);
  ReceiptJournal journal(temp.Path(), own);
  std::optional<ReceiptState> restored;
  ASSERT_EQ(journal.Open(restored), 0);
  ASSERT_EQ(journal.Write("12+3=\r\n15\r\n", "", At(9, 0)), 0);
  ASSERT_EQ(journal.Write("12+3=\r\n15\r\n", "4", At(9, 1)), 0);
  journal.Remove();
  const CallKind kinds[] = {CallKind::Create, CallKind::Open,  CallKind::Read,
                            CallKind::Write,  CallKind::Sync,  CallKind::SyncFolder,
                            CallKind::Rename, CallKind::Remove};
  for (CallKind kind : kinds)
    EXPECT_EQ(inForce.Calls(kind), 0) << static_cast<int>(kind);
  EXPECT_GT(own.Calls(CallKind::Write), 0);
  EXPECT_GT(own.Calls(CallKind::Sync), 0);
  EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

struct FaultCase {
  const char* name;
  std::function<void(FaultInjectingEnvironment&)> inject;
  int result; // of the write that meets the fault
};

// A fault in the write after a first entry: the write is retried once as a
// whole rewrite, and only when that fails too is the failure reported. The
// journal then holds the first entry or the second whole, and the next write
// that meets no fault makes it hold the latest state.
TEST(ReceiptJournal, FaultsAreRetriedOnceThenReportedAndTheJournalIsNeverMixed) {
  // Opening writes nothing; a first entry makes one write, one sync, one
  // rename and one folder sync. The faults are counted from there.
  const std::vector<FaultCase> cases = {
      {"sync fails once", [](auto& e) { e.FailCall(CallKind::Sync, 2, EIO); }, 0},
      {"sync fails twice",
       [](auto& e) {
         e.FailCall(CallKind::Sync, 2, EIO);
         e.FailCall(CallKind::Sync, 3, EIO);
       },
       EIO},
      {"write fails once", [](auto& e) { e.FailCall(CallKind::Write, 2, EIO); }, 0},
      {"disk fills", [](auto& e) { e.ShortenWrite(2); }, ENOSPC},
      {"rename fails",
       [](auto& e) {
         e.FailCall(CallKind::Write, 2, EIO);
         e.FailCall(CallKind::Rename, 2, EACCES);
       },
       EACCES},
      {"folder sync fails",
       [](auto& e) {
         e.FailCall(CallKind::Write, 2, EIO);
         e.FailCall(CallKind::SyncFolder, 2, EIO);
       },
       EIO},
  };
  const std::string first = "12+3=\r\n15\r\n";
  const std::string second = first + "15*2=\r\n30\r\n";
  const std::string third = second + "note\r\n";
  for (const FaultCase& fault : cases) {
    SCOPED_TRACE(fault.name);
    TempFolder temp;
    FaultInjectingEnvironment environment;
    ReceiptJournal journal(temp.Path(), environment);
    std::optional<ReceiptState> restored;
    ASSERT_EQ(journal.Open(restored), 0);
    ASSERT_EQ(journal.Write(first, "", At(9, 0)), 0);
    fault.inject(environment);
    EXPECT_EQ(journal.Write(second, "7", At(9, 1)), fault.result);
    const std::optional<JournalReading> now = ReadJournal(ReadBytes(journal.Path()));
    ASSERT_TRUE(now.has_value());
    EXPECT_TRUE(now->state.text == first || (now->state.text == second && now->state.keys == "7"))
        << now->state.text;
    if (fault.result == 0) {
      EXPECT_EQ(now->state.text, second);
    }
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"receipt.journal"});
    if (fault.result == ENOSPC)
      continue; // the disk stays full
    EXPECT_EQ(journal.Write(third, "", At(9, 2)), 0);
    EXPECT_EQ(ReadJournal(ReadBytes(journal.Path()))->state.text, third);
  }
}

struct FirstWriteFault {
  const char* name;
  CallKind kind;
  int error;
  bool replaced; // the new journal took the old one's place before the fault
};

// The disk fails after the journal opened and before its first write, which
// starts the journal afresh: that write reports the fault, the journal an
// earlier run left is still there whole (or already replaced, whole), and
// once the disk works the next write holds the latest state.
TEST(ReceiptJournal, AFaultBeforeTheFirstWriteKeepsWhatWasLeftUntilTheDiskWorks) {
  const FirstWriteFault cases[] = {
      {"the new journal cannot be made", CallKind::Create, EROFS, false},
      {"its write fails", CallKind::Write, EIO, false},
      {"its sync fails", CallKind::Sync, EIO, false},
      {"it cannot replace the old one", CallKind::Rename, EACCES, false},
      {"the folder's sync fails", CallKind::SyncFolder, EIO, true},
  };
  const std::string left = "12+3=\r\n15\r\n";
  const std::string second = left + "15*2=\r\n30\r\n";
  const std::string third = second + "note\r\n";
  for (const FirstWriteFault& fault : cases) {
    SCOPED_TRACE(fault.name);
    TempFolder temp;
    {
      ReceiptJournal earlier(temp.Path(), Environment::Posix());
      std::optional<ReceiptState> nothing;
      ASSERT_EQ(earlier.Open(nothing), 0);
      ASSERT_EQ(earlier.Write(left, "7*", At(9, 0)), 0);
    } // ends as a kill would
    FaultInjectingEnvironment environment;
    {
      ReceiptJournal journal(temp.Path(), environment);
      std::optional<ReceiptState> restored;
      ASSERT_EQ(journal.Open(restored), 0);
      ASSERT_TRUE(restored.has_value());
      environment.FailCall(fault.kind, environment.Calls(fault.kind) + 1, fault.error);
      EXPECT_EQ(journal.Write(second, "", At(9, 1)), fault.error);
      const std::optional<JournalReading> now = ReadJournal(ReadBytes(journal.Path()));
      ASSERT_TRUE(now.has_value());
      EXPECT_EQ(now->state.text + "|" + now->state.keys,
                fault.replaced ? second + "|" : left + "|7*");
      EXPECT_EQ(temp.Names(), std::vector<std::string>{"receipt.journal"});
      EXPECT_EQ(journal.Write(third, "", At(9, 2)), 0);
    } // ends as a kill would
    EXPECT_EQ(Reopen(temp.Path()).value_or(ReceiptState{}).text, third);
  }
}

} // namespace
