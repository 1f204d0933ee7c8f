// Text that a mail client can take: well-formed UTF-8.
#pragma once

#include "platform/mail/format/mail_fields.h"

// Each byte that is not part of a well-formed UTF-8 sequence (as a receipt
// loaded from a file in another encoding may hold) becomes U+FFFD.
MailFields WellFormed(const MailFields& fields);
