#include "platform/classlib/controls/memo.h"

#include "platform/classlib/forms/class_publishing.h"
#include "platform/classlib/forms/published.h"
#include "platform/classlib/host/fltk_bridge.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

TMemo* MemoOf(Fl_Widget* editor) {
  return dynamic_cast<TMemo*>(TControl::FromWidget(editor));
}

int UndoKey(int, Fl_Text_Editor* editor) {
  if (TMemo* memo = MemoOf(editor))
    memo->Undo();
  return 1;
}

int RedoKey(int, Fl_Text_Editor* editor) {
  if (TMemo* memo = MemoOf(editor))
    memo->Redo();
  return 1;
}

int CopyKey(int, Fl_Text_Editor* editor) {
  if (TMemo* memo = MemoOf(editor))
    memo->CopySelection(1);
  editor->show_insert_position();
  return 1;
}

int CutKey(int key, Fl_Text_Editor* editor) {
  if (!editor->buffer()->selected())
    return 1;
  CopyKey(key, editor);
  return Fl_Text_Editor::kf_delete(key, editor);
}

class TMemoEditor : public Fl_Text_Editor {
public:
  TMemoEditor() : Fl_Text_Editor(0, 0, 185, 89) {
    // FLTK's own undo swaps whole buffers, text set by the program included.
    for (int key : {'z', '/'})
      remove_key_binding(key, FL_CTRL);
    add_key_binding('z', FL_CTRL, UndoKey);
    add_key_binding('/', FL_CTRL, UndoKey);
    add_key_binding('z', FL_CTRL | FL_SHIFT, RedoKey);
    add_key_binding('y', FL_CTRL, RedoKey);
    // Copies leave out the breaks that split very long lines.
    Rebind('c', FL_CTRL, CopyKey);
    Rebind(FL_Insert, FL_CTRL, CopyKey);
    Rebind('x', FL_CTRL, CutKey);
    Rebind(FL_Delete, FL_SHIFT, CutKey);
    // The memo takes no tabs: Tab and Shift+Tab are left to move the focus.
    add_key_binding(FL_Tab, 0, kf_ignore);
    add_key_binding(FL_Tab, FL_SHIFT, kf_ignore);
  }

  int handle(int event) override {
    TMemo* memo = MemoOf(this);
    if (memo && !Accepts(*memo, event))
      return 0;
    if (memo) {
      memo->FlushPending();
      memo->ViewEditStart();
      if (event == FL_KEYBOARD)
        memo->StepOverSegmentBreak(Fl::event_key());
    }
    const int used = Fl_Text_Editor::handle(event);
    if (memo) {
      memo->ViewEditDone();
      // FLTK puts what the mouse, Shift and Ctrl+A select on the selection as
      // shown; it goes again without the breaks that split very long lines.
      if (event == FL_RELEASE || (event == FL_KEYBOARD && Selects()))
        memo->CopySelection(0);
    }
    return used;
  }

  // FLTK calls resize with the view's own bounds after every change of its
  // text, and when it wraps lines resize redraws the whole view, though the
  // change has already marked the lines it touched (and the whole text when
  // it scrolled). So a keystroke drew every line in view again: the whole view
  // is redrawn here only when its layout changed (bounds, scroll bars shown,
  // line height) or it was to be redrawn anyway.
  void resize(int X, int Y, int W, int H) override {
    const auto layout = [&] {
      return std::array<int, 7>{
          x(), y(), w(), h(), mVScrollBar->visible() != 0, mHScrollBar->visible() != 0, mMaxsize};
    };
    const auto before = layout();
    const bool wholeDamaged = damage() & FL_DAMAGE_ALL;
    Fl_Text_Editor::resize(X, Y, W, H);
    if (!wholeDamaged && layout() == before)
      clear_damage(damage() & ~FL_DAMAGE_ALL);
  }

