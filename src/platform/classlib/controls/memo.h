// TMemo: a multi-line text control that keeps its text byte for byte (see
// memo_text.h). Lines.Add appends one line at the cost of that line only.
// The editing keys are FLTK's (arrows, Home/End, Page Up/Down, Shift to
// select, Ctrl+A/C/X/V with the desktop clipboard); Enter types CR LF, Tab and
// Shift+Tab move the focus. Ctrl+Z undoes the user's own edits and a
// replacement of the whole text the program made undoable, Ctrl+Y and
// Ctrl+Shift+Z redo them. Control bytes show as their control pictures.
#pragma once

#include "platform/classlib/controls/character_boxes.h"
#include "platform/classlib/controls/control.h"
#include "platform/classlib/controls/memo_history.h"
#include "platform/classlib/controls/memo_text.h"
#include "platform/classlib/objects/events.h"
#include "platform/classlib/objects/strings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Fl_Text_Buffer;
class TMemo;
struct TMemoStyles;

// The most text, on either side, that an undoable replacement keeps for its undo.
constexpr size_t kUndoableTextLimit = 16 * 1024 * 1024;

enum TScrollStyle {
  ssNone,
  ssHorizontal,
  ssVertical,
  ssBoth,
  ssAutoHorizontal,
  ssAutoVertical,
  ssAutoBoth
};

// The memo's text seen as lines; it reads and writes the memo's bytes.
class TMemoLines : public TStrings {
public:
  explicit TMemoLines(TMemo& memo) : memo_(memo) {}

  int Count() const override;
  std::string Strings(int index) const override;
  // Appends the line and a CR LF; text without a final line end gets one first.
  int AddObject(const std::string& s, TObject* object) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  std::string Text() const override;
  void SetText(const std::string& text) override;

private:
  // Byte offsets of the start of each line, and of the end of the text.
  std::vector<size_t> LineStarts() const;

  TMemo& memo_;
};

class TMemo : public TControl {
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TStrings& Lines() { return lines_; }
  const std::string& Text() const { return text_.Bytes(); }
  size_t LineCount() const { return text_.LineCount(); }
  void SetText(const std::string& text);
  // Adds bytes at the end of the text; the caret follows them, with nothing selected.
  void Append(const std::string& bytes);
  // Replaces the bytes [from, to).
  void ReplaceBytes(size_t from, size_t to, const std::string& bytes);

  // Replaces the whole text, keeping the earlier one as the history's only
  // step until the text changes again: Undo brings it back byte for byte,
  // Redo replaces it again. Past kUndoableTextLimit the replacement is for
  // good. The same text again changes nothing.
  void ReplaceTextUndoably(const std::string& text);

  // Take back or make again the user's last edit; the program's other changes
  // (SetText, Append, ReplaceBytes, Lines) end what can be undone.
  void Undo();
  void Redo();

  // The cursor as a byte offset into Text.
  size_t SelStart() const;
  void SetSelStart(size_t byteOffset);
  // The selected bytes [from, to); from == to when nothing is selected.
  void Selection(size_t& from, size_t& to) const;
  void SetSelection(size_t from, size_t to);

  // Where the bytes [from, to) in view are drawn, from the memo's top left
  // corner; none when none of them is in view (scrolled out or not shown).
  std::optional<TCharacterBox> RangeBox(size_t from, size_t to) const;
  // The byte offset of the character drawn at the point (from the memo's top
  // left corner), if one is.
  std::optional<size_t> CharacterAt(int x, int y) const;

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool wantReturns) { wantReturns_ = wantReturns; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);

  // The text as FLTK shows it, for tests and the class library.
  std::string ShownText() const;
  Fl_Text_Buffer& Buffer() const { return *buffer_; }

  // The program's own handler; others who want to hear of changes listen
  // with AddChangeListener, which leaves it alone.
  TNotifyEvent OnChange;
  // Called after OnChange at every change of the text, for as long as the memo lives.
  void AddChangeListener(TNotifyEvent listener);
  // Counts the changes of the text, so that a reader can tell it changed without comparing it.
  uint64_t ChangeCount() const { return changeCount_; }

  // For the memo's widget.
  void FlushPending() const;
  void ViewEditStart();
  void StepOverSegmentBreak(int key);
  // Puts the selected text on the selection (0) or the clipboard (1).
  void CopySelection(int destination) const;
  void ViewEdited(int at, int inserted, int removed);
  void ViewEditDone();

protected:
  void FontChanged() override;
  void BoundsChanged(int oldWidth, int oldHeight) override;

private:
  void Show(const TViewChange& change);
  void ApplyStep(TMemoHistory::TStep& step, bool forward);
  void ApplyStyles();
  void ApplyWrap();
  static void FlushPendingSoon(void* memo);
  void Changed();

  TMemoText text_;
  std::unique_ptr<Fl_Text_Buffer> buffer_;
  std::unique_ptr<TMemoStyles> styles_; // which shown characters are control pictures
  TMemoLines lines_{*this};
  TMemoHistory history_;
  std::vector<TNotifyEvent> changeListeners_;
  uint64_t changeCount_ = 0;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  TScrollStyle scrollBars_ = ssNone;
  mutable std::string pending_; // shown text not yet in the buffer
  mutable bool scrollToEnd_ = false;
  mutable bool flushScheduled_ = false;
  mutable bool showing_ = false;
  bool edited_ = false;
};
