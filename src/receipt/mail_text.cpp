/*
 * Builds the mail program's parameter text. MailParameterText puts the body in as it stands, so
 * the receipt must pass through QuotedMailBody first, or a quote in it would end the argument
 * early.
 */
#include "receipt/mail_text.h"

namespace {

const char* const kReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

std::string QuotedMailBody(std::string_view receipt) {
  std::string quoted;
  quoted.reserve(receipt.size());
  for (const char c : receipt) {
    if (c == '"')
      quoted += "\"\"";
    else if (c == '\0')
      quoted += kReplacementCharacter;
    else
      quoted += c;
  }
  return quoted;
}

std::string MailParameterText(std::string_view date, std::string_view quotedBody) {
  std::string text = "-TO \"\"";
  text += "-SUBJECT \"Calculator receipt roll - ";
  text += date;
  text += "\"-BODY \"";
  text += quotedBody;
  text += "\"";
  return text;
}
