/*
 * Checks the quoted-printable encoder against literal results and by decoding long or awkward
 * bodies back to their original bytes.
 */
#include "platform/mail/format/quoted_printable.h"

#include "mail_record.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Text that does not end in CR LF gets a closing soft break, "=" CR LF, which decodes to nothing.
// A blank or tab before a line's end is written as =20 or =09.
TEST(QuotedPrintable, EncodesAsTheStandardAsks) {
  const std::pair<std::string, std::string> cases[] = {
      {"12+3=\r\n15\r\n", "12+3=3D\r\n15\r\n"},
      {"lone\rcr\nlf", "lone=0Dcr=0Alf=\r\n"},
      {"trailing \r\nblank\t", "trailing=20\r\nblank=09=\r\n"},
      {"mid blank", "mid blank=\r\n"},
      {"\xC3\xA9", "=C3=A9=\r\n"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases)
    EXPECT_EQ(QuotedPrintableBody(text), encoded) << text;
}

TEST(QuotedPrintable, LongAndAwkwardLinesComeBackByteForByte) {
  const std::string bodies[] = {
      std::string(5000, '7') + "\r\n",
      std::string(300, '=') + " \r\n\r\n\r",
      "\n\n\r\r\r\n\n" + std::string(80, ' ') + "x",
      std::string(74, 'a') + "\xC3\xA9" + std::string(76, 'b') + "=",
  };
  for (const std::string& body : bodies) {
    const std::string encoded = QuotedPrintableBody(body);
    EXPECT_EQ(QuotedPrintableDecoded(encoded), body);
    std::istringstream lines(encoded);
    std::string line;
    while (std::getline(lines, line)) {
      // getline stops at LF and leaves the CR of the pair, so a CR found after this is a lone one
      // that was not encoded.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      EXPECT_LE(line.size(), 76u) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos);
      EXPECT_TRUE(line.empty() || (line.back() != ' ' && line.back() != '\t')) << line;
    }
  }
}

} // namespace
