// Runs the built keytrace as outside checks do and reads what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// What one run left behind: standard output and standard error merged into one text, and the exit
// code, or -1 when the process ended other than by exiting.
struct Outcome {
  std::string out;
  int status;
};

// The arguments are pasted into a shell command, so a caller quotes key strings itself: '16+[MR]='
// arrives as one argument, while an unquoted 1 2 arrives as two. Input travels through a file
// because a pipe opened for reading carries data one way only.
Outcome Keytrace(const std::string& arguments, const std::string& input = "") {
  const std::string inputPath = testing::TempDir() + "keytrace_input.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it.
  std::ofstream(inputPath, std::ios::binary) << input;
  const std::string command =
      std::string(TALLYSTRIP_BIN_DIR) + "/keytrace " + arguments + " < " + inputPath + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Reads until end of file, so the program can't block on a full pipe while pclose waits for it.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, from which the exit code has to be extracted.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The line is compared as plain text with a newline added, so the tape test can use the same type
// with several lines in it.
struct FinalCase {
  const char* keys;
  const char* line; // display, state, operand, pending operator, memory
};

// The engine's cases, typed on the keyboard, one fresh engine per line.
const FinalCase kFinalCases[] = {
    {"12+3=", "15\tesNewEntry\t15\t=\t0"},
    {"10/0=", "Error\tesError\t0\t=\t0"},
    {"10/0=7", "Error\tesError\t0\t=\t0"},
    {"10/0=C", "0\tesNewEntry\t0\t=\t0"},
    {"2*5%", "0.1\tesNewEntry\t0.1\t%\t0"},
    {"200+10%", "220\tesNewEntry\t220\t%\t0"},
    {"50*10%", "5\tesNewEntry\t5\t%\t0"},
    {"9Q", "3\tesNewEntry\t0\t^@\t0"},
    {"16+9Q=", "3\tesNewEntry\t3\t=\t0"},
    {"0R", "Error\tesError\t0\t^@\t0"},
    {"4_Q", "Error\tesError\t0\t^@\t0"},
    {"1*1=", "1\tesNewEntry\t1\t=\t0"},
    {"5+=", "5\tesNewEntry\t5\t=\t0"},
    {"5+*3=", "15\tesNewEntry\t15\t=\t0"},
    {"1/3=", "0.33333333333333\tesNewEntry\t0.33333333333333\t=\t0"},
    {"12..", "12.\tesEntering\t0\t^@\t0"},
    {"12.+", "12.\tesNewEntry\t12\t+\t0"},
    {"12.[OK]", "12\tesEntering\t0\t^@\t0"},
    {"0_5", "-05\tesEntering\t0\t^@\t0"},
    {"1234561234561234", "123456123456123\tesEntering\t0\t^@\t0"},
    {"1234567.12345678", "1234567.1234567\tesEntering\t0\t^@\t0"},
    {"123451234512345_6", "-1.23451234512345E14\tesEntering\t0\t^@\t0"},
    {"123=\\b", "0\tesEntering\t123\t=\t0"},
    {"4_\\b", "0\tesEntering\t0\t^@\t0"},
    {"12.5[MS][MR]3", "12.53\tesEntering\t0\t^@\t12.5"},
    {"2+3\\r", "5\tesNewEntry\t5\t^M\t0"},
    {"7+\\e", "0\tesNewEntry\t7\t=\t0"},
    {"9q", "9\tesEntering\t0\t^@\t0"},
    {"1 2 + 3 =", "15\tesNewEntry\t15\t=\t0"},
};

// All cases go through one process, one per input line, so this also checks that an error such as
// 10/0= doesn't carry over into the next case. Comparing the whole output leaves no room for stray
// messages.
TEST(Keytrace, FinalBatchModeAgreesWithTheEngineTable) {
  std::string input, expected;
  for (const FinalCase& c : kFinalCases) {
    input += std::string(c.keys) + "\n";
    expected += std::string(c.line) + "\n";
  }
  const Outcome run = Keytrace("--final", input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);
}

// Through the normal keypad's buttons, keys arrive as the buttons send them:
// Enter as "=", Escape as "C", "q" as "Q", "," as the decimal button.
TEST(Keytrace, NormalLayoutAgreesWithTheEngineTableTypedOnTheKeyboard) {
  // These keys reach the engine changed by a button. Enter, for example, leaves = as the pending
  // operator, where the engine alone keeps ^M.
  const FinalCase typed[] = {
      {"12+3\\r", "15\tesNewEntry\t15\t=\t0"},
      {"7+\\e", "0\tesNewEntry\t7\t=\t0"},
      {"9q", "3\tesNewEntry\t0\t^@\t0"},
      {"4r", "0.25\tesNewEntry\t0\t^@\t0"},
      {"1,5*2=", "3\tesNewEntry\t3\t=\t0"},
      {"16+9q\\r", "3\tesNewEntry\t3\t=\t0"},
      {"10/0\\r7", "Error\tesError\t0\t=\t0"},
      {"10/0=\\e", "0\tesNewEntry\t0\t=\t0"},
      {"12.5[MS][MR]3", "12.53\tesEntering\t0\t^@\t12.5"},
  };
  // Where a button stands for the key, the engine sees the button's key.
  const std::map<std::string, std::string> throughButtons = {
      {"9q", "3\tesNewEntry\t0\t^@\t0"},
      {"2+3\\r", "5\tesNewEntry\t5\t=\t0"},
  };
  std::string input, expected;
  for (const FinalCase& c : kFinalCases) {
    input += std::string(c.keys) + "\n";
    // A row without an entry in the map must read the same through the keypad as on the engine
    // alone, as 7+\e does: the display is 0 and = is pending either way.
    const auto changed = throughButtons.find(c.keys);
    expected += (changed != throughButtons.end() ? changed->second : c.line) + "\n";
  }
  for (const FinalCase& c : typed) {
    input += std::string(c.keys) + "\n";
    expected += std::string(c.line) + "\n";
  }
  const Outcome run = Keytrace("--layout normal --final", input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);

  // Here 9q stays an entry of 9 while 9Q gives the root 3. In the last line getline removes only
  // the newline, so the raw carriage return is left as a typed Enter; it arrives as =, and the
  // comma has become the decimal point.
  const Outcome simple = Keytrace("--layout simple --final", "9q\n9Q\n4,5\r\n");
  EXPECT_EQ(simple.out, "9\tesEntering\t0\t^@\t0\n3\tesNewEntry\t0\t^@\t0\n"
                        "4.5\tesNewEntry\t4.5\t=\t0\n");
}

TEST(Keytrace, OptionsSeedTheEngineAsTheDialogDoes) {
  // A preset of 5 leaves = pending, while presetting two zeros leaves no operator, shown as ^@.
  // The quoted '' passes an empty key string, which still counts as one, so the program doesn't
  // turn to standard input.
  const struct {
    const char* arguments;
    const char* line;
  } rows[] = {
      {"--final --memory 4 '16+[MR]='", "20\tesNewEntry\t20\t=\t4\n"},
      {"--final --value 5 '+2='", "7\tesNewEntry\t7\t=\t0\n"},
      {"--final --value 5 ''", "5\tesNewEntry\t0\t=\t0\n"},
      {"--final --value 0 --memory 0 ''", "0\tesNewEntry\t0\t^@\t0\n"},
      {"--final --precision 4 '1/3='", "0.333\tesNewEntry\t0.333\t=\t0\n"},
      {"--final --precision 0 --value 0.5 '123'", "12\tesEntering\t0\t=\t0\n"},
      {"--final --separator , '1.5*2='", "3\tesNewEntry\t3\t=\t0\n"},
      {"--final --separator , '1,5'", "1,5\tesEntering\t0\t^@\t0\n"},
      {"--final --layout none '\\x31\\x32'", "12\tesEntering\t0\t^@\t0\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    const Outcome run = Keytrace(row.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, row.line);
  }
}

TEST(Keytrace, TraceShowsEachKeyAsDeliveredWithItsEvents) {
  const Outcome run = Keytrace("'10/0=7'");
  ASSERT_EQ(run.status, 0);
  // Only parts of the output are matched, so the steps of the other keys may change without
  // failing this test.
  EXPECT_NE(run.out.find("=\t=\tError\tesError\tOnCalcKey(=) OnDisplayTextChange(\"Error\") "
                         "OnError OnResult\n"),
            std::string::npos);
  // After the error the 7 is delivered as a zero character, shown as ^@, and the display keeps its
  // text.
  EXPECT_NE(run.out.find("7\t^@\tError\tesError\tOnCalcKey(^@)\n"), std::string::npos);
  EXPECT_NE(run.out.find("Operand\t0\nPendingOperator\t=\nMemory\t0\n"), std::string::npos);
}

// Each key string on a fresh program start: the lines it adds to the receipt
// tape, then an empty line.
TEST(Keytrace, TapeShowsTheReceiptLinesEachKeyStringWrites) {
  // In 12+3+4= the second plus closes the first sum: 12+3= is written, then 15+ opens the next
  // line, and 4= and 19 follow. 1*1= adds no lines, so its whole output is the closing empty line.
  const FinalCase cases[] = {
      {"12+3=", "12+3=\n15\n"},
      {"12+3+4=", "12+3=\n15+\n4=\n19\n"},
      {"1 2 \\b 3 + 4 =", "123+4=\n17\n"},
      {"1*1=", ""},
      {"5_", "5_=\n-5\n"},
      {"5/0=7C", "5/0^@C=\n0\n"},
      {"12+C", "12+C=\n0\n"},
      {"0.1+0.2=", "0.1+0.2=\n0.3\n"},
      {"12.5[MS]+[MR]=", "12.5=\n12.5+\n=\n25\n"},
  };
  std::string input, expected;
  for (const FinalCase& c : cases) {
    input += std::string(c.keys) + "\n";
    expected += std::string(c.line) + "\n";
  }
  // Both ways of typing must write the same tape, so a case added here can't use a key that a
  // button changes, such as q.
  for (const char* layout : {"none", "normal"}) {
    const Outcome run = Keytrace(std::string("--tape --layout ") + layout, input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected) << layout;
  }
  // The first two lines come from the preset itself, before any key is typed.
  EXPECT_EQ(Keytrace("--tape --value 5 '+2='").out, "=\n5\n+2=\n7\n\n");
  EXPECT_EQ(Keytrace("--tape --layout normal 'q\\r'").out, "\n"); // no display change
}

TEST(Keytrace, MalformedInputIsAnErrorNeverAGuess) {
  // Bad key strings, bad option values, unknown options and a second key string must all end the
  // same way: exit code 2 and a message with the program's name.
  for (const char* arguments : {"'12\\q'", "'1\\x4'", "'1\\xZZ'", "'\\'", "'[MX]'", "'[MS'",
                                "--precision 256 1", "--precision x 1", "--separator ab 1",
                                "--value 1,5 1", "--layout fancy 1", "--bogus 1", "1 2"}) {
    SCOPED_TRACE(arguments);
    const Outcome run = Keytrace(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("keytrace: "), std::string::npos);
  }
  const Outcome batch = Keytrace("--final", "1+1=\n2\\z\n3\n");
  EXPECT_EQ(batch.status, 2);
  EXPECT_NE(batch.out.find("2\tesNewEntry"), std::string::npos);
  EXPECT_NE(batch.out.find("line 2"), std::string::npos);
}

} // namespace
