// tmail.exe, the mail program the receipt window starts: reads a new message
// from its command line and hands it to the desktop's mail client, a receipt
// too long for that kept in a file the message names; when no client takes
// it, keeps the message as a draft file and says where.
// Exit status: 0 handed over or kept as a draft, 1 the draft could not be
// written, 2 the command line does not read as a message.
#include "platform/mail/format/command_line.h"
#include "platform/mail/format/mailto_uri.h"
#include "platform/mail/handover/attaching_client.h"
#include "platform/mail/handover/draft_file.h"
#include "platform/mail/handover/draft_message.h"
#include "platform/mail/handover/mail_client.h"
#include "platform/mail/handover/message_window.h"
#include "platform/mail/handover/receipt_pointer.h"
#include "platform/mail/handover/well_formed.h"

#include <ctime>

namespace {

// A receipt too long for a mailto: URI is kept in a file, which the message
// names, and attached where the client is known to take it.
bool HandOverKeptReceipt(const MailFields& fields, std::time_t now) {
  const SavedDraft receipt = SaveDraft(MailFolder(), fields.body, now, ".txt");
  if (!receipt.path)
    return false;
  // A path too long to leave the URI any room goes unattached.
  const bool attach =
      AttachmentUriBytes(*receipt.path) < kMaxMailtoBytes && MailClientTakesAttachments();
  const size_t room = kMaxMailtoBytes - (attach ? AttachmentUriBytes(*receipt.path) : 0);
  return HandToMailClient(MailtoUri(ReceiptPointer(fields, *receipt.path, room)),
                          attach ? receipt.path : std::nullopt);
}

} // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseMailCommandLine(JoinedArguments(argc, argv));
  if (!parsed.fields) {
    TellUser("cannot read the command line: " + parsed.error);
    return 2;
  }
  const MailFields fields = WellFormed(*parsed.fields);
  const std::time_t now = std::time(nullptr);
  const std::string uri = MailtoUri(fields);
  if (uri.size() <= kMaxMailtoBytes ? HandToMailClient(uri, std::nullopt)
                                    : HandOverKeptReceipt(fields, now))
    return 0;
  const SavedDraft draft = SaveDraft(MailFolder(), DraftMessage(fields, now), now);
  if (!draft.path) {
    TellUser("the message could not be handed to a mail client, nor kept as a draft: " +
                 draft.error,
             "Sending..");
    return 1;
  }
  TellUser("The message was kept as a draft: " + *draft.path, "Sending..");
  return 0;
}
