// Where and how tmail.exe keeps a message it could not hand to a mail client.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// The documents folder named in the user's XDG user-dirs file when it
// exists, else the home folder.
std::string DraftFolder();

struct SavedDraft {
  std::optional<std::string> path; // the file written, when it was
  std::string error;               // why it was not
};

// Writes text to folder/receipt-YYYY-MM-DD-HHMMSS.eml (local time of
// `written`), adding -2, -3, ... to the name while it is taken: an existing
// file is never replaced. The file is created exclusively with mode 0600,
// written whole and synced to disk; a file that could not be written whole
// is removed again.
SavedDraft SaveDraft(const std::string& folder, const std::string& text, std::time_t written);
