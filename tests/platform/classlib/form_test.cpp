/*
 * Drives real modal showings without a user: a test queues scripts with PushModalScript, then
 * calls ShowModal or NoticeBox, and each showing runs the next script in the order queued. A
 * script clicks, types or sets a modal result, and the showing ends with that result, or with
 * mrCancel if the script leaves the form open. Because showings nest, the outer form's script has
 * to be queued before those of the boxes it will open. The tests use this to check closing, key
 * routing, menus, error reports and notice boxes.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/image.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/host/clipboard.h"
#include "platform/classlib/objects/exceptions.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/device_profile.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <gtest/gtest.h>
// After gtest: it pulls in X11, whose macros gtest's own names collide with.
#include <FL/fl_draw.H>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog with OK and Cancel buttons, as the file picker has.
struct Dialog {
  // The members below are already built when this body runs. A modal result on a button makes its
  // click end the showing, and SetCancel makes Escape press that button. No default button is set;
  // tests that need one choose it.
  Dialog() {
    form.SetCaption("Dialog");
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    ok->SetParent(&form);
    cancel->SetParent(&form);
    ok->SetBounds(10, 10, 60, 24);
    cancel->SetBounds(80, 10, 60, 24);
  }
  // Must stay ahead of the buttons: members are initialised in order of declaration, and both
  // buttons take this form as their owner.
  TForm form{nullptr};
  TButton* ok = new TButton(&form);
  TButton* cancel = new TButton(&form);
};

// Searches the components the form owns, not the controls placed on it, and gives the first button
// with that exact caption. Null means there is none, which the notice box test uses to show that
// Cancel is absent.
TButton* FindButton(TCustomForm& form, const std::string& caption) {
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(form.Components(i)))
      if (button->Caption() == caption)
        return button;
  return nullptr;
}

TEST(Form, ModalShowingEndsWithTheResultOfHowItWasClosed) {
  struct Case {
    const char* how;
    std::function<void(Dialog&)> act;
    TModalResult expected;
  };
  // Four ways out. The last hands FLTK a close event for the window, with no button involved, and
  // must still count as Cancel.
  const Case cases[] = {
      {"OK button", [](Dialog& d) { ClickControl(*d.ok); }, mrOk},
      {"Cancel button", [](Dialog& d) { ClickControl(*d.cancel); }, mrCancel},
      {"Escape", [](Dialog& d) { PressKey(d.form, FL_Escape, "\x1b"); }, mrCancel},
      {"title bar", [](Dialog& d) { Fl::handle(FL_CLOSE, &d.form.Window()); }, mrCancel},
  };
  for (const Case& c : cases) {
    Dialog dialog;
    // Set by the script and checked after the showing, so a script that did not run fails the test
    // instead of passing unnoticed.
    bool ranInside = false;
    PushModalScript([&](TCustomForm& form) {
      ranInside = form.Modal() && form.Visible();
      c.act(dialog);
    });
    EXPECT_EQ(dialog.form.ShowModal(), c.expected) << c.how;
    EXPECT_TRUE(ranInside) << c.how;
    EXPECT_FALSE(dialog.form.Visible()) << c.how;
  }
}

TEST(Form, ModalResultSetInsideTheLoopEndsItAndAScriptThatLeavesItOpenCancels) {
  Dialog dialog;
  // The button's result is already on the form when its OnClick runs, so a handler can read it.
  dialog.ok->OnClick = [&](TObject*) { EXPECT_EQ(dialog.form.ModalResult(), mrOk); };
  PushModalScript([&](TCustomForm&) { ClickControl(*dialog.ok); });
  EXPECT_EQ(dialog.form.ShowModal(), mrOk);
  // The same form is shown again with a script that does nothing. mrCancel shows that the mrOk of
  // the first showing was not carried over.
  PushModalScript([](TCustomForm&) {});
  EXPECT_EQ(dialog.form.ShowModal(), mrCancel);
}

TEST(Form, NestedModalShowingsReturnInnerFirst) {
  Dialog outer, inner;
  std::vector<std::string> log;
  // Without a result of its own, the outer OK button just runs its handler, and the outer dialog
  // stays open while the inner one is shown from there.
  outer.ok->SetModalResult(mrNone);
  outer.ok->OnClick = [&](TObject*) {
    log.push_back("inner " + std::to_string(inner.form.ShowModal()));
  };
  // Runs for the outer dialog. The first click doesn't return until the inner dialog has closed;
  // the second then ends the outer one.
  PushModalScript([&](TCustomForm&) {
    ClickControl(*outer.ok);
    ClickControl(*outer.cancel);
  });
  // Runs for the inner dialog, during the outer script's first click.
  PushModalScript([&](TCustomForm& form) {
    EXPECT_EQ(&form, &inner.form);
    // The outer dialog takes no clicks while the inner one is up.
    ClickControl(*outer.cancel);
    EXPECT_EQ(outer.form.ModalResult(), mrNone);
    ClickControl(*inner.ok);
  });
  EXPECT_EQ(outer.form.ShowModal(), mrCancel);
  // mrOk printed as a number is 1, and the single entry shows that the inner dialog was opened
  // once.
  EXPECT_EQ(log, std::vector<std::string>{"inner 1"});
}

TEST(Form, KeyPreviewGivesTheFormTheKeyBeforeTheCancelButton) {
  struct Case {
    bool preview;
    bool swallow;
    std::vector<std::string> expected;
  };
  // 27 is Escape's character code. With preview the form sees the key first and may stop it;
  // without preview its handler isn't called and the key goes straight to the cancel button.
  const Case cases[] = {
      {true, false, {"form 27", "cancel"}},
      {true, true, {"form 27"}},
      {false, false, {"cancel"}},
  };
  for (const Case& c : cases) {
    Dialog dialog;
    std::vector<std::string> log;
    dialog.form.SetKeyPreview(c.preview);
    dialog.form.OnKeyPress = [&](TObject* sender, char& key) {
      EXPECT_EQ(sender, &dialog.form);
      log.push_back("form " + std::to_string(key));
      // The key is passed by reference, so zeroing it here is what keeps it from the cancel
      // button.
      if (c.swallow)
        key = 0;
    };
    dialog.cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
    PushModalScript([&](TCustomForm& form) { PressKey(form, FL_Escape, "\x1b"); });
    // When the key is swallowed, no button closes the dialog; the showing still returns because
    // the script ends with the form open.
    dialog.form.ShowModal();
    EXPECT_EQ(log, c.expected) << c.preview << c.swallow;
  }
}

TEST(Form, EnterPressesTheDefaultButton) {
  Dialog dialog;
  dialog.ok->SetDefault(true);
  PushModalScript([](TCustomForm& form) { PressKey(form, FL_Enter, "\r"); });
  EXPECT_EQ(dialog.form.ShowModal(), mrOk);
}

// A focused picture button takes Return for itself, as the memo does.
TEST(Form, EnterPressesAFocusedPictureNotTheDefaultButton) {
  Dialog dialog;
  dialog.ok->SetDefault(true);
  auto* picture = new TImage(&dialog.form);
  picture->SetParent(&dialog.form);
  picture->SetBounds(150, 10, 20, 20);
  int clicks = 0;
  picture->OnClick = [&](TObject*) { ++clicks; };
  PushModalScript([&](TCustomForm& form) {
    // Focus is given inside the script, when the window is already up.
    picture->SetFocus();
    PressKey(form, FL_Enter, "\r");
    // Both press and release are sent, and together they must count as one click.
    ReleaseKey(form, FL_Enter);
    EXPECT_EQ(form.ModalResult(), mrNone);
    // Nothing has closed the dialog by now, so the script ends the showing itself.
    form.SetModalResult(mrCancel);
  });
  EXPECT_EQ(dialog.form.ShowModal(), mrCancel);
  EXPECT_EQ(clicks, 1);
}

TEST(Form, EscapeWithoutACancelButtonLeavesTheFormOpen) {
  TForm form(nullptr);
  std::string keys;
  form.SetKeyPreview(true);
  form.OnKeyPress = [&](TObject*, char& key) { keys += key; };
  PushModalScript([&](TCustomForm& f) {
    PressKey(f, FL_Escape, "\x1b");
    TypeChar(f, '7');
    PressKey(f, FL_Enter, "\r");
    PressKey(f, FL_BackSpace, "\b");
    // The four keys reached the preview handler and none of them closed the form, which has no
    // buttons to take Escape or Enter.
    EXPECT_EQ(f.ModalResult(), mrNone);
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  // The literal is split because a hex escape takes in as many hex digits as follow: written
  // together, \x1b7 would be one character instead of Escape and 7.
  EXPECT_EQ(keys, "\x1b"
                  "7\r\b");
}

TEST(Form, MenuBarSitsAboveTheClientAreaAndRunsTheChosenEntry) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* menu = new TMainMenu(&form);
  auto* top = new TMenuItem(&form);
  top->SetCaption("menu");
  auto* exitItem = new TMenuItem(&form);
  exitItem->SetCaption("e&xit");
  menu->Items().Add(top);
  top->Add(exitItem);
  TObject* sender = nullptr;
  exitItem->OnClick = [&](TObject* s) { sender = s; };
  form.SetMenu(menu);
  // Adding the menu leaves the outer height alone and takes the bar's 26 pixels from the client
  // area, leaving 124. Setting the client height works the other way: 100 plus 26 gives 126.
  EXPECT_EQ(form.Height(), 150);
  EXPECT_EQ(form.ClientHeight(), 150 - 26);
  form.SetClientHeight(100);
  EXPECT_EQ(form.Height(), 126);

  Fl_Menu_Bar* bar = menu->Bar();
  const Fl_Menu_Item* entry = bar->find_item("menu/e&xit");
  ASSERT_NE(entry, nullptr);
  // Reports the entry to FLTK as chosen, which runs its callback without opening the menu.
  bar->picked(entry);
  EXPECT_EQ(sender, exitItem);
  // Deleting the menu must also clear the form's pointer to it. The outer height stays at 126, so
  // the client area gains the bar's 26 pixels.
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(form.ClientHeight(), 126);
}

TEST(ErrorReport, TextAddsAFullStopOnlyWhenMissing) {
  // A message ending in a quote still gets a full stop, one that has a stop gets no second, and an
  // empty message becomes a lone stop.
  const std::pair<const char*, const char*> cases[] = {
      {"Stream write error", "Stream write error."},
      {"Unable to open file \"a.txt\"", "Unable to open file \"a.txt\"."},
      {"Done.", "Done."},
      {"", "."},
  };
  for (const auto& [message, start] : cases)
    EXPECT_EQ(ErrorReportText(message), std::string(start) +
                                            "\r\rPress OK to ignore and risk data corruption.\r"
                                            "Press Cancel to kill the program.");
}

// A form whose button fails the way a command does when a file cannot be created.
struct FailingCommand {
  // The handler captures this, so the object must stay where it was built.
  FailingCommand() {
    Application->SetTitle("Tallystrip");
    // With a result of its own the button would also close the dialog, and the tests need it to
    // stay open after the failure.
    dialog.ok->SetModalResult(mrNone);
    dialog.ok->OnClick = [this](TObject*) {
      // Counted before the throw, so failed runs are included.
      ++runs;
      throw Exception("Unable to create file \"/x/y.txt\"");
    };
  }
  Dialog dialog;
  int runs = 0;
};

TEST(ErrorReport, OkReturnsToTheWindowWhichGoesOnWorking) {
  FailingCommand command;
  TMessageForm* report = nullptr;
  std::string text, caption;
  PushModalScript([&](TCustomForm&) {
    // The exception becomes an error report shown from within this click. Once its OK is pressed
    // the script goes on to the next line, and the second click shows that the button still works.
    ClickControl(*command.dialog.ok);
    ClickControl(*command.dialog.ok);
    EXPECT_EQ(command.dialog.form.ModalResult(), mrNone);
    ClickControl(*command.dialog.cancel);
  });
  // Queued after the dialog's own script, one for each report its two failing clicks will open.
  for (int i = 0; i < 2; ++i)
    PushModalScript([&](TCustomForm& form) {
      report = dynamic_cast<TMessageForm*>(&form);
      ASSERT_NE(report, nullptr);
      // Copied out while the report is up, since they are compared after the showings have ended.
      text = report->Text();
      caption = report->Caption();
      EXPECT_EQ(report->Icon(), miError);
      ASSERT_NE(FindButton(form, "Cancel"), nullptr);
      ClickControl(*FindButton(form, "OK"));
    });
  EXPECT_EQ(command.dialog.form.ShowModal(), mrCancel);
  EXPECT_EQ(command.runs, 2);
  EXPECT_EQ(caption, "Tallystrip");
  EXPECT_EQ(text, ErrorReportText("Unable to create file \"/x/y.txt\""));
}

TEST(ErrorReportDeathTest, CancelEndsTheProgramAtOnce) {
  // Runs the child by starting the test program afresh instead of just forking, which suits a
  // process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit with 0 is reached only if Cancel did not end the program, and then the expected
  // failure code would not match.
  EXPECT_EXIT(
      {
        FailingCommand command;
        PushModalScript([&](TCustomForm&) { ClickControl(*command.dialog.ok); });
        PushModalScript([](TCustomForm& form) { ClickControl(*FindButton(form, "Cancel")); });
        command.dialog.form.ShowModal();
        std::exit(0);
      },
      testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST(NoticeBox, ShowsTextAndCaptionWithOnlyAnOkButtonAndNoIcon) {
  TForm owner(nullptr);
  // The owner's centre is at 100 + 238 / 2 = 219. Halving an odd box width loses half a pixel,
  // hence the tolerance of 1 below.
  owner.SetBounds(100, 100, 238, 268);
  owner.Show();
  bool seen = false;
  PushModalScript([&](TCustomForm& form) {
    // A cast to a reference throws if the shown form is of another type, so no null check is
    // needed.
    auto& box = dynamic_cast<TMessageForm&>(form);
    seen = true;
    EXPECT_EQ(box.Text(), "Saved /tmp/a.txt");
    EXPECT_EQ(box.Caption(), "");
    EXPECT_EQ(box.Icon(), miNone);
    EXPECT_EQ(FindButton(form, "Cancel"), nullptr);
    EXPECT_EQ(box.Owner(), &owner);
    // Centred over its owner.
    EXPECT_NEAR(box.Left() + box.Width() / 2, owner.Left() + owner.Width() / 2, 1);
    ClickControl(*FindButton(form, "OK"));
  });
  NoticeBox(&owner, "Saved /tmp/a.txt", "");
  EXPECT_TRUE(seen);
}

TEST(NoticeBox, CtrlCCopiesTheWholeTextAndLeavesTheBoxOpen) {
  const std::string text = "Saved /tmp/r\xC3\xA9\"cu\" p.txt\r\nsecond line";
  TForm owner(nullptr);
  owner.Show();
  // A known earlier value, so text left on the clipboard can't be taken for the copy.
  Clipboard()->SetAsText("before");
  std::string copied;
  PushModalScript([&](TCustomForm& form) {
    PressKey(form, 'c', "\x03", FL_CTRL);
    EXPECT_EQ(form.ModalResult(), mrNone);
    copied = Clipboard()->AsText();
    // Ctrl+C left the box open, so Enter has to close it.
    PressKey(form, FL_Enter, "\r");
  });
  NoticeBox(&owner, text, "");
  EXPECT_EQ(copied, text);
}

// The characters of a text other than spaces and line ends: what wrapping
// may move about but never drop.
std::string Printed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n')
      out += c;
  return out;
}

TEST(NoticeBox, EveryLineIsDrawnInsideTheBoxAndEnterClosesIt) {
  // 11 + 180 + 12 = 203 characters without a space, so wrapping has to break inside the word.
  const std::string path = "/home/user/" + std::string(180, 'p') + "/receipt.txt";
  ASSERT_GE(path.size(), 200u);
  const std::string texts[] = {
      "Tallystrip 2.2\rMade by the tallystrip developers\rhttps://tallystrip.example.org/",
      "A first line much longer than any screen of a handheld device could show at once\r"
      "second\rthird",
      "Saved " + path,
  };
  TForm owner(nullptr);
  owner.SetBounds(0, 26, 238, 268);
  owner.Show();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    bool seen = false;
    PushModalScript([&](TCustomForm& form) {
      seen = true;
      auto* label = dynamic_cast<TLabel*>(form.FindComponent("MessageText"));
      ASSERT_NE(label, nullptr);
      TButton* ok = FindButton(form, "OK");
      ASSERT_NE(ok, nullptr);
      EXPECT_LE(form.Width(), DeviceProfile.ScreenWidth);
      EXPECT_LE(label->Left() + label->Width(), form.ClientWidth());
      EXPECT_LE(ok->Left() + ok->Width(), form.ClientWidth());
      EXPECT_LE(ok->Top() + ok->Height(), form.ClientHeight());
      const std::string shown = label->Caption();
      // Line breaks may differ between the two, so just the remaining characters are compared: "a
      // b\rc" and "a\nb c" both reduce to "abc".
      EXPECT_EQ(Printed(shown), Printed(text));
      // fl_width and fl_height measure in the current font, so the label's own must be selected
      // first.
      fl_font(label->Widget().labelfont(), label->Widget().labelsize());
      // FLTK draws a left-aligned label 3 pixels in from either side.
      const int drawnWidth = label->Width() - 2 * 3;
      int lines = 0;
      // Ends after the piece that has no line feed behind it, so the last line is measured and
      // counted too: "a\nb" gives 2. When end is npos, substr takes the rest of the text.
      for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1, ++lines) {
        end = shown.find('\n', start);
        const std::string line = shown.substr(start, end - start);
        EXPECT_LE(fl_width(line.c_str()), drawnWidth) << line;
      }
      // The saved path has no line break of its own, so its three or more lines come from wrapping
      // alone.
      EXPECT_GE(lines, 3);
      EXPECT_LE(label->Top() + lines * fl_height(), label->Top() + label->Height());
      EXPECT_LE(label->Top() + label->Height(), ok->Top());
      PressKey(form, FL_Enter, "\r");
      EXPECT_EQ(form.ModalResult(), mrOk);
    });
    NoticeBox(&owner, text, "");
    EXPECT_TRUE(seen);
  }
}

} // namespace
