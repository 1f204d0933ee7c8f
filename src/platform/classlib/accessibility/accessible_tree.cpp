/*
 * Describes the class library's windows to assistive tools by reading the live components on every
 * call, with no copy kept here. A TAccessible is only a component and an item index, so each call
 * finds out its kind by casting, and the order of the casts settles the answer where several could
 * match. Walking starts from an empty accessible and goes down through Children; the other calls
 * then describe a node or act on it. Focus combines FLTK's focus widget, the entry highlighted in
 * a pop-up and a window's display, which is itself found by walking Children.
 */
#include "platform/classlib/accessibility/accessible_tree.h"

#include "platform/classlib/accessibility/spoken_names.h"
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/controls/popup_owner.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/fltk_tuning/menu_highlight.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/form_loop.h"
#include "platform/classlib/windows/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <errno.h>
#include <strings.h>

namespace {

// Null when the component is of another kind, and for the application as well, since a
// dynamic_cast of null gives null. Item plays no part: an entry of a list casts to TListBox just
// as the list does, so callers that must tell them apart test Item too.
template <class Control>
Control* As(const TAccessible& accessible) {
  return dynamic_cast<Control*>(accessible.Component);
}

// "&File" becomes "File" and "Cut && paste" becomes "Cut & paste": a mark is skipped and the
// character after it is kept, even when that is another "&". A lone "&" at the end marks nothing
// and stays.
std::string WithoutAccessMarks(const std::string& caption) {
  std::string name;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    name += caption[i];
  }
  return name;
}

// Words are parted by spaces and compared without regard to case. An empty prefix would match any
// text that is not empty, so PictureName turns an empty picture name away before it gets here.
bool HasWordStartingWith(const std::string& text, const std::string& prefix) {
  for (size_t word = 0; word < text.size();) {
    if (strncasecmp(text.c_str() + word, prefix.c_str(), prefix.size()) == 0)
      return true;
    const size_t space = text.find(' ', word);
    if (space == std::string::npos)
      break;
    word = space + 1;
  }
  return false;
}

// A picture that does what a menu entry does is named as that entry: the
// entry with a word that starts with the picture's own name ("calc" for
// "Show calculator"), else as the picture is known. A face's variants after
// "_" ("calc_d", pressed) keep the name, so a pressed picture is not renamed.
std::string PictureName(const TImage& image) {
  const std::string& source = image.PictureSource();
  // Without a "/", find gives npos, and npos + 1 wraps to 0, so the whole source is taken as the
  // face.
  const std::string face = source.substr(source.find('/') + 1);
  const std::string picture = face.substr(0, face.find('_'));
  const TCustomForm* form = GetParentForm(&image);
  if (picture.empty() || !form || !form->Menu())
    return SpokenPictureName(picture);
  // The vector serves as a stack, so the walk goes depth first and takes the last child of each
  // entry first. If several captions match, the one met first in that order gives the name.
  std::vector<const TMenuItem*> entries{&form->Menu()->Items()};
  while (!entries.empty()) {
    const TMenuItem* entry = entries.back();
    entries.pop_back();
    for (int i = 0; i < entry->Count(); ++i)
      entries.push_back(entry->Items(i));
    const std::string caption = WithoutAccessMarks(entry->Caption());
    if (HasWordStartingWith(caption, picture))
      return caption;
  }
  return SpokenPictureName(picture);
}

// A button without a caption is named by the result it closes its dialog with; with any other
// result it has no name.
std::string ButtonName(const TButton& button) {
  if (!button.Caption().empty())
    return SpokenName(WithoutAccessMarks(button.Caption()));
  switch (button.ModalResult()) {
  case mrOk:
    return "OK";
  case mrCancel:
    return "Cancel";
  default:
    return "";
  }
}

// A hidden control is left out together with everything inside it, so nothing that walks Children,
// such as the search for a display, can come upon it.
void AddControls(const TWinControl& container, std::vector<TAccessible>& children) {
  for (int i = 0; i < container.ControlCount(); ++i)
    if (container.Controls(i)->Visible())
      children.push_back({container.Controls(i)});
}

