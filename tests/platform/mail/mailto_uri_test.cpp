/*
 * Checks that the mailto: URI built from a message percent-encodes what it must and decodes back
 * to the same bytes.
 */
#include "platform/mail/format/mailto_uri.h"

#include "mail_record.h"

#include <gtest/gtest.h>

namespace {

struct UriCase {
  MailFields fields;
  std::string uri;
};

TEST(MailtoUri, EncodesEveryByteOutsideTheUnreservedOnesAndLeavesOutEmptyFields) {
  // An empty field vanishes with its key, and the first one present follows "?", the next "&". A
  // two-byte character becomes two escapes, as in %C3%A9.
  const UriCase cases[] = {
      {{"", "", ""}, "mailto:"},
      {{"", "Calculator receipt roll - 14/12/2026", "12+3=\r\n15\r\n"},
       "mailto:?subject=Calculator%20receipt%20roll%20-%2014%2F12%2F2026"
       "&body=12%2B3%3D%0D%0A15%0D%0A"},
      {{"", "", "a\\c\"&?#%"}, "mailto:?body=a%5Cc%22%26%3F%23%25"},
      {{"bob@example.org", "", ""}, "mailto:bob%40example.org"},
      {{"a@b", "s", ""}, "mailto:a%40b?subject=s"},
      {{"", "A-z.0_9~", "\xC3\xA9\xF0\x9F\x98\x80"},
       "mailto:?subject=A-z.0_9~&body=%C3%A9%F0%9F%98%80"},
  };
  for (const UriCase& c : cases)
    EXPECT_EQ(MailtoUri(c.fields), c.uri) << c.uri;
}

TEST(MailtoUri, EveryByteComesBackWhenDecoded) {
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte)
    everyByte += static_cast<char>(byte);
  const std::string uri = MailtoUri({"", "subject", everyByte});
  EXPECT_EQ(uri.find_first_of("\\ \r\n\"'`$"), std::string::npos);
  // MailtoFields splits the query at "&", so an ampersand left unencoded would cut the body short
  // here.
  EXPECT_EQ(MailtoFields(uri)["body"], everyByte);
}

} // namespace
