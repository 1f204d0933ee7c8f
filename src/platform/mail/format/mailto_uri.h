// The message as one mailto: URI (RFC 6068), for handing to the desktop's
// mail client in a single argument.
#pragma once

#include "platform/mail/format/mail_fields.h"

#include <string>
#include <string_view>

// "mailto:" and the recipient, then "?subject=" and "&body=" (the first one
// present takes the "?"), each left out when empty. Every byte other than
// the unreserved characters (letters, digits, "-", ".", "_", "~") is
// percent-encoded, so CR LF becomes %0D%0A and nothing in the URI means
// anything to a shell, to echo or to a URI parser.
std::string MailtoUri(const MailFields& fields);

// How many bytes text takes in a mailto: URI.
size_t PercentEncodedSize(std::string_view text);
