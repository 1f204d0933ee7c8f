// Keeps the receipt window's tape and pending keys in the receipt journal
// while the program runs: restored at start after an end the user did not
// choose, removed when the user ends the program. Writing the journal never
// interrupts the user: a journal that cannot be kept is said once, in a notice.
#pragma once

class TForm1;

// Opens the journal in the user's state folder, through the environment in
// force, and puts back the receipt and pending keys an earlier run left; the
// notice of that (or of a journal that cannot be kept) shows once the
// window's event loop runs. REQUIRES: that environment lives until
// EndKeepingReceipt.
void StartKeepingReceipt(TForm1& window);

// The pending keys or the tape changed: the journal has it within a second.
void ReceiptChanged();

// The user chose to end the program: the journal is removed.
void EndKeepingReceipt();
