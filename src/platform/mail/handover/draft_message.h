// The message as an RFC 5322 draft, ready to be opened by a mail client.
#pragma once

#include "platform/mail/format/mail_fields.h"

#include <ctime>
#include <string>

// Headers Date (the given moment, local time), Subject (an encoded word when
// it is not ASCII), To (only when the recipient holds an address), MIME-Version,
// Content-Type text/plain in UTF-8, Content-Transfer-Encoding
// quoted-printable and X-Unsent: 1, which asks a client that honours it to
// open the draft for sending; CR LF line ends throughout. The texts must be
// well-formed UTF-8.
std::string DraftMessage(const MailFields& fields, std::time_t written);
