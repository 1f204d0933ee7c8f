// The texts the e-mail command builds, read back with tmail.exe's own reader.
#include "receipt/mail_date.h"
#include "receipt/mail_text.h"

#include "platform/mail/format/command_line.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MailText, EmptyReceiptGivesAnEmptyBodyAndTheRecipientIsAlwaysEmpty) {
  EXPECT_EQ(MailParameterText("05/03/2026", QuotedMailBody("")),
            "-TO \"\"-SUBJECT \"Calculator receipt roll - 05/03/2026\"-BODY \"\"");
  // Searching back from position 0 tests for a prefix: a receipt that looks like a recipient
  // switch does not change the empty recipient.
  EXPECT_EQ(MailParameterText("x", QuotedMailBody("-TO \"bob\"")).rfind("-TO \"\"-SUBJECT", 0), 0u);
  EXPECT_EQ(std::string(kMailProgramText), "\"tmail.exe\"");
  EXPECT_EQ(std::string(kMailProgramText).size(), 11u);
}

TEST(MailText, OnlyDoubleQuotesAreEscapedAndNulBecomesReplacementCharacter) {
  // A length is given where the text holds a NUL, at which a plain literal would stop. The last
  // literal is split because a C directly after \xBD would be read as one more hexadecimal digit.
  // Backslashes pass unchanged; in a""b each quote is doubled on its own, which makes four.
  const std::pair<std::string, std::string> cases[] = {
      {"12+3=\r\n15\r\n", "12+3=\r\n15\r\n"},
      {"\"", "\"\""},
      {"a\"\"b", "a\"\"\"\"b"},
      {"back\\slash\\", "back\\slash\\"},
      {"\r \n\t\xC3\xA9", "\r \n\t\xC3\xA9"},
      {std::string("7\0C", 3), "7\xEF\xBF\xBD"
                               "C"},
  };
  for (const auto& [receipt, quoted] : cases)
    EXPECT_EQ(QuotedMailBody(receipt), quoted) << receipt;
}

// Random receipts from the pieces most likely to confuse a reader: quotes
// alone and in runs, backslashes, a switch's look-alikes, line ends of every
// kind, multi-byte characters.
std::string RandomReceipt(std::mt19937& random) {
  // A NUL is not among them: it comes back as U+FFFD, so a receipt with one could not pass the
  // byte-for-byte test.
  static const std::string kPieces[] = {"\"",
                                        "\"\"",
                                        "\"\"\"",
                                        "\\",
                                        "\\c",
                                        "\\\"",
                                        "\r\n",
                                        "\r",
                                        "\n",
                                        "\t",
                                        " ",
                                        "-TO \"",
                                        "\"-BODY \"",
                                        "-SUBJECT",
                                        "12+3=",
                                        "\xC3\xA9",
                                        "\xF0\x9F\x98\x80",
                                        "a",
                                        "-",
                                        "\"-",
                                        "\xE2\x82\xAC"};
  // Both ends are included, so piece stops at the last index and count may be 0, which gives an
  // empty receipt.
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1), count(0, 12);
  std::string receipt;
  for (size_t i = count(random); i > 0; --i)
    receipt += kPieces[piece(random)];
  return receipt;
}

TEST(MailText, EveryReceiptComesBackFromTheMailProgramsReaderByteForByte) {
  // The fixed seed gives the same receipts on each run, so a failure can be repeated. The eight
  // receipts written out put a quote or a backslash at an end, where it meets the quotes round the
  // body; a trailing backslash would upset a reader that took it as an escape.
  std::mt19937 random(20261214);
  std::vector<std::string> receipts = {"\"",         "\"start",    "end\"",  "\\",
                                       "trailing\\", "\"-BODY \"", "-TO \"", "\"\"\"\""};
  for (int i = 0; i < 2000; ++i)
    receipts.push_back(RandomReceipt(random));
  for (const std::string& receipt : receipts) {
    const std::string line = MailParameterText("14/12/2026", QuotedMailBody(receipt));
    const ParsedCommandLine parsed = ParseMailCommandLine(line);
    ASSERT_TRUE(parsed.fields) << parsed.error << "\n" << line;
    EXPECT_EQ(parsed.fields->to, "") << line;
    EXPECT_EQ(parsed.fields->subject, "Calculator receipt roll - 14/12/2026") << line;
    EXPECT_EQ(parsed.fields->body, receipt) << line;
  }
}

TEST(MailDate, RegionalOrderAndSeparator) {
  const CalendarDate date{2026, 3, 5};
  // "#" stands for the separator expected.
  const std::pair<std::optional<int>, std::string> orders[] = {
      {1, "05#03#2026"},
      {2, "2026#03#05"},
      {0, "03#05#2026"},
      {7, "03#05#2026"},
      {std::nullopt, "03#05#2026"},
  };
  // An empty separator falls back to a slash. Order 1 is day first and 2 year first; 0, the
  // unknown 7 and no order at all give month first, which makes 20 combinations with the four
  // separators.
  const std::pair<std::string, char> separators[] = {{"/", '/'}, {".", '.'}, {"-", '-'}, {"", '/'}};
  for (const auto& [order, layout] : orders)
    for (const auto& [separator, shown] : separators) {
      std::string expected = layout;
      std::replace(expected.begin(), expected.end(), '#', shown);
      EXPECT_EQ(FormatMailDate(date, {order, separator}), expected)
          << order.value_or(-1) << " '" << separator << "'";
    }
}

// The year is padded to four digits, and a separator of two characters goes in whole.
TEST(MailDate, DayMonthAndYearKeepTheirDigits) {
  EXPECT_EQ(FormatMailDate({2026, 3, 5}, {1, "/"}), "05/03/2026");
  EXPECT_EQ(FormatMailDate({999, 12, 31}, {2, "-"}), "0999-12-31");
  EXPECT_EQ(FormatMailDate({2026, 12, 14}, {1, ". "}), "14. 12. 2026");
}

} // namespace