  // Puts the caret after the last character and the end of the text in view.
  // FLTK scrolls there by counting the wrapped lines from the view on, which
  // measures every character in between: after a large text is set with the
  // view at its start, that is the whole text. A line near the end is found
  // counting back from the end instead.
  void ShowEnd() {
    const int end = buffer()->length();
    if (end > mLastChar)
      scroll(std::max(1, mNBufferLines + 2 - mNVisibleLines), mHorizOffset);
    insert_position(end);
    show_insert_position();
  }

  // The box of the characters [from, to) in view, in window coordinates:
  // a character's own, or a run of lines' full width. None when none is in view.
  std::optional<TCharacterBox> RangeBox(int from, int to) const {
    const std::optional<TCharacterBox> first = CharacterBox(std::max(from, mFirstChar));
    const std::optional<TCharacterBox> last =
        CharacterBox(std::min(buffer()->prev_char(to), mLastChar));
    if (from >= to || !first || !last || last->Y < first->Y)
      return std::nullopt;
    if (first->Y == last->Y)
      return TCharacterBox{first->X, first->Y, last->X + last->Width - first->X, first->Height};
    return TCharacterBox{text_area.x, first->Y, text_area.w, last->Y + last->Height - first->Y};
  }

  // The position of the character drawn at the point in window coordinates, if one is.
  std::optional<int> CharacterAt(int X, int Y) const {
    if (X < text_area.x || X >= text_area.x + text_area.w || Y < text_area.y ||
        Y >= text_area.y + text_area.h)
      return std::nullopt;
    const int position = xy_to_position(X, Y, CHARACTER_POS);
    const std::optional<TCharacterBox> box = CharacterBox(position);
    if (!box || Y < box->Y || Y >= box->Y + box->Height)
      return std::nullopt; // below the last line
    return position;
  }

private:
  // A character's width is the step to the next one on its line; the last one
  // on a line is measured in the memo's font.
  std::optional<TCharacterBox> CharacterBox(int position) const {
    int x = 0, y = 0;
    if (position < 0 || position >= buffer()->length() || !position_to_xy(position, &x, &y))
      return std::nullopt;
    const int next = buffer()->next_char(position);
    int nextX = 0, nextY = 0;
    int width = 0;
    if (position_to_xy(next, &nextX, &nextY) && nextY == y && nextX > x) {
      width = nextX - x;
    } else if (const unsigned int c = buffer()->char_at(position); c != '\n' && c != '\r') {
      char utf8[4];
      fl_font(textfont(), textsize());
      width = static_cast<int>(fl_width(utf8, fl_utf8encode(c, utf8)));
    }
    return TCharacterBox{x, y, width, mMaxsize};
  }

  static bool Selects() {
    return (Fl::event_state() & FL_SHIFT) ||
           ((Fl::event_state() & FL_CTRL) && Fl::event_key() == 'a');
  }

  void Rebind(int key, int state, Key_Func function) {
    remove_key_binding(key, state);
    add_key_binding(key, state, function);
  }

  // A read-only memo takes moving, selecting and copying keys only; without
  // WantReturns Enter is left to the form.
  static bool Accepts(const TMemo& memo, int event) {
    const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
    if (event == FL_KEYBOARD && enter && !memo.WantReturns())
      return false;
    if (!memo.ReadOnly())
      return true;
    if (event == FL_PASTE || event == FL_DND_RELEASE)
      return false;
    if (event != FL_KEYBOARD)
      return true;
    const int key = Fl::event_key();
    const bool ctrl = Fl::event_state() & FL_CTRL;
    const bool moves = key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down ||
                       key == FL_Home || key == FL_End || key == FL_Page_Up || key == FL_Page_Down;
    return moves || (ctrl && (key == 'a' || key == 'c'));
  }
};

// FLTK copies its whole buffer into a new one whenever an insertion outgrows
// the gap it keeps: with its own gap of 1 kB, about every fiftieth tape entry
// copied a large receipt. The gap's pages cost memory only once they are used.
constexpr int kBufferGapBytes = 1024 * 1024;

void BufferModified(int at, int inserted, int removed, int, const char*, void* memo) {
  static_cast<TMemo*>(memo)->ViewEdited(at, inserted, removed);
}

} // namespace

