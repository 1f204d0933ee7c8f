/*
 * Drives the receipt window's typing, save and load commands as a user would and checks the memo,
 * the file on disk and the message box that follows. Modal windows hold up the command that opens
 * them, so their answers are prepared before the click: PushModalScript for the program's own
 * forms, DialogSteps run by a DialogDriver for the save dialog. Scripts are taken in the order
 * they were pushed, one for each modal form shown. Each test gets a new form and a temporary
 * folder that also serves as HOME, and TearDown uses up a script that no form took.
 */
#include "receipt/receipt_window.h"

#include "list_tap.h"
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "receipt/tape_recorder.h"
#include "round_trip_cases.h"
#include "temp_folder.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

// After gtest: Xlib's None and Bool macros would break its names.
#include "dialog_driver.h"

#include <cstdlib>
#include <memory>

namespace {

const std::string kChooser = "Save As";

// What a message box showed, taken from inside its modal loop.
struct ShownBox {
  bool shown = false;
  std::string text;
  std::string caption;
  TMsgBoxIcon icon = miNone;
};

void CaptureNextBox(ShownBox& box) {
  // The script holds a reference, so box must outlive the window it waits for. If the spare form
  // in DropUnusedScript takes the script later, the cast fails and box is not touched; the modal
  // result is set all the same, because it is what ends ShowModal.
  PushModalScript([&box](TCustomForm& form) {
    if (auto* message = dynamic_cast<TMessageForm*>(&form))
      box = {true, message->Text(), message->Caption(), message->Icon()};
    form.SetModalResult(mrOk);
  });
}

// The names in the folder but FLTK's own settings folder.
std::vector<std::string> SavedNames(const TempFolder& folder) {
  std::vector<std::string> names = folder.Names();
  std::erase(names, ".fltk");
  return names;
}

// Uses up a script that nothing showed, so that it cannot close a later box.
void DropUnusedScript() {
  // Without the check, the spare form would have no script to close it and would wait for a user.
  if (ModalScriptPending()) {
    TForm spare(nullptr);
    spare.ShowModal();
  }
}

class ReceiptCommands : public testing::Test {
protected:
  void SetUp() override {
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    const char* home = std::getenv("HOME");
    oldHome = home ? home : "";
    // The save dialog starts from HOME, so a bare "r" typed there ends up as r.txt in the test's
    // folder.
    setenv("HOME", folder.Path().c_str(), 1);
    Application->SetTitle("Tallystrip");
    PendingKeys.clear();
    Application->CreateForm(Form1);
    form.reset(Form1);
    form->Show();
    WaitUntilShown(*form);
  }
  void TearDown() override {
    setenv("HOME", oldHome.c_str(), 1);
    DropUnusedScript();
  }

  // Runs the save command while the steps drive the platform's save dialog.
  void SaveThrough(std::vector<DialogStep> steps) {
    // The driver starts before the click because the click does not return until the dialog is
    // closed.
    DialogDriver driver(std::move(steps));
    ClickControl(*form->Image2);
    EXPECT_TRUE(driver.Finished()) << "a window the test waited for did not show";
  }

  TempFolder folder;
  std::string oldHome;
  std::unique_ptr<TForm1> form;
};

DialogStep Type(const std::string& text) {
  return {kChooser, {"type --delay 20 " + Quoted(text), "key Return"}};
}

TEST_F(ReceiptCommands, TypingANameSavesTheTapeAndSaysWhere) {
  PushModalScript([](TCustomForm& shown) {
    WaitUntilShown(shown);
    for (char c : std::string("12+3=15*2="))
      TypeChar(shown, c);
  });
  form->MenuItem6->Click();
  ShownBox box;
  CaptureNextBox(box);
  SaveThrough({Type("r")});
  EXPECT_EQ(ReadBytes(folder / "r.txt"), "12+3=\r\n15\r\n15*2=\r\n30\r\n");
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.text, "Saved " + (folder / "r.txt"));
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(SavedNames(folder), std::vector<std::string>{"r.txt"});
}

TEST_F(ReceiptCommands, AnEmptyReceiptSavesAsAnEmptyFileOverAnOldOne) {
  WriteBytes(folder / "r.txt", "an older and longer receipt\r\n");
  ShownBox box;
  CaptureNextBox(box);
  // The name is taken, so the dialog asks in a second window, and Return there agrees to
  // overwrite.
  SaveThrough({Type("r"), {"Confirm Save As", {"key Return"}}});
  EXPECT_TRUE(std::filesystem::exists(folder / "r.txt"));
  EXPECT_EQ(ReadBytes(folder / "r.txt"), "");
  EXPECT_EQ(box.text, "Saved " + (folder / "r.txt"));
}

TEST_F(ReceiptCommands, EscapeInTheDialogWritesAndShowsNothing) {
  form->Memo1->SetText("typed\r\n");
  ShownBox box;
  CaptureNextBox(box);
  SaveThrough({{kChooser, {"key Escape"}}});
  EXPECT_FALSE(box.shown);
  EXPECT_TRUE(SavedNames(folder).empty());
}

// Whether the picture shows that face: the pressed and released faces differ
// at the top-left corner (the bevel) and in the middle.
bool ShowsFace(TImage& image, const std::string& face) {
  TPicture expected;
  expected.LoadFromResourceName(face, "BMP");
  return image.Picture().Pixel(0, 0) == expected.Pixel(0, 0) &&
         image.Picture().Pixel(25, 25) == expected.Pixel(25, 25);
}

