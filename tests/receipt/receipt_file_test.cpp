/*
 * Checks saving and loading of receipt files in real temporary folders, with rare disk errors
 * produced by wrappers round the Environment. A wrapper takes effect only while an
 * EnvironmentScope for it is alive, and calls it does not alter go on to the real system.
 * SaveError and LoadError turn a thrown Exception into its text, so a test compares one string and
 * an empty one means success. Tests of failed saves look at the target's old bytes and, where a
 * temporary file could remain, at the names in the folder. The file size limit and the permission
 * cases run in a child, which leaves the test process as it was.
 */
#include "receipt/receipt_file.h"

#include "platform/classlib/windows/application.h"
#include "platform/core/environment_wrapper.h"
#include "platform/core/testing/fault_injecting_environment.h"
#include "temp_folder.h"
#include "unprivileged_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <map>

namespace {

const std::string kOld = "old receipt\r\nwith two lines\r\n";
const std::string kNew = "12+3=\r\n15\r\n15*2=\r\n30\r\n";

// Writes that store only a few bytes each time and then go on, as a slow
// device may do.
class TricklingEnvironment : public EnvironmentWrapper {
public:
  TricklingEnvironment() : EnvironmentWrapper(Environment::Posix()) {}
  int writes = 0;
  int Write(int file, const char* data, size_t size, size_t& written) override {
    ++writes;
    // Passing at most 7 bytes on makes written come back short without an error, so the caller has
    // to go on from there.
    return EnvironmentWrapper::Write(file, data, std::min<size_t>(size, 7), written);
  }
};

// The error text a save throws, empty when it succeeds.
std::string SaveError(const std::string& path, const std::string& bytes) {
  try {
    SaveReceiptFile(path, bytes);
    return "";
  } catch (const Exception& error) {
    return error.Message();
  }
}

std::string LoadError(const std::string& path) {
  try {
    LoadReceiptFile(path);
    return "";
  } catch (const Exception& error) {
    return error.Message();
  }
}

std::string CreateErrorText(const std::string& path) {
  return "Unable to create file \"" + path + "\"";
}

struct FaultCase {
  const char* name;
  std::function<void(FaultInjectingEnvironment&)> inject;
  bool createError; // else a write error
};

TEST(ReceiptFileSave, AFaultAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string receipt = std::string(100000, 'x') + kNew;
  const FaultCase cases[] = {
      {"short write, then a full disk", [](auto& e) { e.ShortenWrite(1); }, false},
      {"no space at the first write", [](auto& e) { e.FailCall(CallKind::Write, 1, ENOSPC); },
       false},
      {"I/O error at the first write", [](auto& e) { e.FailCall(CallKind::Write, 1, EIO); }, false},
      {"I/O error at a later write",
       [](auto& e) {
         // The first write is cut short so that a second one is needed; otherwise the receipt
         // could go out in one call and the fault set for call 2 would not be reached.
         e.ShortenWrite(1);
         e.FailCall(CallKind::Write, 2, EIO);
       },
       false},
      {"failing flush", [](auto& e) { e.FailCall(CallKind::Sync, 1, EIO); }, false},
      {"failing rename", [](auto& e) { e.FailCall(CallKind::Rename, 1, EXDEV); }, true},
      {"failing create", [](auto& e) { e.FailCall(CallKind::Create, 1, EACCES); }, true},
  };
  for (const FaultCase& c : cases) {
    TempFolder folder;
    const std::string target = folder / "r.txt";
    WriteBytes(target, kOld);
    // A new environment for each case starts the call numbers at 1 again.
    FaultInjectingEnvironment env;
    c.inject(env);
    {
      EnvironmentScope scope(env);
      // A failed create or rename reads as a file that cannot be created, a failed write or flush
      // as a stream error.
      EXPECT_EQ(SaveError(target, receipt),
                c.createError ? CreateErrorText(target) : "Stream write error")
          << c.name;
    }
    EXPECT_TRUE(ReadBytes(target) == kOld) << c.name;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"r.txt"}) << c.name;
  }
}

TEST(ReceiptFileSave, ShortWritesAreCarriedOnToTheLastByte) {
  TempFolder folder;
  const std::string target = folder / "r.txt";
  TricklingEnvironment env;
  {
    EnvironmentScope scope(env);
    EXPECT_EQ(SaveError(target, kNew), "");
  }
  EXPECT_EQ(ReadBytes(target), kNew);
  // kNew is 22 bytes, and 7 + 7 + 7 + 1 makes four writes.
  EXPECT_GE(env.writes, 4);
}