// The memo's text shown in two styles: its own font, and one with the control
// pictures. Until the first control picture shows, the view has no styles and
// the style buffer stays empty, so it costs nothing beside a large text.
struct TMemoStyles {
  TMemoStyles(Fl_Text_Buffer& text, Fl_Text_Display& view) : Text(text), View(view) {
    Marks.canUndo(0);
  }
  Fl_Text_Buffer& Text;
  Fl_Text_Display& View;
  Fl_Text_Buffer Marks{0, kBufferGapBytes};
  std::array<Fl_Text_Display::Style_Table_Entry, 2> Table{};
  // The picture style takes the picture font from the first control picture
  // on: opening that font would cost every start a font match and a mapped file.
  bool PicturesShown = false;

  void Attach() {
    if (PicturesShown)
      View.highlight_data(&Marks, Table.data(), 2, 0, nullptr, nullptr);
  }
};

namespace {

constexpr char plainStyle = 'A';
constexpr char pictureStyle = 'B';

// A control picture (U+2400 to U+2421) is E2 90 80 to E2 90 A1 in UTF-8.
bool IsControlPicture(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  return at + 2 < text.size() && byte(at) == 0xE2 && byte(at + 1) == 0x90 && byte(at + 2) >= 0x80 &&
         byte(at + 2) <= 0xA1;
}

// The styles of the shown text [from, to).
std::string MarksOf(const Fl_Text_Buffer& text, int from, int to) {
  char* shown = text.text_range(from, to);
  const std::string_view view(shown);
  std::string marks(view.size(), plainStyle);
  for (size_t i = 0; i < view.size(); ++i)
    if (IsControlPicture(view, i))
      marks.replace(i, 3, 3, pictureStyle), i += 2;
  std::free(shown);
  return marks;
}

// Keeps the style buffer as long as the text once a control picture shows,
// marking the pictures for a font that has them: the memo's own has none.
void StylesModified(int at, int inserted, int removed, int, const char*, void* data) {
  auto& styles = *static_cast<TMemoStyles*>(data);
  const std::string marks = MarksOf(styles.Text, at, at + inserted);
  if (styles.PicturesShown) {
    styles.Marks.replace(at, at + removed, marks.c_str());
    return;
  }
  if (marks.find(pictureStyle) == std::string::npos)
    return;
  // The view reads the table through its pointer, and lays its lines out
  // again after this change.
  styles.PicturesShown = true;
  styles.Table[1].font = ControlPictureFont();
  styles.Marks.text(MarksOf(styles.Text, 0, styles.Text.length()).c_str());
  styles.Attach();
}

} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TControl(AOwner, NewWidget<TMemoEditor>()),
      buffer_(std::make_unique<Fl_Text_Buffer>(0, kBufferGapBytes)),
      styles_(std::make_unique<TMemoStyles>(*buffer_, static_cast<TMemoEditor&>(Widget()))) {
  auto& editor = static_cast<TMemoEditor&>(Widget());
  // The memo keeps its own undo: FLTK's would keep a copy of every text it replaced.
  buffer_->canUndo(0);
  // Attaching the buffer measures the view's font and then restores FLTK's
  // current one, which before anything is drawn is a size-0 font that would be
  // opened only for that (each font opened holds about 100 kB of glyph tables).
  // So the view's font is set first and made current.
  FontChanged();
  fl_font(editor.textfont(), editor.textsize());
  buffer_->add_modify_callback(BufferModified, this);
  editor.buffer(buffer_.get());
  // Registered after the view's, so it runs first: the view reads the styles.
  buffer_->add_modify_callback(StylesModified, styles_.get());
  editor.box(FL_DOWN_BOX);
  SetColor(clWindow);
  SetWordWrap(true);
  SetScrollBars(ssNone);
}

TMemo::~TMemo() {
  Fl::remove_timeout(FlushPendingSoon, this);
  static_cast<TMemoEditor&>(Widget()).buffer(nullptr);
  buffer_->remove_modify_callback(StylesModified, styles_.get());
  buffer_->remove_modify_callback(BufferModified, this);
}