TEST_F(ReceiptCommands, AFileThatCannotBeCreatedReachesTheErrorReportAndTheSavePictureIsUp) {
  form->Memo1->SetText("typed\r\n");
  // With .txt this is 304 bytes, past the 255 that common Linux file systems allow for a name, so
  // creation fails whatever rights the test has.
  const std::string name(300, 'n');
  ShownBox box;
  CaptureNextBox(box);
  SaveThrough({Type(name)});
  const std::string path = folder / (name + ".txt");
  EXPECT_EQ(box.text, "Unable to create file \"" + path +
                          "\".\r\rPress OK to ignore and risk data corruption.\r"
                          "Press Cancel to kill the program.");
  EXPECT_EQ(box.caption, "Tallystrip");
  EXPECT_EQ(box.icon, miError);
  EXPECT_TRUE(SavedNames(folder).empty());
  EXPECT_TRUE(ShowsFace(*form->Image2, "save"));
}

// Queues the picker's part of a load: up to the root, browse to the file,
// tap it, OK.
void QueuePickerChoice(const std::string& path) {
  // path is copied into the script, which runs after this function has returned.
  PushModalScript([path](TCustomForm& picker) {
    WaitUntilShown(picker);
    auto& files = *dynamic_cast<TListBox*>(picker.FindComponent("FileList"));
    auto& folders = *dynamic_cast<TListBox*>(picker.FindComponent("FolderList"));
    auto& shown = *dynamic_cast<TEdit*>(picker.FindComponent("PathBox"));
    while (shown.Text() != "/")
      TapEntry(folders, "..");
    // For /tmp/a/in.txt the parent without its root is tmp/a, so the taps are tmp, a and then
    // in.txt. Starting from the root makes this work from whichever folder the picker opens in.
    const std::filesystem::path file(path);
    for (const auto& part : file.parent_path().relative_path())
      TapEntry(folders, part.string());
    TapEntry(files, file.filename().string());
    ClickControl(*dynamic_cast<TControl*>(picker.FindComponent("OkButton")));
  });
}

// Runs the load command with the picker driven to the file, then OK.
void LoadThroughPicker(TForm1& form, const std::string& path) {
  QueuePickerChoice(path);
  form.MenuItem8->Click();
}

class LoadRoundTrip : public ReceiptCommands, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(LoadRoundTrip, LoadingShowsTheBytesAndSavingGivesThemBack) {
  const std::string in = folder / "in.txt";
  const std::string bytes = FileBytes(GetParam());
  WriteBytes(in, bytes);
  form->Memo1->SetText("something else\r\n");
  LoadThroughPicker(*form, in);
  EXPECT_TRUE(form->Memo1->Text() == bytes);
  ShownBox box;
  CaptureNextBox(box);
  SaveThrough({Type("out")});
  EXPECT_EQ(box.text, "Saved " + (folder / "out.txt"));
  EXPECT_TRUE(ReadBytes(folder / "out.txt") == bytes);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LoadRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ReceiptCommands, LoadingTheSameTextLeavesTheMemoAlone) {
  const std::string text = "12+3=\r\n15\r\n";
  WriteBytes(folder / "same.txt", text);
  form->Memo1->SetText(text);
  form->Memo1->SetSelStart(4);
  int changes = 0;
  // Set after SetText, so only changes made by the load are counted. The kept selection start
  // shows that the text was not set again; the second load shows that different text still gets
  // through.
  form->Memo1->OnChange = [&](TObject*) { ++changes; };
  LoadThroughPicker(*form, folder / "same.txt");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(form->Memo1->SelStart(), 4u);
  WriteBytes(folder / "other.txt", "other\r\n");
  LoadThroughPicker(*form, folder / "other.txt");
  EXPECT_EQ(form->Memo1->Text(), "other\r\n");
}

TEST_F(ReceiptCommands, AFilePastTheLimitIsRefusedWithANotice) {
  const std::string big = folder / "big.txt";
  // WriteBytes creates the file first, as resize_file needs one that exists; growing it then
  // writes no data. 16 * 1024 * 1024 + 1 = 16777217.
  std::filesystem::resize_file((WriteBytes(big, ""), big), 16 * 1024 * 1024 + 1);
  form->Memo1->SetText("kept\r\n");
  ShownBox box;
  // The picker is shown before the notice, so its script goes in first.
  QueuePickerChoice(big);
  CaptureNextBox(box);
  form->MenuItem8->Click();
  EXPECT_EQ(box.text,
            "\"" + big + "\" is too large to load (16777217 bytes; the limit is 16 MiB).");
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.icon, miNone);
  EXPECT_EQ(form->Memo1->Text(), "kept\r\n");
}

TEST_F(ReceiptCommands, TheNextTapeEntryAfterALoadStartsWithTheKeysPendingBeforeIt) {
  WriteBytes(folder / "r.txt", "1+1=\n2\n");
  // Loading leaves PendingKeys alone, so the next entry reads 12+3+4= although only 3+4= was
  // typed. The result is 7 because 12+ was put into the tape's keys, not into the calculator.
  PendingKeys = "12+";
  LoadThroughPicker(*form, folder / "r.txt");
  EXPECT_EQ(form->Memo1->Text(), "1+1=\n2\n");
  PushModalScript([](TCustomForm& shown) {
    WaitUntilShown(shown);
    for (char c : std::string("3+4="))
      TypeChar(shown, c);
  });
  form->MenuItem6->Click();
  EXPECT_EQ(form->Memo1->Text(), "1+1=\n2\n12+3+4=\r\n7\r\n");
}

TEST_F(ReceiptCommands, CancellingThePickerLeavesTheReceipt) {
  form->Memo1->SetText("kept\r\n");
  PushModalScript([](TCustomForm& picker) {
    ClickControl(*dynamic_cast<TControl*>(picker.FindComponent("CancelButton")));
  });
  form->MenuItem8->Click();
  EXPECT_EQ(form->Memo1->Text(), "kept\r\n");
}

} // namespace
