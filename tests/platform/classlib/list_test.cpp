/*
 * Drives list boxes, combo boxes, edits and the file dialog's filter conversion, partly through
 * their own methods and partly through simulated mouse and key input. ListOnForm gives most of the
 * list tests a list on a form that is already shown, since keys are sent to the form and reach the
 * control that has the focus. Event handlers write to local logs or counters, which are then
 * compared with the expected order and number of events. Some tests look below the controls at the
 * FLTK widget, to see the text shown or to pick an item as a user would. Tests that change the
 * display scale set it back to 1 at their end.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/combo_box.h"
#include "platform/classlib/controls/common_dialog.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/controls/memo.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>
// After gtest: fl_draw.H brings Xlib, whose None and Bool macros break gtest's names.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/fl_draw.H>

#include <string>
#include <vector>

namespace {

// An entry's object that notes when it is freed.
class TTracked : public TObject {
public:
  explicit TTracked(int& freed) : freed_(freed) {}
  ~TTracked() override { ++freed_; }

private:
  // A reference to the test's own counter, so the counter has to outlive the object.
  int& freed_;
};

struct ListOnForm : testing::Test {
  ListOnForm() {
    form.SetBounds(0, 0, 200, 200);
    list->SetParent(&form);
    list->SetBounds(10, 10, 150, 150);
    form.Show();
    WaitUntilShown(form);
  }
  TForm form{nullptr};
  // Declared after form, which has to exist before it can be passed as the owner.
  TListBox* list = new TListBox(&form);
};

TEST_F(ListOnForm, OwnedObjectsAreFreedWhenEntriesGo) {
  int freed = 0;
  // Set before any object is added; from here on, removing an entry also frees its object.
  list->Items().SetOwnsObjects(true);
  for (const char* name : {"..", "Notes", "a@b /x"})
    list->Items().AddObject(name, new TTracked(freed));
  EXPECT_EQ(list->Items()[2], "a@b /x");
  list->Items().Delete(0);
  EXPECT_EQ(freed, 1);
  list->Items().Clear();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(list->Items().Count(), 0);
  list->Items().AddObject("last", new TTracked(freed));
  // Deleted here, not left to the form: the form goes after the test body has ended, when the
  // counter the objects refer to no longer exists. The count goes from 3 to 4 for the one entry
  // still in the list.
  delete list;
  EXPECT_EQ(freed, 4);
}

TEST_F(ListOnForm, TapsAndKeysReachTheirEvents) {
  for (const char* name : {"one", "two", "three"})
    list->Items().Add(name);
  std::vector<std::string> log;
  // Logs the index as seen inside the handler, so the selection must already have moved when
  // OnClick runs.
  list->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(list->ItemIndex())); };
  list->OnDblClick = [&](TObject*) { log.push_back("double"); };
  list->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) {
    log.push_back("key " + std::to_string(key));
  };
  EXPECT_EQ(list->ItemIndex(), -1);
  // The point 20, 4 lies in the first row, hence "click 0" below.
  MouseDown(*list, 20, 4);
  MouseUp(*list, 20, 4);
  DoubleClick(*list, 20, 4);
  list->SetFocus();
  ReleaseKey(form, FL_Enter);
  // An assertion that ends the test, since the lines below index into the log. Entries 1 and 2 are
  // counted but not compared.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "click 0");
  EXPECT_EQ(log[3], "double");
  // FLTK's FL_Enter reaches the handler as 13, the code of a carriage return.
  EXPECT_EQ(log[4], "key 13");
}

// Enter acts on the list (the picker opens a folder with it); the focus
// stays, so the next arrow keys walk the same list.
TEST_F(ListOnForm, EnterKeepsTheFocusOnTheList) {
  // A second control that could take the focus; if Enter moved it on, the Down key below would
  // select here instead.
  auto* next = new TListBox(&form);
  next->SetParent(&form);
  next->SetBounds(10, 165, 150, 30);
  for (const char* name : {"one", "two"})
    list->Items().Add(name);
  list->SetFocus();
  ASSERT_TRUE(list->Focused());
  PressKey(form, FL_Enter, "\r");
  ReleaseKey(form, FL_Enter);
  EXPECT_TRUE(list->Focused());
  PressKey(form, FL_Down, "");
  EXPECT_GE(list->ItemIndex(), 0);
  EXPECT_EQ(next->ItemIndex(), -1);
}

TEST_F(ListOnForm, ArrowsAndTypedLettersSelectAndRaiseOnSelectionChange) {
  for (const char* name : {"apple", "banana", "Berry", "blueberry", "cherry", ".bin"})
    list->Items().Add(name);
  std::vector<std::string> changes;
  // Reads the entry by the current index, so the selection must be in place before the event is
  // raised.
  list->OnSelectionChange = [&](TObject*) { changes.push_back(list->Items()[list->ItemIndex()]); };
  list->SetFocus();
  const struct {
    int key;
    const char* text;
  } keys[] = {
      {FL_Down, ""}, // from no selection: the first entry
      {FL_Down, ""}, {'b', "b"}, {'b', "b"}, {'l', "l"},
      {'c', "c"},    {'.', "."}, {'x', "x"}, // nothing starts with it: the selection stays
      {FL_Up, ""},
  };
  for (const auto& k : keys)
    PressKey(form, k.key, k.text);
  // Nine keys give seven changes. A "b" typed on "banana" goes on to "Berry", whatever the case,
  // and the next one to "blueberry"; "l" and "x" leave the selection where it is and raise
  // nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"apple", "banana", "Berry", "blueberry", "cherry",
                                               ".bin", "cherry"}));
}

TEST_F(ListOnForm, TypedLettersExtendTheNameSought) {
  for (const char* name : {"ba", "bb", "bba", "bc"})
    list->Items().Add(name);
  list->SetFocus();
  // Letters typed in a row are sought as one name, as "b" then "c" finds "bc". When no entry
  // starts with the longer name, a repeated letter goes on to the next entry with that letter:
  // "bbb" passes "ba" and "bb" and ends on "bba". Any other letter, as in "bx", leaves the
  // selection alone.
  const std::pair<std::string, std::string> cases[] = {
      {"b", "ba"}, {"bb", "bb"}, {"bba", "bba"}, {"bc", "bc"}, {"bbb", "bba"}, {"bx", "ba"},
  };
  for (const auto& [typed, selected] : cases) {
    // Clears what the case before left selected, as the search depends on where it starts.
    list->SetItemIndex(-1);
    PressKey(form, FL_Home, ""); // any other key starts a new name
    for (char c : typed)
      TypeChar(form, c);
    EXPECT_EQ(list->Items()[list->ItemIndex()], selected) << typed;
  }
}

TEST_F(ListOnForm, ControlCharactersShowAsPicturesInOneRow) {
  list->Items().Add("two\nlines\x7f\t");
  auto& browser = static_cast<Fl_Browser&>(list->Widget());
  // Fl_Browser counts its lines from 1, while Items() counts from 0. The pictures lie at U+2400
  // plus the code, so a line feed, 0x0A, becomes U+240A; 0x7F has its own at U+2421. The entry
  // itself keeps its bytes.
  EXPECT_EQ(std::string(browser.text(1)), "two\u240Alines\u2421\u2409");
  EXPECT_EQ(list->Items()[0], "two\nlines\x7f\t");
}

// Every control that takes the focus shows that it has it, at every scale:
// the memo and an editable box by their text cursor, the others by a frame.
TEST(FocusMark, TheFocusedControlLooksDifferent) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "S = " << scale);
    SetDisplayScale(scale);
    TForm form(nullptr);
    form.SetBounds(0, 0, 220, 300);
    auto* list = new TListBox(&form);
    auto* chosen = new TListBox(&form);
    auto* combo = new TComboBox(&form);
    auto* edit = new TEdit(&form);
    auto* editable = new TEdit(&form);
    auto* memo = new TMemo(&form);
    auto* picture = new TImage(&form);
    auto* button = new TButton(&form);
    auto* elsewhere = new TButton(&form);
    // The button named elsewhere is left out here, as it serves to hold the focus while the others
    // are pictured without it.
    const std::pair<TControl*, const char*> controls[] = {
        {list, "list without a selection"},
        {chosen, "list with a selection"},
        {combo, "combo box"},
        {edit, "read-only edit"},
        {editable, "editable edit"},
        {memo, "memo"},
        {picture, "picture with a click handler"},
        {button, "button"},
    };
    int top = 5;
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TControl* c : {static_cast<TControl*>(list), static_cast<TControl*>(chosen),
                        static_cast<TControl*>(combo), static_cast<TControl*>(edit),
                        static_cast<TControl*>(editable), static_cast<TControl*>(memo),
                        static_cast<TControl*>(picture), static_cast<TControl*>(button),
                        static_cast<TControl*>(elsewhere)}) {
      c->SetParent(&form);
      c->SetBounds(5, top, 150, c == list || c == chosen || c == memo ? 40 : 22);
      // Uses the height the control really took, so that none overlap. With the heights asked for,
      // the last one starts at 5 + 3 * 44 + 5 * 26 = 267 and ends at 289, inside the form's 300.
      top += c->Height() + 4;
    }
    list->Items().Add("one");
    chosen->Items().Add("one");
    chosen->SetItemIndex(0);
    combo->Items().Add("Text");
    combo->SetItemIndex(0);
    edit->SetText("/home");
    edit->SetReadOnly(true);
    editable->SetText("/home");
    memo->SetText("7+5=\r\n12");
    picture->OnClick = [](TObject*) {};
    button->SetCaption("OK");
    form.Show();
    WaitUntilShown(form);
    for (const auto& [control, name] : controls) {
      elsewhere->SetFocus();
      // Draws what is pending, so the picture shows the control after it lost the focus and not
      // before.
      Fl::flush();
      const TPixels before = Snapshot(*control);
      control->SetFocus();
      ASSERT_TRUE(control->Focused()) << name;
      Fl::flush();
      EXPECT_NE(Snapshot(*control).Rgba, before.Rgba) << name;
    }
  }
  SetDisplayScale(1);
}

// The drop-down list's text fits inside its box at every scale, at its own
// height as at one set too low.
TEST(ComboBox, ItsTextIsNotClippedAtAnyScale) {
  for (const double scale : {1.0, 1.5, 2.0, 3.0, 4.0}) {
    SetDisplayScale(scale);
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->Items().Add("Text files (*.txt)");
    combo->SetItemIndex(0);
    form.Show();
    auto& choice = static_cast<Fl_Choice&>(combo->Widget());
    // fl_height() answers for the current font, so the menu's own font has to be selected first.
    fl_font(choice.menu()->labelfont(), choice.menu()->labelsize());
    // Fl_Choice clips its text to its box less the box's frame and a pixel
    // above and below.
    const int frame = Fl::box_dy(Fl::scheme() ? FL_UP_BOX : FL_DOWN_BOX);
    // The list is built once, before the loop changes the bounds, so the first value is the height
    // the box chose for itself. With a frame of 2, a box 25 high would leave 25 - 4 - 2 = 19
    // pixels for the text.
    for (const int height : {combo->Height(), 12}) {
      combo->SetBounds(0, 0, 200, height);
      EXPECT_LE(fl_height(), choice.h() - 2 * frame - 2) << scale << " " << height;
    }
  }
  SetDisplayScale(1);
}

TEST(ComboBox, ChoosingAnItemSelectsItAndRaisesOnChange) {
  TComboBox combo(nullptr);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.Items().Add("Text files (*.txt)");
  // Slash, ampersand and underscore have a meaning in FLTK menu labels; here they have to come
  // back unchanged as plain text.
  combo.Items().Add("All/any & _files");
  combo.SetItemIndex(0);
  int changes = 0;
  // Attached after the first selection was made by the program, so the count covers just the pick
  // below.
  combo.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &combo);
    ++changes;
  };
  auto& choice = static_cast<Fl_Choice&>(combo.Widget());
  // Does what a user's choice does: Fl_Choice takes the item as its value and runs its callback,
  // through which OnChange is raised.
  choice.picked(choice.menu() + 1);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.Text(), "All/any & _files");
  EXPECT_EQ(changes, 1);
  combo.Items().Delete(0);
  EXPECT_EQ(combo.Items().Count(), 1);
  combo.Items().Clear();
  EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(FileDialog, FiltersBecomeFltkFilterLines) {
  // Names and patterns alternate between the bars. Each pair becomes one line with a tab in the
  // middle, with a line feed between pairs and none after the last.
  const std::pair<std::string, std::string> cases[] = {
      {"Text file (*.txt)|*.txt", "Text file (*.txt)\t*.txt"},
      {"Text|*.txt|All|*.*", "Text\t*.txt\nAll\t*.*"},
      {"", ""},
  };
  for (const auto& [filter, fl] : cases)
    EXPECT_EQ(FlFilter(filter), fl);
  TSaveDialog dialog(nullptr);
  dialog.SetDefaultExt(".txt");
  EXPECT_EQ(dialog.DefaultExt(), ".txt");
  // The filter index counts from 1, so the first filter is chosen at the start.
  EXPECT_EQ(dialog.FilterIndex(), 1);
}

} // namespace

namespace {

TEST(Edit, TypedTextArrivesUnlessReadOnly) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 60);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(5, 5, 150, 22);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  form.Show();
  WaitUntilShown(form);
  edit->SetFocus();
  TypeChar(form, '4');
  TypeChar(form, '2');
  EXPECT_EQ(edit->Text(), "42");
  EXPECT_EQ(changes, 2);
  edit->SetReadOnly(true);
  TypeChar(form, '7');
  EXPECT_EQ(edit->Text(), "42");
  edit->SetText("\\Notes");
  EXPECT_EQ(edit->Text(), "\\Notes");
  // Two typed characters and one SetText. The "7" refused while read-only raises nothing, but the
  // program can still change the text, and that counts as a change.
  EXPECT_EQ(changes, 3);
}

} // namespace