void TMemo::SetText(const std::string& text) {
  if (text == text_.Bytes())
    return;
  history_.Clear();
  Show(text_.SetBytes(text));
  Changed();
}

void TMemo::Append(const std::string& bytes) {
  if (bytes.empty())
    return;
  history_.Clear();
  // The newest text comes into view with the caret after it, so what the user
  // types next is added, never put in place of an old selection.
  buffer_->unselect();
  scrollToEnd_ = true;
  Show(text_.Append(bytes));
  if (pending_.empty())
    FlushPending();
  Changed();
}

void TMemo::ReplaceBytes(size_t from, size_t to, const std::string& bytes) {
  history_.Clear();
  Show(text_.Replace(from, to, bytes));
  Changed();
}

void TMemo::ReplaceTextUndoably(const std::string& text) {
  if (text == text_.Bytes())
    return;
  if (text_.Bytes().size() <= kUndoableTextLimit && text.size() <= kUndoableTextLimit)
    history_.RecordReplacement(text_.Bytes());
  else
    history_.Clear();
  Show(text_.SetBytes(text));
  Changed();
}

void TMemo::Undo() {
  if (TMemoHistory::TStep* step = history_.Undo())
    ApplyStep(*step, false);
}

void TMemo::Redo() {
  if (TMemoHistory::TStep* step = history_.Redo())
    ApplyStep(*step, true);
}

// Forward makes the step's edits again in order; backward takes them back in
// reverse. A whole replacement swaps the text it keeps with the shown one.
void TMemo::ApplyStep(TMemoHistory::TStep& step, bool forward) {
  FlushPending();
  if (history_.HoldsReplacement()) {
    std::string shown = text_.Bytes();
    Show(text_.SetBytes(step.front().Removed));
    step.front().Removed = std::move(shown);
    FlushPending();
    buffer_->unselect();
    static_cast<TMemoEditor&>(Widget()).ShowEnd();
    Changed();
    return;
  }
  size_t caret = 0;
  const auto apply = [&](const TMemoEdit& edit) {
    const std::string& gone = forward ? edit.Removed : edit.Inserted;
    const std::string& back = forward ? edit.Inserted : edit.Removed;
    Show(text_.Replace(edit.At, edit.At + gone.size(), back));
    caret = edit.At + back.size();
  };
  if (forward)
    std::for_each(step.begin(), step.end(), apply);
  else
    std::for_each(step.rbegin(), step.rend(), apply);
  SetSelStart(caret);
  static_cast<TMemoEditor&>(Widget()).show_insert_position();
  Changed();
}

size_t TMemo::SelStart() const {
  FlushPending();
  return text_.ByteOffset(
      static_cast<size_t>(static_cast<const TMemoEditor&>(Widget()).insert_position()));
}

void TMemo::SetSelStart(size_t byteOffset) {
  FlushPending();
  auto& editor = static_cast<TMemoEditor&>(Widget());
  buffer_->unselect();
  editor.insert_position(static_cast<int>(text_.DisplayOffset(byteOffset)));
}

void TMemo::Selection(size_t& from, size_t& to) const {
  FlushPending();
  int start = 0, end = 0;
  if (!buffer_->selection_position(&start, &end))
    start = end = static_cast<const TMemoEditor&>(Widget()).insert_position();
  from = text_.ByteOffset(static_cast<size_t>(start));
  to = text_.ByteOffset(static_cast<size_t>(end));
}

void TMemo::SetSelection(size_t from, size_t to) {
  FlushPending();
  buffer_->select(static_cast<int>(text_.DisplayOffset(from)),
                  static_cast<int>(text_.DisplayOffset(to)));
  static_cast<TMemoEditor&>(Widget()).insert_position(static_cast<int>(text_.DisplayOffset(to)));
}

