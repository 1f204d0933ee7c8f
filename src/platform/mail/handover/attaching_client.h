// Whether the mail client that xdg-email will start takes the file given to
// `xdg-email --attach`. xdg-email (xdg-utils 1.1.3) adds it to the URI as
// "attach=" whatever the client: Thunderbird gets it as a real attachment
// from xdg-email itself, claws-mail reads it from the URI; any other client
// may drop it without a word.
#pragma once

// Decided from what xdg-email goes by: $MAILER, xdg-email-hook.sh, a flatpak
// sandbox and the desktop, each of which can route the message past the
// desktop's default mailto handler, else that handler as
// `xdg-mime query default x-scheme-handler/mailto` names it. Where the
// client cannot be told, it is taken not to attach.
bool MailClientTakesAttachments();
