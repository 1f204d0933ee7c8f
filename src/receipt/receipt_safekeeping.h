// Keeps the receipt's tape and pending keys in the receipt journal while the
// program runs: restored at start after an end the user did not choose,
// removed when the user ends the program. Writing the journal never
// interrupts the user: a journal that cannot be kept is said once, in a notice.
#pragma once

#include <string>

class TCustomForm;

// What safekeeping needs of the window that shows the receipt. The window
// also says when the receipt changed (ReceiptChanged).
class TKeptReceipt {
public:
  // The tape's text as it is now.
  virtual const std::string& KeptText() const = 0;
  // Puts back the tape an earlier run left.
  virtual void RestoreKeptText(const std::string& text) = 0;
  // The window the journal's notices show over.
  virtual TCustomForm* NoticeOwner() = 0;

protected:
  ~TKeptReceipt() = default;
};

// The program's folder in the user's state folder, which holds the journal;
// empty when the user has no state folder.
std::string ProgramStateFolder();

// Opens the journal in the user's state folder, through the environment in
// force, and puts back the receipt and pending keys an earlier run left; the
// notice of that (or of a journal that cannot be kept) shows once the
// window's event loop runs. REQUIRES: receipt and that environment live
// until EndKeepingReceipt.
void StartKeepingReceipt(TKeptReceipt& receipt);

// The pending keys or the tape changed: the journal has it within a second.
void ReceiptChanged();

// The user chose to end the program: the journal is removed.
void EndKeepingReceipt();
