// What the accessibility bus shows of the class library's windows: each
// control's role, name, states, children, text and action, read from the
// control itself. An accessible is a component (a control, a menu or menu
// entry), an entry of a list box, or the application when it has neither.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TComponent;

struct TAccessible {
  TComponent* Component = nullptr;
  int Item = -1; // an entry of a list box or combo box, else -1

  bool operator==(const TAccessible&) const = default;
};

// Role numbers as the bus counts them.
enum TAccessibleRole : uint32_t {
  roleAlert = 2,
  roleComboBox = 11,
  roleDialog = 16,
  roleFrame = 23,
  roleImage = 27,
  roleLabel = 29,
  roleList = 31,
  roleListItem = 32,
  roleMenu = 33,
  roleMenuBar = 34,
  roleMenuItem = 35,
  rolePanel = 39,
  rolePushButton = 43,
  roleText = 61,
  roleApplication = 75,
};

// State numbers as the bus counts them, as bits of a state set.
enum TAccessibleState : uint32_t {
  stateActive = 1,
  stateEditable = 7,
  stateEnabled = 8,
  stateExpandable = 9,
  stateExpanded = 10,
  stateFocusable = 11,
  stateFocused = 12,
  stateModal = 16,
  stateMultiLine = 17,
  stateSelectable = 22,
  stateSelected = 23,
  stateSensitive = 24,
  stateShowing = 25,
  stateSingleLine = 26,
  stateVisible = 30,
};

// The application is named as the program's file, the shown windows are its children.
std::vector<TAccessible> ShownWindows();
std::vector<TAccessible> Children(const TAccessible& accessible);
TAccessibleRole Role(const TAccessible& accessible);
std::string Name(const TAccessible& accessible);
uint64_t States(const TAccessible& accessible);
// The bytes of its text, for those that have text (memos, edits, labels, message
// boxes, and a combo box's choice).
std::optional<std::string> TextBytes(const TAccessible& accessible);
// A number that changes whenever its text does, for those that count their
// changes (memos); none for the others, whose texts are short.
std::optional<uint64_t> TextVersion(const TAccessible& accessible);
// Whether its name follows its text (labels, a window's display), so that a
// change of its text is one of its name as well.
bool NamedByItsText(const TAccessible& accessible);
// Whether it is a list whose entries can be selected, and its selected entry, if any.
bool HasSelection(const TAccessible& accessible);
std::optional<TAccessible> SelectedChild(const TAccessible& accessible);
bool Editable(const TAccessible& accessible);
// The caret and selection as byte offsets, for a memo or edit.
void Selection(const TAccessible& accessible, size_t& from, size_t& to);
void SetSelection(const TAccessible& accessible, size_t from, size_t to);
void ReplaceText(const TAccessible& accessible, size_t from, size_t to, const std::string& bytes);
// Whether it has a "click" action, and runs it as a click or a choice does.
bool Clickable(const TAccessible& accessible);
void Click(const TAccessible& accessible);
// A menu entry's access key (the letter after "&"), else empty.
std::string AccessKey(const TAccessible& accessible);
// Its place and size in screen pixels; none while it is not shown.
struct TScreenRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};
TScreenRect Extents(const TAccessible& accessible);
// The place of the window it is in, from which window coordinates count.
TScreenRect WindowExtents(const TAccessible& accessible);
// Where the bytes [from, to) of its text are drawn, in screen pixels: in a
// memo, an edit or a label, the characters' own box, none when none of them is
// in view; else the control's.
std::optional<TScreenRect> TextExtents(const TAccessible& accessible, size_t from, size_t to);
// The byte offset of the character of a memo, edit or label drawn at the
// point in screen pixels, if one is.
std::optional<size_t> OffsetAtPoint(const TAccessible& accessible, int x, int y);
// The control holding the keyboard focus, if any; in a window that holds the
// focus itself, its display if it has one.
std::optional<TAccessible> FocusedAccessible();
// The window holding the focus, if any.
std::optional<TAccessible> ActiveWindow();
// While a menu's or combo box's pop-up is up, the entry it highlights. A
// menu's pop-up shows as its entries showing and the menu highlighted, as
// desktop toolkits have it; a combo box's also as the combo box expanded.
std::optional<TAccessible> HighlightedEntry();
std::optional<TAccessible> ExpandedAccessible();