// The first label in tree order, depth first.
std::optional<TAccessible> FirstLabel(const TAccessible& accessible) {
  for (const TAccessible& child : Children(accessible)) {
    if (As<TLabel>(child))
      return child;
    if (const std::optional<TAccessible> label = FirstLabel(child))
      return label;
  }
  return std::nullopt;
}

// A window that takes its keys before its controls do shows what they change
// in its first label: its display (the calculator's). A message box's label
// is its message instead.
std::optional<TAccessible> DisplayOf(TCustomForm& form) {
  // The cast keeps message boxes out even when they preview keys, so their label keeps the label
  // role.
  if (!form.KeyPreview() || dynamic_cast<TMessageForm*>(&form))
    return std::nullopt;
  return FirstLabel({&form});
}

// A display is a read-only text named by what it shows, so that a screen
// reader speaks each change of it: many ignore a label's changes.
bool IsDisplay(const TAccessible& accessible) {
  // The label's own form is asked for its display and the answer compared. A form without a
  // display gives an empty optional, which equals no accessible.
  const auto* label = As<TLabel>(accessible);
  TCustomForm* form = label ? GetParentForm(label) : nullptr;
  return form && DisplayOf(*form) == accessible;
}

// The menu item drawn from `text`: its caption's own characters.
TMenuItem* ItemDrawnAs(const TMenuItem& parent, const char* text) {
  // The pointers are compared, not the characters, so two entries with the same caption are still
  // told apart. This works only while `text` points into the very string that Caption() refers to;
  // a copy of the caption would never match.
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* entry = parent.Items(i);
    if (entry->Caption().c_str() == text)
      return entry;
    if (TMenuItem* found = ItemDrawnAs(*entry, text))
      return found;
  }
  return nullptr;
}

TMainMenu* MenuOf(const TMenuItem& entry) {
  // Climbs through the nested entries to the first parent that is not a menu item; the result is
  // null when that is not a main menu.
  TComponent* up = entry.ParentComponent();
  while (auto* parent = dynamic_cast<TMenuItem*>(up))
    up = parent->ParentComponent();
  return dynamic_cast<TMainMenu*>(up);
}

// An entry of a pop-up: a menu item, or an item of a combo box.
bool IsPopupEntry(const TAccessible& accessible) {
  return As<TMenuItem>(accessible) || (As<TComboBox>(accessible) && accessible.Item >= 0);
}

// Entries below the menu bar, and a combo box's items, show while their pop-up does.
bool PopupEntryShowing(const TAccessible& accessible) {
  if (auto* entry = As<TMenuItem>(accessible))
    return !dynamic_cast<TMenuItem*>(entry->ParentComponent()) ||
           ShownPopupOwner() == MenuOf(*entry);
  return ShownPopupOwner() == accessible.Component;
}

} // namespace

std::vector<TAccessible> ShownWindows() {
  std::vector<TAccessible> windows;
  // Windows that FLTK shows but that stand for no form are passed over.
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    if (auto* form = dynamic_cast<TCustomForm*>(TControl::FromWidget(window)))
      windows.push_back({form});
  return windows;
}

std::vector<TAccessible> Children(const TAccessible& accessible) {
  std::vector<TAccessible> children;
  // The empty accessible is the application, the root of the tree.
  if (!accessible.Component)
    return ShownWindows();
  // The menu comes before the controls, so in a form with a menu it is the child at index 0 and
  // the controls count from 1.
  if (auto* form = As<TCustomForm>(accessible); form && form->Menu())
    children.push_back({form->Menu()});
  if (auto* container = As<TWinControl>(accessible))
    AddControls(*container, children);
  else if (auto* menu = As<TMainMenu>(accessible))
    for (int i = 0; i < menu->Items().Count(); ++i)
      children.push_back({menu->Items().Items(i)});
  else if (auto* entry = As<TMenuItem>(accessible))
    for (int i = 0; i < entry->Count(); ++i)
      children.push_back({entry->Items(i)});
  else if (auto* list = As<TListBox>(accessible); list && accessible.Item < 0)
    for (int i = 0; i < list->Items().Count(); ++i)
      children.push_back({list, i});
  else if (auto* combo = As<TComboBox>(accessible); combo && accessible.Item < 0)
    for (int i = 0; i < combo->Items().Count(); ++i)
      children.push_back({combo, i});
  return children;
}