TEST(ReceiptFileSave, WritesTheBytesExactlyAndReplacesALongerFileWhole) {
  TempFolder folder;
  const std::string target = folder / "r.txt";
  WriteBytes(target, std::string(5000, 'o'));
  // The length of 22 takes in the NUL in the middle and the one that closes the literal. The three
  // texts are saved over each other, so the file goes from 5000 bytes to 22, 22 and 0.
  const std::string typed = std::string("typed \xC3\xA9\r\nno end\0 NUL", 22);
  for (const std::string& bytes : {kNew, typed, std::string()}) {
    EXPECT_EQ(SaveError(target, bytes), "");
    EXPECT_EQ(ReadBytes(target), bytes);
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"r.txt"});
}

TEST(ReceiptFileSave, ExceedingTheFileSizeLimitReportsAWriteErrorAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string target = folder / "r.txt";
  WriteBytes(target, kOld);
  const auto report = RunInChild([&] {
    // Set in a child, since a lowered hard limit cannot be raised again without privilege and
    // would hold for later tests. SIGXFSZ would kill the process by default; once it is ignored,
    // the write past 4096 bytes fails with an error instead.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    try {
      SaveReceiptFile(target, std::string(10000, 'n'));
      return std::string("Saved ") + target;
    } catch (const Exception& error) {
      return ErrorReportText(error.Message());
    }
  });
  ASSERT_TRUE(report);
  EXPECT_EQ(*report, "Stream write error.\r\rPress OK to ignore and risk data corruption.\r"
                     "Press Cancel to kill the program.");
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"r.txt"});
}

TEST(ReceiptFileSave, AMissingFolderOrAFolderAsTargetCannotBeCreated) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  for (const std::string& target : {folder / "missing/r.txt", folder / "sub", std::string()}) {
    EXPECT_EQ(SaveError(target, kNew), CreateErrorText(target));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
}

TEST(ReceiptFileSave, PermissionsAreThoseOfThisUser) {
  if (!UnprivilegedIds())
    GTEST_SKIP() << "no unprivileged user to run as";
  TempFolder folder;
  namespace fs = std::filesystem;
  // Opened to all, so that the first refusal comes from the file's own mode and not from the
  // folder.
  fs::permissions(folder.Path(), fs::perms::all);
  const std::string readOnly = folder / "read-only.txt";
  WriteBytes(readOnly, kOld);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(folder / "closed");
  const std::string inClosed = folder / "closed/w.txt";
  WriteBytes(inClosed, kOld);
  fs::permissions(inClosed, fs::perms::all);
  // Other users may pass through this folder but not create a file in it. The file inside is
  // writable to all, yet the save must fail, because replacing it takes a new file in the same
  // folder.
  fs::permissions(folder / "closed", fs::perms::owner_all | fs::perms::others_exec);
  const auto errors =
      RunUnprivileged([&] { return SaveError(readOnly, kNew) + "|" + SaveError(inClosed, kNew); });
  ASSERT_TRUE(errors);
  EXPECT_EQ(*errors, CreateErrorText(readOnly) + "|" + CreateErrorText(inClosed));
  EXPECT_EQ(ReadBytes(readOnly), kOld);
  EXPECT_EQ(ReadBytes(inClosed), kOld);
  EXPECT_EQ(fs::status(readOnly).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(ReceiptFileSave, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  TempFolder folder;
  const std::string kept = folder / "kept.txt";
  WriteBytes(kept, kOld);
  chmod(kept.c_str(), 0640);
  // The umask belongs to the whole process, so it is put back before an ASSERT can leave the test.
  // A new file gets 0666 without 002, which is 0664; the replaced one keeps 0640.
  const mode_t oldMask = umask(002);
  EXPECT_EQ(SaveError(kept, kNew), "");
  EXPECT_EQ(SaveError(folder / "new.txt", kNew), "");
  umask(oldMask);
  struct stat info;
  ASSERT_EQ(stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_EQ(stat((folder / "new.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
}

TEST(ReceiptFileSave, ALinkStaysALinkAndTheFileItNamesGetsTheBytes) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "real");
  WriteBytes(folder / "real/r.txt", kOld);
  // chain.txt leads to link.txt and that to real/r.txt. Renaming a new file onto chain.txt would
  // replace the link itself, so the save has to follow the links to the end first.
  std::filesystem::create_symlink("real/r.txt", folder / "link.txt");
  std::filesystem::create_symlink("link.txt", folder / "chain.txt");
  EXPECT_EQ(SaveError(folder / "chain.txt", kNew), "");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "chain.txt"));
  EXPECT_EQ(ReadBytes(folder / "real/r.txt"), kNew);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"chain.txt", "link.txt", "real"}));
}

