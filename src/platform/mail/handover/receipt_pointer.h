// The message that stands for a receipt kept in a file because it is too
// long to travel in a mailto: URI.
#pragma once

#include "platform/mail/format/mail_fields.h"

#include <cstddef>
#include <string>

// The same recipient and subject; the body says "The receipt is in <path>."
// and goes on with as many of the receipt's first lines, each whole with its
// CR LF, as keep the message's mailto: URI within maxUriBytes.
MailFields ReceiptPointer(const MailFields& fields, const std::string& path, size_t maxUriBytes);
