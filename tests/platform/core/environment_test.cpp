/*
 * Exercises the file, folder and clock calls of the Environment interface, first on the real POSIX
 * one and then on one that injects faults. The calls return 0 or an errno value and hand results
 * back through reference parameters, so most checks compare error codes and then look at the disk.
 * Each file test works in its own temporary folder, and the fault tests reuse that fixture. A
 * scope object decides which environment is current, and the scope test checks that ending one
 * brings back the one before.
 */
#include "platform/core/environment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "platform/core/scoped_file.h"
#include "platform/core/testing/fault_injecting_environment.h"
#include "process_record.h"

namespace {

namespace fs = std::filesystem;

// Reads through the standard library, not through an Environment, so it can check what an
// Environment wrote. A file that cannot be opened gives an empty string.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the whole file through the environment, as a loader would.
std::string ReadThrough(Environment& environment, const std::string& path) {
  int file = -1;
  EXPECT_EQ(environment.OpenForReading(path, file), 0) << path;
  ScopedFile closer(environment, file);
  std::string text;
  char buffer[4096];
  size_t got = 0;
  // A return of 0 with got at 0 is the end of the file. A read error also ends the loop, so the
  // caller then sees a shorter text and its comparison fails.
  while (environment.Read(file, buffer, sizeof buffer, got) == 0 && got > 0)
    text.append(buffer, got);
  return text;
}

class PosixEnvironmentFiles : public testing::Test {
protected:
  void TearDown() override { fs::remove_all(folder); }

