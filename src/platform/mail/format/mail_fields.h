// The three parts of a new message that tmail.exe is given.
#pragma once

#include <string>

struct MailFields {
  std::string to;
  std::string subject;
  std::string body;
};
