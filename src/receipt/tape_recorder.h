// The receipt tape's recorder. Keys the calculator reports collect in
// PendingKeys; each number the calculator computes onto its display closes
// them into one entry of two lines: the keys followed by "=", then the number
// followed by the operator whose key produced it, if one did.
#pragma once

#include <string>

class TCalculatorEngine;
class TStrings;

// Keys reported since the last entry. Process-wide: it outlives each showing
// of the calculator, and clearing or loading the tape leaves it alone.
extern std::string PendingKeys;

// Collects a key the calculator is about to process; backspace and "=" are not recorded.
void RecordCalcKey(char key);

// Closes the pending keys into an entry for the number now displayed, adds
// its two lines at the end of the tape and empties PendingKeys.
void WriteTapeEntry(double displayedValue, TStrings& tape);

// Feeds the recorder from an engine's key and display-change events, its
// entries going to the end of tape. The receipt window, whose handlers are
// bound to its calculator dialog by name, calls the two functions above from
// them instead.
void AttachTapeRecorder(TCalculatorEngine& engine, TStrings& tape);