  Environment& posix = Environment::Posix();
  const fs::path folder = MakeTempFolder();
};

TEST_F(PosixEnvironmentFiles, CreatedFileHoldsWhatWasWrittenAndIsReplacedByRename) {
  const std::string temporary = folder / ".receipt.tmp", target = folder / "receipt.txt";
  std::ofstream(target) << "old receipt";
  // The umask belongs to the whole process, so it is fixed only around the create and put back
  // before the assertion, which could leave the test early. With 022 the mode becomes 0666 & ~022
  // = 0644 whatever the user's own setting.
  const mode_t umaskBefore = umask(022);
  int file = -1;
  const int created = posix.CreateNew(temporary, 0666, file);
  umask(umaskBefore);
  ASSERT_EQ(created, 0);
  // The explicit length keeps the embedded NUL, where a plain literal would stop. The 15 bytes are
  // the 14 written out plus the literal's own terminating NUL.
  std::string bytes("12+3=\r\n15\r\n\0x\xff", 15);
  EXPECT_EQ(WriteAll(posix, file, bytes), 0);
  EXPECT_EQ(posix.Sync(file), 0);
  FileStatus status;
  ASSERT_EQ(posix.StatusOf(file, status), 0);
  EXPECT_EQ(status.kind, FileKind::Regular);
  EXPECT_EQ(status.size, bytes.size());
  EXPECT_EQ(status.mode, 0644u) << "0666 less the umask";
  EXPECT_EQ(status.owner, getuid());
  EXPECT_EQ(posix.Close(file), 0);

  // Renaming over an existing file swaps it in one step, so a reader of the target finds either
  // the old receipt or the complete new one. Syncing the folder afterwards is what makes the new
  // name itself last through a crash.
  EXPECT_EQ(posix.Rename(temporary, target), 0);
  EXPECT_EQ(posix.SyncFolder(folder), 0);
  EXPECT_EQ(ReadThrough(posix, target), bytes);
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(PosixEnvironmentFiles, CreateNewNeverOpensWhatIsAlreadyThere) {
  const fs::path plain = folder / "plain", link = folder / "link", dangling = folder / "dangling";
  std::ofstream(plain) << "keep";
  fs::create_symlink(plain, link);
  fs::create_symlink(folder / "missing", dangling);
  // Exclusive creation does not follow a link in the last path component. The dangling link is the
  // telling case: a create that followed it would make the file "missing" and report success.
  for (const fs::path& path : {plain, link, dangling, folder}) {
    int file = -1;
    EXPECT_EQ(posix.CreateNew(path, 0666, file), EEXIST) << path;
  }
  EXPECT_EQ(Contents(plain), "keep");
  EXPECT_FALSE(fs::exists(folder / "missing"));
  int file = -1;
  EXPECT_EQ(posix.CreateNew(folder / "no-folder" / "x", 0666, file), ENOENT);
}

TEST_F(PosixEnvironmentFiles, OpeningAFifoForReadingDoesNotWaitAndShowsItIsNoRegularFile) {
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int file = -1;
  // A plain read-only open of a FIFO blocks until someone opens it for writing. Nobody does here,
  // so an open that waited would hang the test.
  ASSERT_EQ(posix.OpenForReading(fifo, file), 0);
  ScopedFile closer(posix, file);
  FileStatus status;
  ASSERT_EQ(posix.StatusOf(file, status), 0);
  EXPECT_EQ(status.kind, FileKind::Other);
  EXPECT_EQ(posix.Status(folder, status), 0);
  EXPECT_EQ(status.kind, FileKind::Folder);
  EXPECT_EQ(posix.OpenForReading(folder / "missing", file), ENOENT);
}

TEST_F(PosixEnvironmentFiles, ModeAndOwnerAreCopiedFromAnotherFile) {
  const std::string model = folder / "model";
  std::ofstream(model) << "x";
  fs::permissions(model, fs::perms(0640));
  FileStatus modelStatus;
  ASSERT_EQ(posix.Status(model, modelStatus), 0);
  int file = -1;
  // Created with 0600 so that finding 0640 below can only come from the copy. The model's mode is
  // set explicitly and does not depend on the umask.
  ASSERT_EQ(posix.CreateNew(folder / "copy", 0600, file), 0);
  ScopedFile closer(posix, file);
  EXPECT_EQ(posix.CopyModeAndOwner(file, modelStatus), 0);
  FileStatus copied;
  ASSERT_EQ(posix.StatusOf(file, copied), 0);
  EXPECT_EQ(copied.mode, 0640u);
  EXPECT_EQ(copied.owner, modelStatus.owner);
  EXPECT_EQ(copied.group, modelStatus.group);
}

TEST_F(PosixEnvironmentFiles, LinksAreFollowedByStatusAndReadBack) {
  const std::string target = folder / "target.txt", link = folder / "link.txt";
  std::ofstream(target) << "abc";
  // The link text is relative and resolves from the link's own folder. ReadLink must give back
  // this text as stored, not the full path it leads to.
  fs::create_symlink("target.txt", link);
  FileStatus status;
  ASSERT_EQ(posix.Status(link, status), 0);
  EXPECT_EQ(status.kind, FileKind::Regular);
  EXPECT_EQ(status.size, 3u);
  std::string stored;
  EXPECT_EQ(posix.ReadLink(link, stored), 0);
  EXPECT_EQ(stored, "target.txt");
  // readlink cuts a long target to the buffer it is given without reporting an error, so 1000
  // characters show whether the whole text comes back. The target need not exist.
  const std::string longTarget(1000, 'n');
  fs::create_symlink(longTarget, folder / "long");
  EXPECT_EQ(posix.ReadLink(folder / "long", stored), 0);
  EXPECT_EQ(stored, longTarget);
  EXPECT_EQ(posix.ReadLink(target, stored), EINVAL);
}

TEST_F(PosixEnvironmentFiles, FolderListingIsEveryNameInByteOrder) {
  for (const char* name : {"b.txt", "B.txt", "a", ".hidden", "\xc3\xa9t\xc3\xa9"})
    std::ofstream(folder / name) << "";
  fs::create_directory(folder / "Notes");
  std::vector<std::string> names;
  ASSERT_EQ(posix.ListFolder(folder, names), 0);
  // Byte order puts '.' (2E) before 'B' (42), 'N' (4E), 'a' (61), 'b' (62) and the first byte of
  // the accented name (C3), so capitals come before small letters. The entries "." and ".." are
  // left out, while other hidden names stay.
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "B.txt", "Notes", "a", "b.txt",
                                             "\xc3\xa9t\xc3\xa9"}));
  EXPECT_EQ(posix.Remove(folder / "a"), 0);
  EXPECT_EQ(posix.Remove(folder / "a"), ENOENT);
  EXPECT_EQ(posix.ListFolder(folder / "missing", names), ENOENT);
  EXPECT_EQ(posix.SyncFolder(folder / "missing"), ENOENT);
}

