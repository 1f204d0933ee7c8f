/*
 * Table-driven checks of the parser that splits one command-line string into recipient, subject
 * and body, and of the joining of separate program arguments into such a string. A readable line
 * is compared field by field with the expected message. A refused line must yield no fields and an
 * error that contains a given fragment.
 */
#include "platform/mail/format/command_line.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
  const char* name;
  std::string line;
  MailFields expected;
};

// Inside a quoted value a doubled quote stands for one quote, so a switch name between such pairs
// is plain text: """a"" ""-TO """ reads as "a" "-TO ". A backslash escapes nothing.
TEST(MailCommandLine, ReadsTheSwitchesInAnyOrderCaseAndSpacing) {
  const ReadCase cases[] = {
      {"as the receipt window writes it",
       "-TO \"\"-SUBJECT \"Calculator receipt roll - 14/12/2026\"-BODY \"12+3=\r\n15\r\n\"",
       {"", "Calculator receipt roll - 14/12/2026", "12+3=\r\n15\r\n"}},
      {"doubled quotes", R"(-BODY """a"" ""-TO """ -SUBJECT "")", {"", "", R"("a" "-TO ")"}},
      {"any order and case, blanks and tabs",
       "  -body \"b\"\t-Subject  s -tO x@y.z  ",
       {"x@y.z", "s", "b"}},
      {"no blank before the value", "-TO\"t\"-SUBJECT\"s\"", {"t", "s", ""}},
      {"bare words", "-SUBJECT one -BODY two", {"", "one", "two"}},
      {"nothing escaped but quotes", "-BODY \"a\\\\\" -TO b", {"b", "", "a\\\\"}},
      {"a backslash before the closing quote", "-BODY \"x\\\"", {"", "", "x\\"}},
      {"empty line", "", {}},
  };
  for (const ReadCase& c : cases) {
    const ParsedCommandLine parsed = ParseMailCommandLine(c.line);
    // ASSERT, since the checks below dereference the optional.
    ASSERT_TRUE(parsed.fields.has_value()) << c.name << ": " << parsed.error;
    EXPECT_EQ(parsed.fields->to, c.expected.to) << c.name;
    EXPECT_EQ(parsed.fields->subject, c.expected.subject) << c.name;
    EXPECT_EQ(parsed.fields->body, c.expected.body) << c.name;
  }
}

struct RefuseCase {
  std::string line;
  std::string errorPart;
};

// In the case that ends in a doubled quote, the last two characters count as one escaped quote, so
// the value is still open when the line ends.
TEST(MailCommandLine, RefusesAnythingElseWithAReason) {
  const RefuseCase cases[] = {
      {"hello", "expected -TO, -SUBJECT or -BODY at \"hello\""},
      {"-CC \"a\"", "unknown switch -CC"},
      {"-TO a -to b", "-to is given more than once"},
      {"-BODY", "-BODY has no value"},
      {"-BODY -TO x", "-BODY has no value"},
      {"-BODY \"unterminated", "the value of -BODY has no closing double quote"},
      {"-BODY \"ends in a doubled quote\"\"", "no closing double quote"},
      {"-TO \"a\"b", "unexpected text after the value of -TO at \"b\""},
      {"-SUBJECT s \"stray\"", "expected -TO, -SUBJECT or -BODY"},
  };
  for (const RefuseCase& c : cases) {
    const ParsedCommandLine parsed = ParseMailCommandLine(c.line);
    EXPECT_FALSE(parsed.fields.has_value()) << c.line;
    EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << c.line << ": " << parsed.error;
  }
}

TEST(MailCommandLine, FurtherArgumentsJoinTheFirstWithOneBlank) {
  const char* const typed[] = {"tmail.exe", "-SUBJECT", "\"two", "words\"", "-BODY", "b"};
  // The program name is skipped, and quotes split over two arguments close again once a blank
  // joins them.
  EXPECT_EQ(JoinedArguments(6, typed), "-SUBJECT \"two words\" -BODY b");
  const char* const one[] = {"tmail.exe", "-BODY \"a  b\""};
  EXPECT_EQ(JoinedArguments(2, one), "-BODY \"a  b\"");
  EXPECT_EQ(JoinedArguments(1, one), "");
}

} // namespace
