/*
 * Keeps edits on two stacks of steps, done and undone: Record fills the first, while Undo and Redo
 * move the newest step across and hand it to the caller to apply.
 */
#include "platform/classlib/controls/memo_history.h"

namespace {

bool IsTyping(const TMemoEdit& edit) {
  return edit.Removed.empty() && !edit.Inserted.empty() &&
         edit.Inserted.find('\n') == std::string::npos;
}

} // namespace

bool TMemoHistory::ContinuesTyping(const TMemoEdit& edit) const {
  if (done_.empty() || !IsTyping(edit))
    return false;
  const TMemoEdit& last = done_.back().back();
  // The last edit need not be typing itself: after "abc" went in at 2, a character typed at 5
  // joins its step, since 2 + 3 = 5.
  return !last.Inserted.empty() && last.Inserted.back() != '\n' &&
         last.At + last.Inserted.size() == edit.At;
}

void TMemoHistory::Record(TMemoEdit edit) {
  if (holdsReplacement_)
    Clear();
  undone_.clear();
  // An open event implies a step in done_, because Undo, Redo and Clear all close it, so back() is
  // valid here.
  if (eventOpen_ || ContinuesTyping(edit))
    done_.back().push_back(std::move(edit));
  else
    done_.push_back({std::move(edit)});
  eventOpen_ = true;
}

void TMemoHistory::RecordReplacement(std::string other) {
  Clear();
  done_.push_back({TMemoEdit{0, std::move(other), {}}});
  holdsReplacement_ = true;
}

void TMemoHistory::Clear() {
  done_.clear();
  undone_.clear();
  eventOpen_ = false;
  holdsReplacement_ = false;
}

TMemoHistory::TStep* TMemoHistory::Undo() {
  eventOpen_ = false;
  if (done_.empty())
    return nullptr;
  // The pointer returned is into the stack and may dangle once the history changes again.
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return &undone_.back();
}

TMemoHistory::TStep* TMemoHistory::Redo() {
  eventOpen_ = false;
  if (undone_.empty())
    return nullptr;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return &done_.back();
}
