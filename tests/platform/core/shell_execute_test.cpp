/*
 * ShellExecuteEx either starts a program itself or hands the file or URL to xdg-open, and these
 * tests tell which by the argv that was recorded. Execute fills in the request and makes the call;
 * OnlyArgv then waits for the single record.
 */
#include "platform/core/shell_execute.h"

#include <gtest/gtest.h>

#include "platform/core/last_error.h"
#include "platform/core/unicode.h"
#include "process_record.h"

namespace {

// A folder first on PATH holding a recording stand-in for xdg-open and for a
// program called "tmail.exe".
class ShellExecute : public testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder();
    // Kept apart from bin and the test's documents, because Records would list any file beside
    // them as a record.
    records = folder / "records";
    bin = folder / "bin";
    std::filesystem::create_directories(records);
    std::filesystem::create_directories(bin);
    std::filesystem::create_symlink(PROCESS_RECORDER, bin / "xdg-open");
    std::filesystem::create_symlink(PROCESS_RECORDER, bin / "tmail.exe");
    setenv("RECORD_DIR", records.c_str(), 1);
    savedPath = getenv("PATH");
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("RECORD_DIR");
    std::filesystem::remove_all(folder);
  }

  BOOL Execute(const char16_t* verb, const std::string& file, const char16_t* parameters) {
    // Held in a local because info.lpFile points into it until the call returns.
    const std::u16string wideFile = *Utf8ToUtf16(file);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = verb;
    info.lpFile = wideFile.c_str();
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    const BOOL result = ShellExecuteEx(&info);
    // The mask asks for a process handle, yet none is given, so there is nothing to close.
    EXPECT_EQ(info.hProcess, nullptr);
    return result;
  }

  std::vector<std::string> OnlyArgv() {
    const auto found = AwaitRecords(records);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? std::vector<std::string>{} : ReadRecord(found.begin()->second).argv;
  }

  std::filesystem::path folder, records, bin;
  std::string savedPath;
};

TEST_F(ShellExecute, QuotedProgramNameStartsWithParametersAsOneArgument) {
  // The quotes around the name are taken off, while those in the parameters arrive untouched.
  ASSERT_TRUE(Execute(u"open", "\"tmail.exe\"", u"-TO \"\" -BODY \"a b\""));
  EXPECT_EQ(OnlyArgv(), (std::vector<std::string>{"tmail.exe", "-TO \"\" -BODY \"a b\""}));
}

TEST_F(ShellExecute, PathToAnExecutableStartsItAndAnyOtherFileIsOpened) {
  ASSERT_TRUE(Execute(nullptr, PROCESS_RECORDER, u"p"));
  EXPECT_EQ(OnlyArgv(), (std::vector<std::string>{PROCESS_RECORDER, "p"}));
  // OnlyArgv expects one record and would otherwise return this old one at once.
  std::filesystem::remove(Records(records).begin()->second);
  const std::filesystem::path document = folder / "notes.txt";
  std::ofstream(document) << "x";
  // Parameters are not passed on when a document is opened.
  ASSERT_TRUE(Execute(nullptr, document.string(), u"ignored"));
  EXPECT_EQ(OnlyArgv(), (std::vector<std::string>{"xdg-open", document.string()}));
}

TEST_F(ShellExecute, UrlGoesToTheOpenerAsItIs) {
  ASSERT_TRUE(Execute(nullptr, "https://example.org/a b?c=1", nullptr));
  EXPECT_EQ(OnlyArgv(), (std::vector<std::string>{"xdg-open", "https://example.org/a b?c=1"}));
}

TEST_F(ShellExecute, NothingToStartFailsWithACode) {
  EXPECT_FALSE(Execute(u"open", "no-such-thing", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The program could be started, so it is the verb that is refused.
  EXPECT_FALSE(Execute(u"print", PROCESS_RECORDER, nullptr));
  EXPECT_NE(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(Records(records).empty());
}

} // namespace