// The first match wins, so special cases stand before general ones: a message box before other
// forms, and a window's display before plain labels. Clickable relies on the roles chosen here.
TAccessibleRole Role(const TAccessible& accessible) {
  if (!accessible.Component)
    return roleApplication;
  if (As<TMessageForm>(accessible))
    return roleAlert;
  // Until there is a form loop, no form can be told to be the main one, and each counts as a
  // dialog.
  if (auto* form = As<TCustomForm>(accessible))
    return FormLoop && FormLoop->MainForm() == form ? roleFrame : roleDialog;
  if (As<TMainMenu>(accessible))
    return roleMenuBar;
  if (auto* entry = As<TMenuItem>(accessible))
    return entry->Count() > 0 ? roleMenu : roleMenuItem;
  if (As<TMemo>(accessible) || As<TEdit>(accessible) || IsDisplay(accessible))
    return roleText;
  if (As<TLabel>(accessible))
    return roleLabel;
  if (As<TButton>(accessible) || As<TCustomSpeedButton>(accessible))
    return rolePushButton;
  // A picture with a click handler acts as a button; one without is only an image. Name makes the
  // same distinction.
  if (auto* image = As<TImage>(accessible))
    return image->OnClick ? rolePushButton : roleImage;
  if (As<TListBox>(accessible))
    return accessible.Item < 0 ? roleList : roleListItem;
  if (As<TComboBox>(accessible))
    return accessible.Item < 0 ? roleComboBox : roleMenuItem;
  return rolePanel;
}

// Entries of list and combo boxes must be handled before the fallback to component names, since
// their Component is the box itself and they would otherwise be named as the box.
std::string Name(const TAccessible& accessible) {
  if (!accessible.Component)
    return program_invocation_short_name;
  if (auto* entry = As<TMenuItem>(accessible))
    return WithoutAccessMarks(entry->Caption());
  if (auto* button = As<TButton>(accessible))
    return ButtonName(*button);
  if (auto* button = As<TCustomSpeedButton>(accessible))
    return button->Caption().empty() ? SpokenPictureName(button->Glyph().SourceName())
                                     : SpokenName(button->Caption());
  if (auto* image = As<TImage>(accessible); image && image->OnClick)
    return PictureName(*image);
  if (auto* list = As<TListBox>(accessible); list && accessible.Item >= 0)
    return list->Items().Strings(accessible.Item);
  if (auto* combo = As<TComboBox>(accessible); combo && accessible.Item >= 0)
    return combo->Items().Strings(accessible.Item);
  // Controls without a caption go by their component name; a combo box's
  // choice is its text, which a screen reader reads after the name.
  if (As<TImage>(accessible) || As<TListBox>(accessible) || As<TComboBox>(accessible) ||
      As<TMemo>(accessible) || As<TEdit>(accessible))
    return SpokenComponentName(accessible.Component->Name());
  if (As<TMainMenu>(accessible))
    return "";
  // A display gives its caption unchanged, so its name is the same string that TextBytes returns
  // for it.
  if (auto* label = As<TLabel>(accessible))
    return IsDisplay(accessible) ? label->Caption() : SpokenLabelName(label->Caption());
  if (auto* control = As<TControl>(accessible))
    return control->Caption();
  return "";
}

