// The texts the e-mail command hands to the shell: the mail program's name
// and its one-string parameter text, which tmail.exe reads back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The mail program as the shell is asked to start it, quotes included.
inline constexpr char kMailProgramText[] = "\"tmail.exe\"";

// The longest parameter text that reaches the mail program whole: Linux
// refuses a single argument of 128 KiB or more, its NUL included.
constexpr size_t kMaxMailParameterBytes = 131071;

// The receipt as it stands between the body's double quotes: each double
// quote doubled, the form tmail.exe reads back as one, and nothing else
// escaped. Each NUL (the tape writes one for every key pressed while the
// calculator shows "Error") becomes U+FFFD, since a NUL would end the
// command line there without a word.
std::string QuotedMailBody(std::string_view receipt);

// -TO ""-SUBJECT "Calculator receipt roll - <date>"-BODY "<quoted body>",
// the pieces joined with nothing between them.
std::string MailParameterText(std::string_view date, std::string_view quotedBody);
