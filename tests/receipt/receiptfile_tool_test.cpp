/*
 * These tests run the receiptfile program as a separate process and judge it by its exit status,
 * its two output streams and the files it leaves. Each test owns a temporary folder that also
 * holds the child's redirected streams, under fixed names, so a run overwrites the output of the
 * one before. Most tests go through a helper that waits for the child and collects the results.
 * The kill test starts the child directly, because it has to act while the save is still running.
 */
#include "round_trip_cases.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

const std::string kTool = std::string(TALLYSTRIP_BIN_DIR) + "/receiptfile";

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Starts receiptfile with standard input, output and error on files of the folder.
pid_t StartTool(const TempFolder& folder, const std::vector<std::string>& args,
                const std::string& inputPath) {
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inputPath.c_str(), O_RDONLY);
    const int out = open((folder / "tool.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((folder / "tool.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child leaves by _exit, so it neither runs the test program's exit handlers nor flushes
    // its inherited buffers. Status 127 stays apart from the 0, 1 and 2 the tests expect.
    if (in < 0 || out < 0 || err < 0)
      _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execv wants a null-terminated array of mutable pointers. They point into kTool and args,
    // which live in the child until the program is replaced.
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(kTool.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

ToolRun RunTool(const TempFolder& folder, const std::vector<std::string>& args,
                const std::string& input = "") {
  WriteBytes(folder / "tool.in", input);
  int status = 0;
  // The output files are read only after this wait, when the child has finished writing them.
  waitpid(StartTool(folder, args, folder / "tool.in"), &status, 0);
  // A child ended by a signal has no exit status and gives -1, which matches no expected status.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(folder / "tool.out"),
          ReadBytes(folder / "tool.err")};
}

class ReceiptfileRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ReceiptfileRoundTrip, SaveThenLoadGivesTheBytesBack) {
  TempFolder folder;
  const std::string path = folder / "r.txt";
  const std::string bytes = FileBytes(GetParam());
  const ToolRun saved = RunTool(folder, {"save", path}, bytes);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "Saved " + path + "\n");
  EXPECT_TRUE(ReadBytes(path) == bytes);
  const ToolRun loaded = RunTool(folder, {"load", path});
  EXPECT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_TRUE(loaded.out == bytes);
  EXPECT_EQ(loaded.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, ReceiptfileRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Receiptfile, FailuresPrintTheReportOnStandardErrorOnly) {
  TempFolder folder;
  // A FIFO exists but is no regular file, and a plain blocking open for reading would wait for a
  // writer.
  ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
  const std::string tail =
      ".\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.\n";
  const ToolRun fifo = RunTool(folder, {"load", folder / "pipe.txt"});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_EQ(fifo.out, "");
  EXPECT_EQ(fifo.err, "Unable to open file \"" + (folder / "pipe.txt") + "\"" + tail);
  const ToolRun create = RunTool(folder, {"save", folder / "no/r.txt"}, "x");
  EXPECT_EQ(create.status, 1);
  EXPECT_EQ(create.out, "");
  EXPECT_EQ(create.err, "Unable to create file \"" + (folder / "no/r.txt") + "\"" + tail);

  const std::string big = folder / "big.txt";
  // The comma expression creates the file before resize_file, which needs an existing one. The
  // size is one byte over the limit: 16777216 + 1.
  std::filesystem::resize_file((WriteBytes(big, ""), big), 16 * 1024 * 1024 + 1);
  const ToolRun tooLarge = RunTool(folder, {"load", big});
  EXPECT_EQ(tooLarge.status, 1);
  EXPECT_EQ(tooLarge.out, "");
  EXPECT_EQ(tooLarge.err,
            "\"" + big + "\" is too large to load (16777217 bytes; the limit is 16 MiB).\n");
}

TEST(Receiptfile, UsageErrorsExitWithTwo) {
  TempFolder folder;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"save"}, {"copy", "x"}, {"load", "a", "b"}}) {
    const ToolRun run = RunTool(folder, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

// A save killed at any moment leaves the old receipt or the new one, whole.
TEST(Receiptfile, ASaveKilledAtAnyMomentLeavesOneWholeReceipt) {
  TempFolder folder;
  const std::string target = folder / "r.txt";
  const std::string oldBytes(1024 * 1024, 'o');
  // Old and new contents differ in length and letter, so a cut or mixed file equals neither.
  std::string newBytes(16 * 1024 * 1024, 'n');
  newBytes.back() = '\n';
  WriteBytes(folder / "new.in", newBytes);

  WriteBytes(target, oldBytes);
  // One complete save is timed to give the upper bound for the random kill moments.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunTool(folder, {"save", target}, newBytes).status, 0);
  const auto whole = std::chrono::steady_clock::now() - start;

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  for (int run = 0; run < 20; ++run) {
    WriteBytes(target, oldBytes);
    const pid_t child = StartTool(folder, {"save", target}, folder / "new.in");
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    // The child may already have exited, but its pid stays reserved until waitpid, so the signal
    // cannot reach another process.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string now = ReadBytes(target);
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size();
    // A killed save can leave its temporary file behind; it is removed before the next run.
    for (const std::string& name : folder.Names())
      if (name.starts_with(".r.txt.") && name.ends_with(".tmp"))
        std::filesystem::remove(folder / name);
  }
}

} // namespace