// Builds the set in steps: a start for the application and menus, a fresh set for controls read
// from their widget, then additions for pop-up entries, combo boxes, text and list entries. Bits
// are shifted from a 64-bit one because the set is wider than 32 bits; stateShowing, for example,
// is 1 << 25.
uint64_t States(const TAccessible& accessible) {
  const auto bit = [](TAccessibleState state) { return uint64_t{1} << state; };
  uint64_t states = bit(stateEnabled) | bit(stateSensitive) | bit(stateVisible) | bit(stateShowing);
  if (!accessible.Component)
    return states;
  if (auto* control = As<TControl>(accessible)) {
    Fl_Widget& widget = control->Widget();
    // Drops the starting set, so that enabled and showing have to be earned from the widget.
    // visible_r and active_r also look at the parents: a button in a hidden or disabled panel is
    // not showing or not enabled, whatever its own flags say.
    states = bit(stateVisible);
    if (widget.visible_r())
      states |= bit(stateShowing);
    if (widget.active_r())
      states |= bit(stateEnabled) | bit(stateSensitive);
    if (auto* form = As<TCustomForm>(accessible)) {
      if (form->Modal())
        states |= bit(stateModal);
      if (ActiveWindow() == accessible)
        states |= bit(stateActive);
    } else if (accessible.Item < 0) {
      // Reached only for a control as a whole, not for an entry of one; entries get their focus
      // bits further down. A display can hold the focus although its widget takes none, so being
      // focused makes it focusable too.
      const bool focused = FocusedAccessible() == accessible;
      if (widget.visible_focus() || focused)
        states |= bit(stateFocusable);
      if (focused)
        states |= bit(stateFocused);
    }
  }
  if (IsPopupEntry(accessible)) {
    states |= bit(stateSelectable) | bit(stateFocusable);
    // The starting set or the box's widget has already given the entry the showing bit, which is
    // taken back while its pop-up is closed.
    if (!PopupEntryShowing(accessible))
      states &= ~bit(stateShowing);
    if (HighlightedEntry() == accessible)
      states |= bit(stateSelected) | bit(stateFocused);
  }
  if (As<TComboBox>(accessible) && accessible.Item < 0) {
    states |= bit(stateExpandable);
    if (ExpandedAccessible() == accessible)
      states |= bit(stateExpanded);
  }
  if (As<TMemo>(accessible))
    states |= bit(stateMultiLine);
  if (As<TEdit>(accessible) || IsDisplay(accessible))
    states |= bit(stateSingleLine);
  if (Editable(accessible))
    states |= bit(stateEditable);
  // The selected entry of a focused list holds the focus as well, as a screen
  // reader expects of the entry it speaks.
  if (auto* list = As<TListBox>(accessible); list && accessible.Item >= 0) {
    states |= bit(stateSelectable) | bit(stateFocusable);
    // `{list}` leaves Item at -1 and so asks about the list as a whole, while `accessible` is one
    // of its entries.
    if (SelectedChild({list}) == accessible) {
      states |= bit(stateSelected);
      if (FocusedAccessible() == TAccessible{list})
        states |= bit(stateFocused) | bit(stateActive);
    }
  }
  return states;
}

// An empty text and no text differ: an empty edit gives an empty string, while a button or an
// entry of a combo box gives nothing.
std::optional<std::string> TextBytes(const TAccessible& accessible) {
  if (auto* memo = As<TMemo>(accessible))
    return memo->Text();
  if (auto* edit = As<TEdit>(accessible))
    return edit->Text();
  if (auto* box = As<TMessageForm>(accessible))
    return box->Text();
  if (auto* label = As<TLabel>(accessible))
    return label->Caption();
  if (auto* combo = As<TComboBox>(accessible); combo && accessible.Item < 0)
    return combo->Text();
  return std::nullopt;
}

std::optional<uint64_t> TextVersion(const TAccessible& accessible) {
  if (auto* memo = As<TMemo>(accessible))
    return memo->ChangeCount();
  return std::nullopt;
}

bool NamedByItsText(const TAccessible& accessible) {
  return As<TLabel>(accessible) != nullptr;
}

bool HasSelection(const TAccessible& accessible) {
  return As<TListBox>(accessible) && accessible.Item < 0;
}

// Only the list itself can be asked; one of its entries gives nothing, and neither does a list
// whose ItemIndex is negative, which means that no entry is selected.
std::optional<TAccessible> SelectedChild(const TAccessible& accessible) {
  auto* list = As<TListBox>(accessible);
  if (!list || accessible.Item >= 0 || list->ItemIndex() < 0)
    return std::nullopt;
  return TAccessible{list, list->ItemIndex()};
}

bool Editable(const TAccessible& accessible) {
  if (auto* memo = As<TMemo>(accessible))
    return !memo->ReadOnly();
  return As<TEdit>(accessible) != nullptr;
}

// Both offsets are set before the kind is tested, so the caller never reads them uninitialised.
void Selection(const TAccessible& accessible, size_t& from, size_t& to) {
  from = to = 0;
  if (auto* memo = As<TMemo>(accessible))
    memo->Selection(from, to);
}

