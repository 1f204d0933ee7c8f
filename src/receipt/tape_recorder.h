// The receipt tape's recorder. Keys the calculator reports collect in
// PendingKeys; each number the calculator computes onto its display closes
// them into one entry of two lines: the keys followed by "=", then the number
// followed by the operator whose key produced it, if one did.
#pragma once

#include <string>

// Keys reported since the last entry. Process-wide: it outlives each showing
// of the calculator, and clearing or loading the tape leaves it alone.
extern std::string PendingKeys;

// Collects a key the calculator is about to process; backspace and "=" are not recorded.
void RecordCalcKey(char key);

struct TapeEntry {
  std::string keysLine;
  std::string valueLine;
};

// Closes the pending keys into an entry for the number now displayed and empties them.
TapeEntry TakeTapeEntry(double displayedValue);
