/*
 * Drives the receipt window as a user would, by clicks, typed keys and menu commands, and checks
 * the tape text, the button faces, the layout and the dialogs. A global environment registers
 * pictures, classes and the icon once, before the first test creates a form. Each test then gets a
 * newly shown window from the fixture. Commands that open a dialog block until it closes, so tests
 * queue a modal script first, and that script acts on the dialog while the command is still
 * running.
 */
#include "receipt/receipt_window.h"

#include "calculator/calc_pictures.h"
#include "calculator/calculator_classes.h"
#include "calculator/calculator_form.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "receipt/tape_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the program registers at start, the icon read from its source file.
class ProgramUnits : public testing::Environment {
  void SetUp() override {
    RegisterCalculatorPictures();
    RegisterCalculatorClasses();
    RegisterReceiptWindow();
    std::ifstream icon(std::string(TALLYSTRIP_SOURCE_DIR) + "/src/app/mainicon.ico",
                       std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that didn't open yields no bytes,
    // so the resource would be registered empty and no error raised here.
    RegisterResource("MAINICON", "ICO", TResourceBytes(std::istreambuf_iterator<char>(icon), {}));
  }
};
// Initialised before main, so the environment is known when the run starts. The framework takes
// ownership and deletes it.
const auto* const kUnits = testing::AddGlobalTestEnvironment(new ProgramUnits);

class ReceiptWindow : public testing::Test {
protected:
  void SetUp() override {
    // The pending keys are global and outlive a window, so keys left by one test would otherwise
    // start the next one's entry.
    PendingKeys.clear();
    Application->CreateForm(Form1);
    // CreateForm hands the window over through the global; from here the fixture owns it.
    form.reset(Form1);
    form->Show();
    WaitUntilShown(*form);
  }

  // The top-left pixel tells the released face (light bevel) from the pressed one.
  static bool ShowsFace(TImage& image, const std::string& face) {
    // Samples one corner pixel and one at (25, 25), so a face counts as shown only when both match
    // the named bitmap.
    TPicture expected;
    expected.LoadFromResourceName(face, "BMP");
    return image.Picture().Pixel(0, 0) == expected.Pixel(0, 0) &&
           image.Picture().Pixel(25, 25) == expected.Pixel(25, 25);
  }

