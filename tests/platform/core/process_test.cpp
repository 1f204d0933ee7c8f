/*
 * CreateProcessW is run on process_recorder, which writes what it received into the folder named
 * by RECORD_DIR, and the record is then compared with what was asked for. The fixture makes that
 * folder and sets the variable before a test body runs; Start launches a program and OnlyRecord
 * waits for its file. Refused starts are checked by their last-error code and by the folder
 * staying empty. A FaultInjectingEnvironment stands in where the system itself has to refuse.
 */
#include "platform/core/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "platform/core/last_error.h"
#include "platform/core/testing/fault_injecting_environment.h"
#include "platform/core/unicode.h"
#include "process_record.h"

namespace {

std::u16string Wide(const std::string& text) {
  return *Utf8ToUtf16(text);
}

class CreateProcess : public testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder();
    setenv("RECORD_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("RECORD_DIR");
    std::filesystem::remove_all(folder);
  }

  BOOL Start(const std::u16string& image, const char16_t* commandLine) {
    // Cleared so that ids from an earlier start cannot pass for this one's.
    information = {};
    return CreateProcessW(image.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          nullptr, &information);
  }

  ProcessRecord OnlyRecord() {
    // Returns as soon as one record is there. If none comes, the default record lets the caller's
    // checks fail instead of reading through an end iterator.
    const auto records = AwaitRecords(folder);
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? ProcessRecord{} : ReadRecord(records.begin()->second);
  }

  std::filesystem::path folder;
  PROCESS_INFORMATION information{};
  const std::u16string recorder = Wide(PROCESS_RECORDER);
};

TEST_F(CreateProcess, StartedProgramIsDetachedWithCleanSignalsAndOnlyTheStandardDescriptors) {
  // State a careless start would hand on: extra descriptors, a blocked and an
  // ignored signal.
  const int inherited = open("/dev/null", O_RDONLY);
  // Opened without close-on-exec, so a plain fork and exec would pass both ends on.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  sigset_t usr1, previousMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &previousMask);
  struct sigaction ignore {
  }, previousAction;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &previousAction);

  const BOOL started = Start(recorder, u"x");

  // Put back before the first assertion on the result, since a failed ASSERT leaves the test at
  // once and later tests in this process would run with SIGINT ignored.
  sigaction(SIGINT, &previousAction, nullptr);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  close(inherited);
  close(pipeEnds[0]);
  close(pipeEnds[1]);

  ASSERT_TRUE(started);
  const ProcessRecord record = OnlyRecord();
  EXPECT_EQ(record.fds, "0,1,2");
  EXPECT_EQ(record.blocked, "");
  EXPECT_EQ(record.sigint, "default");
  // The program's parent is some other process, so this one has no child to wait for.
  EXPECT_NE(record.ppid, getpid());
  EXPECT_EQ(information.dwProcessId, static_cast<DWORD>(record.pid));
  EXPECT_EQ(information.hProcess, nullptr);
  EXPECT_EQ(information.hThread, nullptr);
}

// The iterator's own descriptor is counted too, so only a comparison of two calls means anything.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(CreateProcess, HundredStartsLeaveNoChildAndNoDescriptorBehind) {
  unsetenv("RECORD_DIR"); // the recorder then exits at once
  const size_t descriptors = OpenDescriptors();
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE(Start(recorder, u"")) << i;
  // Zombies count as children here, so a start that left its child unreaped would show.
  EXPECT_EQ(ChildProcesses(), std::vector<long>());
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(CreateProcess, BareNameIsFoundBesideTheRunningProgram) {
  ASSERT_TRUE(Start(u"process_recorder", u"beside"));
  const ProcessRecord record = OnlyRecord();
  // The first argument is the name as given, not the path where it was found.
  EXPECT_EQ(record.argv, (std::vector<std::string>{"process_recorder", "beside"}));
}

