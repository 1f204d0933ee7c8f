/*
 * Checks what cmdWinexec starts for a document, for a program name and for nothing usable, by
 * having the started process record its own arguments. SetUp points PATH, RECORD_DIR and the
 * working folder into a fresh temp folder. A test then calls Open and reads the one start back
 * with TakeOnlyArgv. All three settings belong to the whole process, so TearDown must undo them
 * before the next test.
 */
#include <gtest/gtest.h>

#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "process_record.h"

namespace {

// PATH starts with a folder holding a recording xdg-open and a recording
// program "viewer"; the working folder is a fresh folder of documents.
class CmdWinexec : public testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder();
    records = folder / "records";
    bin = folder / "bin";
    documents = folder / "documents";
    for (const auto& path : {records, bin, documents})
      std::filesystem::create_directory(path);
    std::filesystem::create_symlink(PROCESS_RECORDER, bin / "xdg-open");
    std::filesystem::create_symlink(PROCESS_RECORDER, bin / "viewer");
    setenv("RECORD_DIR", records.c_str(), 1);
    savedPath = getenv("PATH");
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    savedFolder = std::filesystem::current_path();
    std::filesystem::current_path(documents);
  }
  void TearDown() override {
    // Leave the documents folder before it is deleted; otherwise the process would stand in a
    // folder that is gone and the next SetUp could not read its current path.
    std::filesystem::current_path(savedFolder);
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("RECORD_DIR");
    std::filesystem::remove_all(folder);
  }

  int32_t Open(const std::string& file) { return cmdWinexec(Utf8ToUtf16(file)->c_str()); }

  std::vector<std::string> TakeOnlyArgv() {
    const auto found = AwaitRecords(records);
    EXPECT_EQ(found.size(), 1u);
    // EXPECT_EQ does not stop the function, so begin() must not be reached with an empty result.
    if (found.empty())
      return {};
    const std::vector<std::string> argv = ReadRecord(found.begin()->second).argv;
    // Clearing the records lets the next round of a loop expect exactly one again.
    for (const auto& entry : found)
      std::filesystem::remove(entry.second);
    return argv;
  }

  std::filesystem::path folder, records, bin, documents, savedFolder;
  std::string savedPath;
};

TEST_F(CmdWinexec, ExistingDocumentReachesTheOpenerAsOneAbsolutePath) {
  // "-TO" could pass for an option; as an absolute path it starts with a slash instead.
  for (const std::string name : {"receipt.txt", "my receipt.txt", "it's \"quoted\".txt", "-TO"}) {
    std::ofstream(documents / name) << "x";
    EXPECT_EQ(Open(name), 0);
    EXPECT_EQ(TakeOnlyArgv(), (std::vector<std::string>{"xdg-open", (documents / name).string()}))
        << name;
  }
}

TEST_F(CmdWinexec, ProgramNameStartsThatProgram) {
  EXPECT_EQ(Open("\"viewer\""), 0);
  EXPECT_EQ(TakeOnlyArgv(), std::vector<std::string>{"viewer"});
}

TEST_F(CmdWinexec, NothingToStartStartsNothingAndStillReturnsZero) {
  EXPECT_EQ(Open("no-such-file.txt"), 0);
  EXPECT_EQ(Open(""), 0);
  EXPECT_EQ(cmdWinexec(nullptr), 0);
  // PATH still ends in the machine's own folders, where a real xdg-open may be, so removing the
  // link alone is not enough. bin stays because viewer is started below.
  std::filesystem::remove(bin / "xdg-open");
  setenv("PATH", bin.c_str(), 1); // and no opener anywhere
  std::ofstream(documents / "receipt.txt") << "x";
  EXPECT_EQ(Open("receipt.txt"), 0);
  // A start that does happen afterwards is the only one on record.
  EXPECT_EQ(Open("viewer"), 0);
  EXPECT_EQ(TakeOnlyArgv(), std::vector<std::string>{"viewer"});
}

} // namespace
