// The e-mail command: hands the receipt to the mail program, tmail.exe, as
// the body of a new message with an empty recipient and today's date in the
// subject. What the mail program then does is its own business.
#pragma once

#include "receipt/mail_text.h"

#include <string_view>

class TCustomForm;

// Runs the command for the receipt text, telling the user through message
// boxes owned by owner when the receipt is too long to travel or the mail
// program cannot be started.
void SendReceiptByMail(TCustomForm* owner, std::string_view receipt);
