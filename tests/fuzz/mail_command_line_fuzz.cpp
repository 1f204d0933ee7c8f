// tmail.exe's command line. Any line either reads as a message or says what
// is wrong with it. Any receipt, quoted as the e-mail command quotes it and
// carried through the UTF-16 of the process start, reads back as that
// receipt (a NUL as U+FFFD), under the subject and the empty recipient that
// the command wrote.
#include "fuzz_check.h"
#include "platform/core/unicode.h"
#include "platform/mail/format/command_line.h"
#include "receipt/mail_text.h"

#include <cstdint>
#include <string>

namespace {

const char* const kDate = "14/12/2026";

std::string NulsReplaced(const std::string& receipt) {
  std::string text;
  for (const char c : receipt)
    text += c == '\0' ? std::string("\xEF\xBF\xBD") : std::string(1, c);
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ParsedCommandLine parsed = ParseMailCommandLine(bytes);
  FuzzCheck(parsed.fields.has_value() == parsed.error.empty(),
            "a line reads as a message or says what is wrong");

  const std::string line = MailParameterText(kDate, QuotedMailBody(bytes));
  const std::optional<std::u16string> wide = Utf8ToUtf16(line);
  FuzzCheck(wide.has_value(), "the parameter text holds no NUL");
  const ParsedCommandLine mail = ParseMailCommandLine(Utf16ToUtf8(*wide));
  FuzzCheck(mail.fields.has_value(), "the e-mail command's line reads as a message");
  FuzzCheck(mail.fields->to.empty(), "the recipient stays empty");
  FuzzCheck(mail.fields->subject == std::string("Calculator receipt roll - ") + kDate,
            "the subject comes back");
  FuzzCheck(mail.fields->body == NulsReplaced(bytes), "the receipt comes back as the body");
  return 0;
}