TEST(ReceiptFileLoad, ReadsRegularFilesWholeAndRefusesEverythingElse) {
  TempFolder folder;
  // Nine bytes with a lone CR, a lone LF, a CRLF, a NUL and a byte that is not valid UTF-8, which
  // must come back as they are.
  const std::string bytes = std::string("a\rb\nc\r\n\0\xFF", 9);
  WriteBytes(folder / "r.txt", bytes);
  EXPECT_EQ(LoadReceiptFile(folder / "r.txt"), bytes);
  // Opening a pipe for reading normally waits for a writer, which this test does not have, and
  // /dev/zero has no end. The link to the pipe shows that the kind of file is judged after
  // following links.
  ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe.txt", folder / "to-pipe.txt");
  for (const std::string& path :
       {folder / "pipe.txt", folder / "to-pipe.txt", folder / "missing.txt", folder.Path().string(),
        std::string("/dev/zero"), std::string()})
    EXPECT_EQ(LoadError(path), "Unable to open file \"" + path + "\"");
}

TEST(ReceiptFileLoad, AnUnreadableFileCannotBeOpened) {
  if (!UnprivilegedIds())
    GTEST_SKIP() << "no unprivileged user to run as";
  TempFolder folder;
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  const std::string secret = folder / "secret.txt";
  WriteBytes(secret, kOld);
  std::filesystem::permissions(secret, std::filesystem::perms::owner_read);
  const auto error = RunUnprivileged([&] { return LoadError(secret); });
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Unable to open file \"" + secret + "\"");
}

TEST(ReceiptFileLoad, SixteenMebibytesLoadAndOneByteMoreIsRefusedWithItsSize) {
  TempFolder folder;
  const std::string limit = folder / "limit.txt";
  const std::string over = folder / "over.txt";
  // The file is grown, not filled, so it holds zero bytes. The limit itself, 16777216 bytes, still
  // loads.
  std::filesystem::resize_file((WriteBytes(limit, ""), limit), kReceiptFileLimit);
  std::filesystem::resize_file((WriteBytes(over, ""), over), kReceiptFileLimit + 1);
  EXPECT_EQ(LoadReceiptFile(limit).size(), kReceiptFileLimit);
  try {
    LoadReceiptFile(over);
    ADD_FAILURE() << "a file past the limit loaded";
  } catch (const EReceiptTooLarge& notice) {
    EXPECT_EQ(notice.Message(),
              "\"" + over + "\" is too large to load (16777217 bytes; the limit is 16 MiB).");
  }
}

// A file that grows past the limit while it is read: reads go on past its end.
class GrowingEnvironment : public EnvironmentWrapper {
public:
  GrowingEnvironment() : EnvironmentWrapper(Environment::Posix()) {}
  size_t growBy = kReceiptFileLimit;
  int Read(int file, char* buffer, size_t size, size_t& got) override {
    const int error = EnvironmentWrapper::Read(file, buffer, size, got);
    // At the real end of the file this reports up to size more bytes until growBy is used up; the
    // buffer is not filled for them. After that the end is reported again, so even a reader that
    // did not check the limit would stop.
    if (got == 0 && growBy > 0) {
      got = std::min(size, growBy);
      growBy -= got;
    }
    return error;
  }
};

TEST(ReceiptFileLoad, AFailingReadOrAGrowingFileLoadsNothing) {
  TempFolder folder;
  const std::string path = folder / "r.txt";
  WriteBytes(path, kOld);
  FaultInjectingEnvironment failing;
  // The first read succeeds, so the error comes when part of the text has been read, and none of
  // it may be returned.
  failing.FailCall(CallKind::Read, 2, EIO);
  {
    EnvironmentScope scope(failing);
    EXPECT_EQ(LoadError(path), "Stream read error");
  }
  GrowingEnvironment growing;
  EnvironmentScope scope(growing);
  // The 29 bytes on disk would pass a check of the size made before reading; with the added
  // 16777216 the total is 16777245, so the limit must also hold while reading.
  EXPECT_THROW(LoadReceiptFile(path), EReceiptTooLarge);
}

} // namespace
