// Where and how tmail.exe keeps the files it leaves to the user: a receipt
// too long for a mailto: URI, and a message it could not hand to a mail client.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// $XDG_DATA_HOME/tallystrip/mail (~/.local/share/... when the variable is
// not an absolute path), created with mode 0700 when missing. Empty when
// there is no home folder to put it in.
std::string MailFolder();

struct SavedDraft {
  std::optional<std::string> path; // the file written, when it was
  std::string error;               // why it was not
};

// Writes text to folder/receipt-YYYY-MM-DD-HHMMSS<extension> (local time of
// `written`), adding -2, -3, ... before the extension while the name is
// taken: an existing file is never replaced. The file is created exclusively
// with mode 0600, written whole and synced to disk; a file that could not be
// written whole is removed again.
SavedDraft SaveDraft(const std::string& folder, const std::string& text, std::time_t written,
                     const std::string& extension = ".eml");