TEST_F(CreateProcess, NullCommandLineGivesTheImageAlone) {
  ASSERT_TRUE(Start(recorder, nullptr));
  EXPECT_EQ(OnlyRecord().argv, std::vector<std::string>{PROCESS_RECORDER});
}

TEST_F(CreateProcess, LongestCommandLineArrivesWholeAndOneMoreByteIsRefused) {
  // With its closing zero this is 131072 bytes, the 128 KiB that Linux allows a single argument on
  // 4 KiB pages. The command line arrives unsplit as argv[1], hence argc 2.
  const std::string longest(131071, 'x');
  ASSERT_TRUE(Start(recorder, Wide(longest).c_str()));
  const ProcessRecord record = OnlyRecord();
  ASSERT_EQ(record.argc, 2);
  // Compared with == so that a failure prints a size, not 131071 characters.
  EXPECT_TRUE(record.argv[1] == longest) << "got " << record.argv[1].size() << " bytes";

  // The first start's record must go, or the check for an empty folder below would find it.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(Start(recorder, Wide(longest + "x").c_str()));
  EXPECT_NE(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(Records(folder).empty());
}

TEST_F(CreateProcess, RefusalsGiveTheDeviceErrorCodes) {
  const std::filesystem::path files = MakeTempFolder();
  const std::filesystem::path plain = files / "plain.txt";
  std::ofstream(plain) << "not a program";
  struct Case {
    std::string image;
    DWORD code;
  } cases[] = {
      {(files / "missing").string(), ERROR_FILE_NOT_FOUND},
      {"no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
      {plain.string(), ERROR_ACCESS_DENIED},
      {files.string(), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // Reset so that the code left by the previous case cannot satisfy this one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(Start(Wide(c.image), u"x")) << c.image;
    EXPECT_EQ(GetLastError(), c.code) << c.image;
  }
  std::filesystem::remove_all(files);
  EXPECT_TRUE(Records(folder).empty());
}

TEST_F(CreateProcess, ExecutableThatIsNoProgramIsABadFormat) {
  const std::filesystem::path junk = MakeTempFolder() / "junk";
  // The literal is split because E is a hex digit: "\x7fELF" would read \x7fE as one escape.
  std::ofstream(junk) << "\x7f"
                         "ELF but not really";
  // With the execute bit set the start gets past the permission check that stops plain.txt above,
  // so the contents decide the error.
  std::filesystem::permissions(junk, std::filesystem::perms::owner_all);
  EXPECT_FALSE(Start(Wide(junk.string()), u"x"));
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  std::filesystem::remove_all(junk.parent_path());
}

TEST_F(CreateProcess, ARefusedStartIsReportedWithItsCauseAndStartsNothing) {
  const struct {
    int error;
    DWORD code;
  } cases[] = {
      {EAGAIN, ERROR_NO_PROC_SLOTS},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {E2BIG, ERROR_FILENAME_EXCED_RANGE},
      {EIO, kApplicationErrorBit | EIO},
  };
  for (const auto& c : cases) {
    FaultInjectingEnvironment environment;
    // Makes the first StartProcess call fail with the case's errno. EIO is expected back as its
    // own number with kApplicationErrorBit set.
    environment.FailCall(CallKind::StartProcess, 1, c.error);
    EnvironmentScope scope(environment);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(Start(recorder, u"x")) << c.error;
    EXPECT_EQ(GetLastError(), c.code) << c.error;
  }
  EXPECT_TRUE(Records(folder).empty());

  // The environment's next start goes through.
  FaultInjectingEnvironment environment;
  environment.FailCall(CallKind::StartProcess, 1, EAGAIN);
  EnvironmentScope scope(environment);
  EXPECT_FALSE(Start(recorder, u"first"));
  ASSERT_TRUE(Start(recorder, u"second"));
  EXPECT_EQ(OnlyRecord().argv, (std::vector<std::string>{PROCESS_RECORDER, "second"}));
  // One refused call and one that went through: a refusal is not retried behind the caller's back.
  EXPECT_EQ(environment.Calls(CallKind::StartProcess), 2);
}

} // namespace
