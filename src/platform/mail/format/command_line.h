// How tmail.exe reads its one-string command line: the switches -TO, -SUBJECT
// and -BODY, each at most once, in any order and any letter case, each
// followed (after any blanks) by its value. A value is either a bare word,
// which runs to the next blank and cannot start with "-" or a double quote, or
// a quoted one, which runs from a double quote to the next double quote that
// is not doubled; inside it "" stands for one ". Nothing else is escaped, so
// CR, LF, tabs and backslashes arrive as they were written.
#pragma once

#include "platform/mail/format/mail_fields.h"

#include <optional>
#include <string>
#include <string_view>

struct ParsedCommandLine {
  std::optional<MailFields> fields; // when the line reads as a message
  std::string error;                // what is wrong with it, when it does not
};

ParsedCommandLine ParseMailCommandLine(std::string_view line);

// The command line is argv[1]; further arguments, as a person typing in a
// shell would give them, are joined to it by one blank each.
std::string JoinedArguments(int argc, const char* const* argv);
