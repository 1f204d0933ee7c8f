/*
 * Starts a recorder program through WinExecCE and checks what reached it, so quoting and encoding
 * are judged from the child's side. SetUp names the records folder in RECORD_DIR before anything
 * starts, and TakeOnlyRecord reads the child's record and empties the folder, so that several
 * starts can follow each other in one test. Refused starts are judged by their code and by the
 * absence of records.
 */
#include <gtest/gtest.h>

#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "process_record.h"

namespace {

std::u16string Wide(const std::string& text) {
  return *Utf8ToUtf16(text);
}

// Starts run in a fresh folder that is also their working folder, so a
// shell's "touch marker" would leave its file there.
class WinExec : public testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder();
    records = folder / "records";
    std::filesystem::create_directory(records);
    setenv("RECORD_DIR", records.c_str(), 1);
    savedFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    // The working folder is left before it is deleted, so that the process does not stay in a
    // removed folder.
    std::filesystem::current_path(savedFolder);
    unsetenv("RECORD_DIR");
    std::filesystem::remove_all(folder);
  }

  ProcessRecord TakeOnlyRecord() {
    const auto found = AwaitRecords(records);
    EXPECT_EQ(found.size(), 1u);
    // The expectation above does not end the function, so an empty result must be caught before
    // begin() is used.
    if (found.empty())
      return {};
    ProcessRecord record = ReadRecord(found.begin()->second);
    for (const auto& entry : found)
      std::filesystem::remove(entry.second);
    return record;
  }

  std::filesystem::path folder, records, savedFolder;
};

struct CommandLineCase {
  const char* name;
  std::u16string commandLine;
  std::string arrives;
};

TEST_F(WinExec, CommandLineArrivesByteIdenticalAsTheOneArgument) {
  // Even an empty command line arrives as an argument of its own, giving argc 2. The lone unit
  // DCFF stands for a raw byte and arrives as FF.
  const CommandLineCase cases[] = {
      {"Empty", u"", ""},
      {"BlanksOnly", u"   ", "   "},
      {"BothQuoteKinds", u"say \"hi\" 'there'", "say \"hi\" 'there'"},
      {"Backslashes", u"a\\\"b\\\\ c\\", "a\\\"b\\\\ c\\"},
      {"CommandSubstitution", u"$(touch marker)", "$(touch marker)"},
      {"Backticks", u"`touch marker`", "`touch marker`"},
      {"ShellSpecials", u"; | & < > * ? ~ && touch marker", "; | & < > * ? ~ && touch marker"},
      {"CrLfAndTab", u"line1\r\nline2\tend", "line1\r\nline2\tend"},
      {"LeadingDash", u"-TO x", "-TO x"},
      {"NonAscii", u"Caff\u00E8 \u20AC 3,50", "Caff\xC3\xA8 \xE2\x82\xAC 3,50"},
      {"FourByteUtf8", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"EscapedUndecodableByte", u"x\xDCFFy", "x\xFFy"},
  };
  for (const CommandLineCase& c : cases) {
    ASSERT_EQ(WinExecCE(Wide(PROCESS_RECORDER).c_str(), c.commandLine.c_str()), 0) << c.name;
    const ProcessRecord record = TakeOnlyRecord();
    EXPECT_EQ(record.argc, 2) << c.name;
    EXPECT_EQ(record.argv, (std::vector<std::string>{PROCESS_RECORDER, c.arrives})) << c.name;
  }
  // One look at the end is enough: any touch that a shell had run would have left the file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "marker"));
}

TEST_F(WinExec, ProgramWhoseNameHasBlanksAndQuotesStarts) {
  const std::filesystem::path odd = folder / "my \"odd\" 'prog' name";
  std::filesystem::copy_file(PROCESS_RECORDER, odd);
  ASSERT_EQ(WinExecCE(Wide(odd.string()).c_str(), u"hi"), 0);
  EXPECT_EQ(TakeOnlyRecord().argv, (std::vector<std::string>{odd.string(), "hi"}));
}

TEST_F(WinExec, RefusedStartGivesTheSystemsCode) {
  std::ofstream("plain.txt") << "text";
  EXPECT_EQ(WinExecCE(u"/no/such/program", u"x"), 2);
  // The file exists but was created without execute permission, which gives 5, while a missing
  // path gives 2. For a folder or a null program the test asks only for a code other than zero.
  EXPECT_EQ(WinExecCE(Wide((folder / "plain.txt").string()).c_str(), u"x"), 5);
  EXPECT_NE(WinExecCE(Wide(folder.string()).c_str(), u"x"), 0);
  EXPECT_NE(WinExecCE(nullptr, u"x"), 0);
  EXPECT_TRUE(Records(records).empty());
}

} // namespace
