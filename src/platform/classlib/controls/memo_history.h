// The user's own edits of a memo, for Ctrl+Z and its redo. Each step is what
// one key or paste changed, in bytes; a run of typing at one place is one step.
// The memo clears the history whenever the program changes its text, so no
// step ever reaches back across text that the program put there. The one
// exception is a replacement of the whole text the program makes undoable:
// it is then the history's only step, until the next edit ends it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The bytes `Removed` at `At` gave way to `Inserted`.
struct TMemoEdit {
  size_t At = 0;
  std::string Removed;
  std::string Inserted;
};

class TMemoHistory {
public:
  using TStep = std::vector<TMemoEdit>;

  // The next Record starts a step of its own (or continues a run of typing).
  void BeginEvent() { eventOpen_ = false; }
  void Record(TMemoEdit edit);
  // The history becomes one step, which Record ends: a replacement of the
  // whole text, which keeps only the text not shown (`other`), so a large text
  // is held once. The memo swaps it with the shown text on undo and redo.
  void RecordReplacement(std::string other);
  bool HoldsReplacement() const { return holdsReplacement_; }
  void Clear();

  // The step to take back (its edits in the order they were made), or none;
  // it moves to the redo side.
  TStep* Undo();
  TStep* Redo();

private:
  bool ContinuesTyping(const TMemoEdit& edit) const;

  std::vector<TStep> done_;
  std::vector<TStep> undone_;
  bool eventOpen_ = false;
  bool holdsReplacement_ = false;
};