std::optional<TCharacterBox> TMemo::RangeBox(size_t from, size_t to) const {
  FlushPending();
  const auto& editor = static_cast<const TMemoEditor&>(Widget());
  std::optional<TCharacterBox> box = editor.RangeBox(static_cast<int>(text_.DisplayOffset(from)),
                                                     static_cast<int>(text_.DisplayOffset(to)));
  if (box) {
    box->X -= editor.x();
    box->Y -= editor.y();
  }
  return box;
}

std::optional<size_t> TMemo::CharacterAt(int x, int y) const {
  FlushPending();
  const auto& editor = static_cast<const TMemoEditor&>(Widget());
  const std::optional<int> position = editor.CharacterAt(editor.x() + x, editor.y() + y);
  if (!position)
    return std::nullopt;
  return text_.ByteOffset(static_cast<size_t>(*position));
}

void TMemo::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  ApplyWrap();
}

// Wrapping at a pixel margin rather than at the widget's bounds: FLTK counts
// every line of the text again after each change when it wraps at the bounds.
void TMemo::ApplyWrap() {
  auto& editor = static_cast<TMemoEditor&>(Widget());
  constexpr int textMargins = 6;
  const int margin = editor.w() - Fl::box_dw(editor.box()) - editor.scrollbar_width() - textMargins;
  if (wordWrap_)
    editor.wrap_mode(Fl_Text_Display::WRAP_AT_PIXEL, std::max(1, margin));
  else
    editor.wrap_mode(Fl_Text_Display::WRAP_NONE, 0);
  // The lines are laid out afresh: FLTK leaves drawing them to resize, which
  // the memo's view lets redraw all only when its layout changed.
  editor.redraw();
}

void TMemo::BoundsChanged(int oldWidth, int) {
  if (oldWidth != Width())
    ApplyWrap();
}

void TMemo::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  auto& editor = static_cast<TMemoEditor&>(Widget());
  // FLTK shows a scroll bar only while it is needed; ssNone hides both.
  editor.scrollbar_width(style == ssNone ? 0 : Fl::scrollbar_size());
  const bool vertical = style != ssHorizontal && style != ssAutoHorizontal;
  const bool horizontal = style != ssVertical && style != ssAutoVertical;
  editor.scrollbar_align((vertical ? FL_ALIGN_RIGHT : 0) | (horizontal ? FL_ALIGN_BOTTOM : 0));
  ApplyWrap();
  editor.redraw();
}

std::string TMemo::ShownText() const {
  FlushPending();
  char* text = buffer_->text();
  std::string shown(text);
  std::free(text);
  return shown;
}

void TMemo::FontChanged() {
  TControl::FontChanged();
  auto& editor = static_cast<TMemoEditor&>(Widget());
  editor.textfont(ToFlFont(Font()));
  editor.textsize(ToFlFontSize(Font()));
  editor.textcolor(ToFlColor(Font().Color()));
  ApplyStyles();
}

void TMemo::ApplyStyles() {
  const Fl_Color color = ToFlColor(Font().Color());
  const int size = ToFlFontSize(Font());
  styles_->Table[0] = {color, ToFlFont(Font()), size, 0};
  styles_->Table[1] = {color, styles_->PicturesShown ? ControlPictureFont() : ToFlFont(Font()),
                       size, 0};
  styles_->Attach();
}