void SetSelection(const TAccessible& accessible, size_t from, size_t to) {
  if (auto* memo = As<TMemo>(accessible))
    memo->SetSelection(from, to);
}

void ReplaceText(const TAccessible& accessible, size_t from, size_t to, const std::string& bytes) {
  if (auto* memo = As<TMemo>(accessible))
    memo->ReplaceBytes(from, to, bytes);
  else if (auto* edit = As<TEdit>(accessible)) {
    std::string text = edit->Text();
    // An edit's text is replaced as a whole: bytes 1 to 3 of "hello" replaced by "a" give "halo".
    // `from` must not exceed the text's length, or replace throws std::out_of_range; a `to` past
    // the end takes the rest of the text.
    text.replace(from, to - from, bytes);
    edit->SetText(text);
  }
}

// Going by role takes in pictures with a click handler and the items of a combo box, and leaves
// out menu entries that have entries of their own, whose role is roleMenu.
bool Clickable(const TAccessible& accessible) {
  const TAccessibleRole role = Role(accessible);
  return role == rolePushButton || role == roleMenuItem;
}

void Click(const TAccessible& accessible) {
  if (auto* button = As<TButton>(accessible))
    button->Click();
  else if (auto* button = As<TCustomSpeedButton>(accessible))
    button->Click();
  else if (auto* image = As<TImage>(accessible)) {
    // Pressed and let up as the left button does it: the pressed face, the
    // sound readied and the mouse handlers, as well as the click.
    const int x = image->Width() / 2, y = image->Height() / 2;
    image->MousePressed(mbLeft, TShiftState(), x, y);
    image->MouseReleased(mbLeft, TShiftState(), x, y, true);
  } else if (auto* entry = As<TMenuItem>(accessible))
    entry->Click();
  else if (auto* combo = As<TComboBox>(accessible); combo && accessible.Item >= 0) {
    // The index is set first, so that the OnChange handler finds the new choice in place.
    combo->SetItemIndex(accessible.Item);
    Fire(combo->OnChange, combo);
  }
}

// Steps over "&&" as a pair, so the second "&" is not taken for a mark: "Cut && &paste" gives "p".
// The loop stops one short of the end because a mark needs a character after it.
std::string AccessKey(const TAccessible& accessible) {
  auto* entry = As<TMenuItem>(accessible);
  if (!entry)
    return "";
  const std::string& caption = entry->Caption();
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] == '&' && caption[i + 1] != '&')
      return std::string(1, caption[i + 1]);
    if (caption[i] == '&')
      ++i;
  }
  return "";
}

// The widget that shows it: a control's own, a menu's bar; none for menu
// entries and list entries, which are drawn by their menu or list.
Fl_Widget* WidgetOf(const TAccessible& accessible) {
  if (auto* control = As<TControl>(accessible))
    return &control->Widget();
  if (auto* menu = As<TMainMenu>(accessible))
    return menu->Bar();
  return nullptr;
}

TScreenRect Extents(const TAccessible& accessible) {
  Fl_Widget* widget = WidgetOf(accessible);
  // The empty rectangle given here has a width of 0, which TextExtents and OffsetAtPoint take as
  // not shown.
  if (!widget || !widget->visible_r())
    return {};
  // A top-level window's position is already in screen pixels. Any other widget's place is its
  // offset in the top window added to that window's position: an offset of (10, 20) in a window at
  // (100, 50) gives (110, 70).
  if (const Fl_Window* window = widget->as_window(); window && !window->parent())
    return {window->x(), window->y(), window->w(), window->h()};
  int x = 0, y = 0;
  const Fl_Window* top = widget->top_window_offset(x, y);
  return {top->x() + x, top->y() + y, widget->w(), widget->h()};
}

TScreenRect WindowExtents(const TAccessible& accessible) {
  const Fl_Widget* widget = WidgetOf(accessible);
  const Fl_Window* window = widget ? widget->top_window() : nullptr;
  if (!window)
    return {};
  return {window->x(), window->y(), window->w(), window->h()};
}