TEST_F(PosixEnvironmentFiles, AccessChecksTellWhatThisUserMayDo) {
  const std::string script = folder / "script";
  std::ofstream(script) << "#!/bin/sh\n";
  fs::permissions(script, fs::perms(0755));
  EXPECT_EQ(posix.CheckAccess(script, AccessCheck::Read), 0);
  EXPECT_EQ(posix.CheckAccess(script, AccessCheck::Execute), 0);
  // Execute is the check used for the refusal because it holds for root too: with no execute bit
  // set at all, even root is denied.
  fs::permissions(script, fs::perms(0644));
  EXPECT_EQ(posix.CheckAccess(script, AccessCheck::Execute), EACCES);
  EXPECT_EQ(posix.CheckAccess(folder / "missing", AccessCheck::Write), ENOENT);
}

// Tuples compare from left to right, so with the year first and the second last, <= means "no
// later than". Milliseconds, weekday and UTC offset are not part of the comparison.
auto Fields(const LocalTime& t) {
  return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// struct tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
LocalTime FromTm(const struct tm& t) {
  LocalTime time;
  std::tie(time.year, time.month, time.day, time.hour, time.minute, time.second) =
      std::make_tuple(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return time;
}

TEST(PosixEnvironmentClock, NowIsTheLocalWallClock) {
  // The clock is read on both sides of the call, since it moves on while the test runs: now must
  // lie between the two readings, to the second.
  const time_t before = time(nullptr);
  const LocalTime now = Environment::Posix().Now();
  const time_t after = time(nullptr);
  struct tm first {
  }, last{};
  localtime_r(&before, &first);
  localtime_r(&after, &last);
  EXPECT_LE(Fields(FromTm(first)), Fields(now));
  EXPECT_LE(Fields(now), Fields(FromTm(last)));
  // If midnight passes between the two readings they differ in weekday, so the one with the same
  // day of the month as now is used.
  const struct tm& sameDay = now.day == first.tm_mday ? first : last;
  EXPECT_EQ(now.dayOfWeek, sameDay.tm_wday);
  EXPECT_EQ(now.utcOffsetMinutes, sameDay.tm_gmtoff / 60);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LT(now.millisecond, 1000);
}

TEST(EnvironmentScope, PutsAnEnvironmentInForceUntilItEndsAndNestsInnermostFirst) {
  FaultInjectingEnvironment outer, inner;
  // Holds only if no earlier test in this process left a scope in force.
  ASSERT_EQ(&CurrentEnvironment(), &Environment::Posix());
  {
    EnvironmentScope outerScope(outer);
    EXPECT_EQ(&CurrentEnvironment(), &outer);
    {
      EnvironmentScope innerScope(inner);
      EXPECT_EQ(&CurrentEnvironment(), &inner);
    }
    EXPECT_EQ(&CurrentEnvironment(), &outer);
  }
  EXPECT_EQ(&CurrentEnvironment(), &Environment::Posix());
}

// Creates path and writes the pieces one WriteAll each, then syncs; gives the
// first error and leaves the bytes on disk to look at.
int WritePieces(Environment& environment, const std::string& path,
                const std::vector<std::string>& pieces) {
  int file = -1;
  if (const int error = environment.CreateNew(path, 0666, file))
    return error;
  ScopedFile closer(environment, file);
  // Stops at the first piece that fails, so later pieces are not written and the sync is not
  // reached.
  for (const std::string& piece : pieces)
    if (const int error = WriteAll(environment, file, piece))
      return error;
  return environment.Sync(file);
}

class FaultInjection : public PosixEnvironmentFiles {
protected:
  FaultInjectingEnvironment faulty;
  const std::string path = folder / "out";
};

TEST_F(FaultInjection, WriteFaultsStopWritingWhereTheyStrike) {
  // The pieces are 6, 8 and 2 bytes. A shortened write lets half through and the rest then fails
  // with ENOSPC: shortening the first leaves 3 bytes, "abc", and shortening the second leaves 6 +
  // 4, "abcdefghij". A failed call writes nothing, so EIO on the second leaves the 6 bytes of the
  // first.
  struct Case {
    const char* name;
    std::function<void(FaultInjectingEnvironment&)> inject;
    int error;
    std::string onDisk;
  } cases[] = {
      {"short first write", [](auto& f) { f.ShortenWrite(1); }, ENOSPC, "abc"},
      {"short later write", [](auto& f) { f.ShortenWrite(2); }, ENOSPC, "abcdefghij"},
      {"no space at first", [](auto& f) { f.FailCall(CallKind::Write, 1, ENOSPC); }, ENOSPC, ""},
      {"i/o error later", [](auto& f) { f.FailCall(CallKind::Write, 2, EIO); }, EIO, "abcdef"},
      {"sync fails", [](auto& f) { f.FailCall(CallKind::Sync, 1, EIO); }, EIO, "abcdefghijklmnop"},
      {"nothing injected", [](auto&) {}, 0, "abcdefghijklmnop"},
  };
  for (const Case& c : cases) {
    // CreateNew refuses an existing file, so the one from the case before has to go. Each case
    // also takes a fresh environment, which starts its call counts anew.
    fs::remove(path);
    FaultInjectingEnvironment environment;
    c.inject(environment);
    EXPECT_EQ(WritePieces(environment, path, {"abcdef", "ghijklmn", "op"}), c.error) << c.name;
    EXPECT_EQ(Contents(path), c.onDisk) << c.name;
  }
}

TEST_F(FaultInjection, FailedCallsDoNothingAndLaterOnesGoThrough) {
  // Calls are numbered from 1 separately for each kind, so all five faults can be set up in
  // advance and each strikes the first call of its kind.
  faulty.FailCall(CallKind::Create, 1, EACCES);
  faulty.FailCall(CallKind::Rename, 1, EXDEV);
  faulty.FailCall(CallKind::SyncFolder, 1, EIO);
  faulty.FailCall(CallKind::Open, 1, EMFILE);
  faulty.FailCall(CallKind::Read, 1, EIO);
  int file = -1;
  EXPECT_EQ(faulty.CreateNew(path, 0666, file), EACCES);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(WritePieces(faulty, path, {"data"}), 0);
  EXPECT_EQ(faulty.Rename(path, folder / "moved"), EXDEV);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(faulty.SyncFolder(folder), EIO);
  EXPECT_EQ(faulty.SyncFolder(folder), 0);
  EXPECT_EQ(faulty.OpenForReading(path, file), EMFILE);
  ASSERT_EQ(faulty.OpenForReading(path, file), 0);
  ScopedFile closer(faulty, file);
  char buffer[8];
  size_t got = 0;
  EXPECT_EQ(faulty.Read(file, buffer, sizeof buffer, got), EIO);
  EXPECT_EQ(faulty.Read(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "data");
  // Failed calls count as well: one refused create plus the one inside WritePieces makes 2.
  EXPECT_EQ(faulty.Calls(CallKind::Create), 2);
  EXPECT_EQ(faulty.Calls(CallKind::Open), 2);
  EXPECT_EQ(faulty.Calls(CallKind::Remove), 0);
}

TEST_F(FaultInjection, FixedClockIsWhatNowGives) {
  LocalTime fixed;
  fixed.year = 2026;
  fixed.month = 12;
  fixed.day = 14;
  fixed.hour = 23;
  fixed.minute = 59;
  faulty.FixClock(fixed);
  EXPECT_EQ(Fields(faulty.Now()), Fields(fixed));
}

} // namespace