// FLTK lays out the visible lines again after every change of its buffer, so
// text added at the end waits in `pending_` until the event loop runs (or the
// view is used), and a run of appends costs one layout. Only the part of a
// change that differs from what is shown goes to FLTK.
void TMemo::Show(const TViewChange& change) {
  const size_t shownLength = static_cast<size_t>(buffer_->length());
  std::string old;
  if (change.From < shownLength) {
    char* text = buffer_->text_range(static_cast<int>(change.From),
                                     static_cast<int>(std::min(change.To, shownLength)));
    old = text;
    std::free(text);
  }
  if (change.To > shownLength) {
    const size_t from = std::max(change.From, shownLength) - shownLength;
    old.append(pending_, from, change.To - shownLength - from);
  }
  const std::string_view text = change.Text;
  size_t prefix = 0;
  while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix])
    ++prefix;
  while (prefix > 0 && prefix < text.size() &&
         (static_cast<unsigned char>(text[prefix]) & 0xC0) == 0x80)
    --prefix;
  size_t suffix = 0;
  while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
         old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
    ++suffix;
  while (suffix > 0 && (static_cast<unsigned char>(text[text.size() - suffix]) & 0xC0) == 0x80)
    --suffix;
  const size_t from = change.From + prefix;
  const size_t to = change.To - suffix;
  const std::string inserted(text.substr(prefix, text.size() - prefix - suffix));
  if (from >= shownLength) {
    pending_.replace(from - shownLength, to - from, inserted);
    if (!pending_.empty() && !flushScheduled_) {
      flushScheduled_ = true;
      Fl::add_timeout(0.0, FlushPendingSoon, this);
    }
    return;
  }
  FlushPending();
  showing_ = true;
  if (to > from && !inserted.empty())
    buffer_->replace(static_cast<int>(from), static_cast<int>(to), inserted.c_str());
  else if (to > from)
    buffer_->remove(static_cast<int>(from), static_cast<int>(to));
  else if (!inserted.empty())
    buffer_->insert(static_cast<int>(from), inserted.c_str());
  showing_ = false;
}

void TMemo::FlushPendingSoon(void* memo) {
  static_cast<TMemo*>(memo)->FlushPending();
}

void TMemo::FlushPending() const {
  if (flushScheduled_) {
    flushScheduled_ = false;
    Fl::remove_timeout(FlushPendingSoon, const_cast<TMemo*>(this));
  }
  if (!pending_.empty()) {
    showing_ = true;
    buffer_->append(pending_.c_str());
    showing_ = false;
    pending_.clear();
    pending_.shrink_to_fit(); // a large text's room goes with it
  }
  if (scrollToEnd_) {
    scrollToEnd_ = false;
    static_cast<TMemoEditor&>(Widget()).ShowEnd();
  }
}

void TMemo::ViewEditStart() {
  history_.BeginEvent();
}

// Backspace and Delete next to a segment break take the character beyond it,
// as they would in a line that only wraps there.
void TMemo::StepOverSegmentBreak(int key) {
  if (buffer_->selected())
    return;
  auto& editor = static_cast<TMemoEditor&>(Widget());
  const int at = editor.insert_position();
  if (key == FL_BackSpace && at > 0 && text_.IsSegmentBreak(static_cast<size_t>(at - 1)))
    editor.insert_position(at - 1);
  else if (key == FL_Delete && text_.IsSegmentBreak(static_cast<size_t>(at)))
    editor.insert_position(at + 1);
}

void TMemo::CopySelection(int destination) const {
  int start = 0, end = 0;
  if (!buffer_->selection_position(&start, &end) || start == end)
    return;
  char* shown = buffer_->text_range(start, end);
  const std::string text = text_.WithoutSegmentBreaks(static_cast<size_t>(start), shown);
  std::free(shown);
  Fl::copy(text.data(), static_cast<int>(text.size()), destination);
}

void TMemo::ViewEdited(int at, int inserted, int removed) {
  if (showing_)
    return;
  const size_t from = text_.ByteOffset(static_cast<size_t>(at));
  const size_t to = text_.ByteOffset(static_cast<size_t>(at + removed));
  TMemoEdit edit{from, text_.Bytes().substr(from, to - from), {}};
  const size_t before = text_.Bytes().size();
  char* text = buffer_->text_range(at, at + inserted);
  text_.TakeViewEdit(static_cast<size_t>(at), static_cast<size_t>(removed), text);
  std::free(text);
  edit.Inserted = text_.Bytes().substr(from, text_.Bytes().size() + (to - from) - before);
  if (edit.Removed.empty() && edit.Inserted.empty())
    return; // only a segment break, which comes back when the view is normalized
  history_.Record(std::move(edit));
  edited_ = true;
}