namespace {

// Where the bytes [from, to) of the text of a control that draws its
// characters itself are drawn, from its corner; none when none are in view.
std::optional<TCharacterBox> DrawnRange(const TAccessible& accessible, size_t from, size_t to) {
  // Call this and DrawnCharacterAt only after DrawsItsCharacters has said yes: their last line
  // takes whatever is neither memo nor edit for a label and uses the pointer without a test.
  if (auto* memo = As<TMemo>(accessible))
    return memo->RangeBox(from, to);
  if (auto* edit = As<TEdit>(accessible))
    return edit->RangeBox(from, to);
  return As<TLabel>(accessible)->RangeBox(from, to);
}

std::optional<size_t> DrawnCharacterAt(const TAccessible& accessible, int x, int y) {
  if (auto* memo = As<TMemo>(accessible))
    return memo->CharacterAt(x, y);
  if (auto* edit = As<TEdit>(accessible))
    return edit->CharacterAt(x, y);
  return As<TLabel>(accessible)->CharacterAt(x, y);
}

bool DrawsItsCharacters(const TAccessible& accessible) {
  return As<TMemo>(accessible) || As<TEdit>(accessible) || As<TLabel>(accessible);
}

} // namespace

std::optional<TScreenRect> TextExtents(const TAccessible& accessible, size_t from, size_t to) {
  const TScreenRect rect = Extents(accessible);
  if (!DrawsItsCharacters(accessible))
    return rect;
  const std::optional<TCharacterBox> box =
      rect.Width > 0 ? DrawnRange(accessible, from, to) : std::nullopt;
  if (!box)
    return std::nullopt;
  // The box counts from the control's corner, so the control's screen position is added;
  // OffsetAtPoint subtracts it to go the other way.
  return TScreenRect{rect.X + box->X, rect.Y + box->Y, box->Width, box->Height};
}

std::optional<size_t> OffsetAtPoint(const TAccessible& accessible, int x, int y) {
  const TScreenRect rect = Extents(accessible);
  if (!DrawsItsCharacters(accessible) || rect.Width == 0)
    return std::nullopt;
  return DrawnCharacterAt(accessible, x - rect.X, y - rect.Y);
}

// A window holding the focus itself, none of its controls taking it (the
// calculator, whose keys are typed), has it on its display, which shows what
// the keys change.
std::optional<TAccessible> FocusedAccessible() {
  // An open pop-up comes first, because FLTK's focus widget stays the control that had the focus
  // before it opened.
  if (const std::optional<TAccessible> entry = HighlightedEntry())
    return entry;
  TControl* control = TControl::FromWidget(Fl::focus());
  if (!control)
    return std::nullopt;
  // A form without a display falls through and is itself reported as focused.
  if (auto* form = dynamic_cast<TCustomForm*>(control))
    if (const std::optional<TAccessible> display = DisplayOf(*form))
      return display;
  return TAccessible{control};
}

std::optional<TAccessible> ActiveWindow() {
  // While a pop-up is up, the keyboard focus stays on the control that had it.
  if (auto* control = TControl::FromWidget(Fl::focus()))
    if (TCustomForm* form = GetParentForm(control))
      return TAccessible{form};
  // With no focused control in a form, the first window in FLTK's list stands in, provided it is a
  // form.
  if (auto* form = dynamic_cast<TCustomForm*>(TControl::FromWidget(Fl::first_window())))
    return TAccessible{form};
  return std::nullopt;
}

std::optional<TAccessible> HighlightedEntry() {
  TComponent* owner = ShownPopupOwner();
  // Without a shown pop-up the highlighted text is not asked for at all. With one, its owner
  // decides how the text is matched: among the menu's entries, or among the combo box's items,
  // where a negative index means no match.
  const char* text = owner ? HighlightedMenuText() : nullptr;
  if (!text)
    return std::nullopt;
  if (auto* menu = dynamic_cast<TMainMenu*>(owner))
    if (TMenuItem* entry = ItemDrawnAs(menu->Items(), text))
      return TAccessible{entry};
  if (auto* combo = dynamic_cast<TComboBox*>(owner))
    if (const int item = combo->ItemDrawnAs(text); item >= 0)
      return TAccessible{combo, item};
  return std::nullopt;
}

std::optional<TAccessible> ExpandedAccessible() {
  if (auto* combo = dynamic_cast<TComboBox*>(ShownPopupOwner()))
    return TAccessible{combo};
  return std::nullopt;
}