  std::unique_ptr<TForm1> form;
};

TEST_F(ReceiptWindow, TypingASumIntoTheCalculatorPrintsItOnTheTape) {
  bool pressedWhileOpen = false;
  PushModalScript([&](TCustomForm& shown) {
    auto& calculator = dynamic_cast<TCalculatorForm&>(shown);
    WaitUntilShown(calculator);
    // Read inside the script because the button is drawn released again once the click returns.
    pressedWhileOpen = ShowsFace(*form->Image1, "calc_d");
    for (char c : std::string("12+3="))
      TypeChar(calculator, c);
  });
  ClickControl(*form->Image1);
  EXPECT_EQ(form->Memo1->Text(), "12+3=\r\n15\r\n");
  EXPECT_EQ(PendingKeys, "");
  EXPECT_TRUE(pressedWhileOpen);
  EXPECT_TRUE(ShowsFace(*form->Image1, "calc"));
}

TEST_F(ReceiptWindow, FormCreateLaysTheWindowOutForTheDevicesWorkArea) {
  EXPECT_EQ(form->Width(), 238);
  EXPECT_EQ(form->Memo1->Width(), 238);
  EXPECT_EQ(form->Memo1->Height(), 184);
  // The last image starts at 188, 50 pixels short of the 238 width. The tops are the tape's 184
  // plus a gap of 2.
  const int lefts[] = {0, 54, 108, 188};
  TImage* images[] = {form->Image1, form->Image2, form->Image3, form->Image4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(images[i]->Left(), lefts[i]) << i;
    EXPECT_EQ(images[i]->Top(), 186) << i;
    EXPECT_EQ(images[i]->Top() + images[i]->Height(), 236) << i;
    EXPECT_TRUE(images[i]->Visible());
  }
  EXPECT_EQ(form->Caption(), "tallystrip"); // the start-up gives the final title
  EXPECT_EQ(form->CalculatorDialog1->CalculatorLayout, clSimple);
}

TEST_F(ReceiptWindow, SlidingOffAPressedImageRunsNoCommand) {
  PushModalScript([](TCustomForm&) {}); // would close a calculator that opened anyway
  MouseDown(*form->Image1, 25, 25);
  EXPECT_TRUE(ShowsFace(*form->Image1, "calc_d"));
  // 80 lies beyond 54, where the next image begins, so the release falls outside the pressed one.
  MouseUp(*form->Image1, 80, 25);
  EXPECT_TRUE(ShowsFace(*form->Image1, "calc"));
  EXPECT_TRUE(ModalScriptPending());
  // Also uses up the script, which would otherwise stay queued for a later test.
  ClickControl(*form->Image1); // now it opens, and the queued script closes it
  EXPECT_FALSE(ModalScriptPending());
}

TEST_F(ReceiptWindow, MenuHoldsTheSevenCommandsInOrder) {
  ASSERT_EQ(form->MainMenu1->Items().Count(), 1);
  TMenuItem* menu = form->MainMenu1->Items().Items(0);
  EXPECT_EQ(menu, form->MenuItem1);
  EXPECT_EQ(menu->Caption(), "menu");
  const std::vector<std::pair<TMenuItem*, std::string>> entries = {
      {form->MenuItem3, "&reset receipt"},
      {form->MenuItem4, "Save to &file"},
      {form->MenuItem8, "&Load from file"},
      {form->MenuItem5, "S&end email"},
      {form->MenuItem6, "&Show calculator"},
      {form->MenuItem7, "About"},
      {form->MenuItem2, "e&xit"}};
  // Stops the test here on a wrong count, before the loop indexes the entries.
  ASSERT_EQ(menu->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(menu->Items(i), entries[i].first) << i;
    EXPECT_EQ(menu->Items(i)->Caption(), entries[i].second) << i;
  }
}

TEST_F(ReceiptWindow, ClearingTheTapeKeepsThePendingKeys) {
  form->Memo1->Lines().Add("typed by hand");
  PendingKeys = "12+";
  form->MenuItem3->Click();
  EXPECT_EQ(form->Memo1->Text(), "");
  EXPECT_EQ(PendingKeys, "12+");
  PushModalScript([](TCustomForm& shown) {
    WaitUntilShown(shown);
    for (char c : std::string("3+4="))
      TypeChar(shown, c);
  });
  form->MenuItem6->Click();
  // The kept "12+" leads the printed line, but the expected result counts only the keys typed now:
  // 3+4 gives 7.
  EXPECT_EQ(form->Memo1->Text(), "12+3+4=\r\n7\r\n");
}

TEST_F(ReceiptWindow, AboutBoxStartsWithTheWindowsCaptionOfTheMoment) {
  form->SetCaption("Tallystrip 2.2");
  std::string text;
  PushModalScript([&](TCustomForm& shown) {
    text = dynamic_cast<TMessageForm&>(shown).Text();
    shown.SetModalResult(mrOk);
  });
  form->MenuItem7->Click();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Tallystrip 2.2");
  // More than one newline means at least three lines of text.
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 1);
}

// One home address wherever the program is described: its about box, its
// AppStream metadata and its Debian copyright file.
TEST_F(ReceiptWindow, AboutBoxGivesTheHomeAddressOfTheMetadataAndCopyright) {
  const auto readPackaging = [](const std::string& name) {
    std::ifstream file(std::string(TALLYSTRIP_SOURCE_DIR) + "/packaging/" + name);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  // Returns the text after the marker up to the end character: "[b]" with "[" and ']' gives "b".
  // Without the marker it returns an empty string; without the end character, the rest of the
  // text.
  const auto between = [](const std::string& text, const std::string& before, char end) {
    const size_t start = text.find(before);
    if (start == std::string::npos)
      return std::string();
    const size_t from = start + before.size();
    return text.substr(from, text.find(end, from) - from);
  };
  const std::string metadata =
      between(readPackaging("io.github.tallystrip.Tallystrip.metainfo.xml"),
              "<url type=\"homepage\">", '<');
  // Two missing addresses would both be empty and compare equal, so one must be shown to exist
  // first.
  ASSERT_FALSE(metadata.empty());
  EXPECT_EQ(between(readPackaging("copyright"), "\nSource: ", '\n'), metadata);

  std::string text;
  PushModalScript([&](TCustomForm& shown) {
    text = dynamic_cast<TMessageForm&>(shown).Text();
    shown.SetModalResult(mrOk);
  });
  form->MenuItem7->Click();
  // Takes what follows the last line break, so the address must be the closing line with no break
  // after it.
  EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), metadata);
}

} // namespace