void TMemo::ViewEditDone() {
  if (text_.NeedsNormalizing()) {
    auto& editor = static_cast<TMemoEditor&>(Widget());
    const int cursor = editor.insert_position();
    const size_t cursorByte = text_.ByteOffset(static_cast<size_t>(cursor));
    Show(text_.Normalize());
    editor.insert_position(static_cast<int>(text_.DisplayOffset(cursorByte)));
  }
  if (edited_) {
    edited_ = false;
    Changed();
  }
}

void TMemo::AddChangeListener(TNotifyEvent listener) {
  changeListeners_.push_back(std::move(listener));
}

void TMemo::Changed() {
  ++changeCount_;
  Fire(OnChange, this);
  for (const TNotifyEvent& listener : changeListeners_)
    Fire(listener, this);
}

std::vector<size_t> TMemoLines::LineStarts() const {
  const std::string& text = memo_.Text();
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    if (text[i] == '\r' || text[i] == '\n')
      starts.push_back(i + 1);
  }
  if (starts.back() != text.size())
    starts.push_back(text.size());
  return starts;
}

int TMemoLines::Count() const {
  return static_cast<int>(memo_.LineCount());
}

std::string TMemoLines::Strings(int index) const {
  const std::vector<size_t> starts = LineStarts();
  if (index < 0 || index + 1 >= static_cast<int>(starts.size()))
    throw std::out_of_range("List index out of bounds");
  const std::string& text = memo_.Text();
  const size_t begin = starts[index];
  size_t end = starts[index + 1];
  if (end > begin && text[end - 1] == '\n') {
    --end;
    if (end > begin && text[end - 1] == '\r')
      --end;
  } else if (end > begin && text[end - 1] == '\r') {
    --end;
  }
  return text.substr(starts[index], end - starts[index]);
}

int TMemoLines::AddObject(const std::string& s, TObject*) {
  const std::string& text = memo_.Text();
  const bool open = !text.empty() && text.back() != '\n' && text.back() != '\r';
  memo_.Append((open ? "\r\n" : "") + s + "\r\n");
  return Count() - 1;
}

void TMemoLines::Insert(int index, const std::string& s) {
  const std::vector<size_t> starts = LineStarts();
  if (index < 0 || index >= static_cast<int>(starts.size()))
    throw std::out_of_range("List index out of bounds");
  if (index == static_cast<int>(starts.size()) - 1) {
    AddObject(s, nullptr);
    return;
  }
  memo_.ReplaceBytes(starts[index], starts[index], s + "\r\n");
}

void TMemoLines::Delete(int index) {
  const std::vector<size_t> starts = LineStarts();
  if (index < 0 || index + 1 >= static_cast<int>(starts.size()))
    throw std::out_of_range("List index out of bounds");
  memo_.ReplaceBytes(starts[index], starts[index + 1], "");
}

void TMemoLines::Clear() {
  memo_.SetText("");
}

std::string TMemoLines::Text() const {
  return memo_.Text();
}

void TMemoLines::SetText(const std::string& text) {
  memo_.SetText(text);
}

namespace {

const std::vector<std::string> scrollStyles{"ssNone",    "ssHorizontal",     "ssVertical",
                                            "ssBoth",    "ssAutoHorizontal", "ssAutoVertical",
                                            "ssAutoBoth"};

} // namespace

void PublishMemo() {
  RegisterComponentClass<TMemo>(
      "TMemo", "TControl",
      {
          StringProp<TMemo, const std::string&>("Text", &TMemo::Text, &TMemo::SetText,
                                                [](TMemo& m) { return !m.Text().empty(); }),
          BoolProp<TMemo>("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly,
                          [](TMemo& m) { return m.ReadOnly(); }),
          BoolProp<TMemo>("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap,
                          [](TMemo& m) { return !m.WordWrap(); }),
          BoolProp<TMemo>("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns,
                          [](TMemo& m) { return !m.WantReturns(); }),
          EnumProp<TMemo, TScrollStyle>("ScrollBars", scrollStyles, &TMemo::ScrollBars,
                                        &TMemo::SetScrollBars,
                                        [](TMemo& m) { return m.ScrollBars() != ssNone; }),
          IntProp<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder),
          EventProp("OnChange", &TMemo::OnChange),
      });
}
