/*
 * Drives myOpenSaveDialog against a real chooser window and compares the text it gives back. A
 * test hands a DialogDriver a list of steps, each a window title with the commands for that
 * window, and then makes the call, which does not return until the dialog has ended. Show joins
 * the two for most tests; those that need null arguments, the raw pointer or changed environment
 * variables build the driver themselves. The fixture gives each test a fresh temp folder and
 * removes it afterwards.
 */
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <fstream>

#include "dialog_driver.h"
#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "process_record.h"

namespace {

const std::string kSave = "Save As";
const std::string kOpen = "Open";

// Zero and the negative modes count as open. Modes above 1 must not be passed here, since they
// show no window at all.
std::string ChooserTitle(int32_t mode) {
  return mode == 1 ? kSave : kOpen;
}

// Enters a name and confirms it in one step: Type("r") sends type --delay 20 'r' and then key
// Return. Quoting keeps a name with blanks or quotes one word.
DialogStep Type(const std::string& text, const std::string& chooser = kSave) {
  return {chooser, {"type --delay 20 " + Quoted(text), "key Return"}};
}
DialogStep Press(const std::string& title, const std::string& key) {
  return {title, {"key " + key}};
}

class OpenSaveDialog : public testing::Test {
protected:
  void SetUp() override {
    // Always FLTK's own chooser, whatever toolkit the test machine has.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    folder = MakeTempFolder();
    wideFolder = *Utf8ToUtf16(folder.string());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs the dialog while the steps drive it; the result as UTF-8.
  std::string Show(int32_t mode, std::vector<DialogStep> steps, const char16_t* extension = u"txt",
                   const char16_t* filter = u"Text files\0*.txt\0All files\0*.*\0") {
    DialogDriver driver(std::move(steps));
    // The driver has to exist by now, because nothing else can end the dialog. In the default
    // filter each label and pattern ends in a NUL, and the literal's own terminator adds the
    // second NUL that closes the list.
    const char16_t* result = myOpenSaveDialog(mode, wideFolder.c_str(), filter, extension);
    EXPECT_TRUE(driver.Finished()) << "a window the test waited for did not show";
    EXPECT_NE(result, nullptr);
    return result ? Utf16ToUtf8(result) : "(null)";
  }

  std::string In(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  // Kept as a member so that the pointer from c_str() stays valid throughout the call.
  std::u16string wideFolder;
};

TEST_F(OpenSaveDialog, ModesAboveOneShowNothing) {
  // No driver runs here, so a dialog that did appear would have nobody to close it.
  for (int32_t mode : {2, 100, INT32_MAX}) {
    EXPECT_EQ(Utf16ToUtf8(myOpenSaveDialog(mode, wideFolder.c_str(), nullptr, nullptr)), "CANCEL");
    EXPECT_EQ(Fl::first_window(), nullptr);
    EXPECT_FALSE(WindowVisible(kOpen)) << mode;
    EXPECT_FALSE(WindowVisible(kSave)) << mode;
  }
}

TEST_F(OpenSaveDialog, OpenModesReturnAnExistingFileWithoutAsking) {
  std::ofstream(In("a.txt")) << "x";
  for (int32_t mode : {-1, 0, INT32_MIN})
    EXPECT_EQ(Show(mode, {Type("a.txt", kOpen)}), In("a.txt")) << mode;
}

TEST_F(OpenSaveDialog, SaveModeAsksBeforeReplacingAndNoMeansChooseAgain) {
  std::ofstream(In("r.txt")) << "x";
  // "r" gains the extension and meets the existing r.txt, so the question appears. Escape there
  // leads back to the chooser, which the third step must then cancel.
  EXPECT_EQ(Show(1, {Type("r"), Press("Confirm Save As", "Escape"), Press(kSave, "Escape")}),
            "CANCEL");
  EXPECT_EQ(Show(1, {Type("r"), Press("Confirm Save As", "Return")}), In("r.txt"));
}

TEST_F(OpenSaveDialog, CancellingEitherDialogGivesCancelNeverEmpty) {
  for (int32_t mode : {0, 1}) {
    EXPECT_EQ(Show(mode, {Press(ChooserTitle(mode), "Escape")}), "CANCEL") << mode;
    EXPECT_EQ(Show(mode, {{ChooserTitle(mode), {}, true}}), "CANCEL") << mode;
  }
}

TEST_F(OpenSaveDialog, DefaultExtensionIsAddedToANameWithoutOne) {
  // Any extension already typed wins: "r" becomes r.txt, but a.tar stays a.tar although txt was
  // asked for. A null and an empty extension both leave the name alone.
  struct Case {
    std::string typed;
    const char16_t* extension;
    std::string chosen;
  } cases[] = {
      {"r", u"txt", "r.txt"},     {"r.txt", u"txt", "r.txt"}, {"r.log", u"txt", "r.log"},
      {"a.tar", u"txt", "a.tar"}, {"n", nullptr, "n"},        {"e", u"", "e"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(1, {Type(c.typed)}, c.extension), In(c.chosen)) << c.typed;
}

TEST_F(OpenSaveDialog, NameInAMissingFolderIsRefusedAndTheUserChoosesAgain) {
  // The Escape dismisses the refusal, which has the same title as the chooser; had it reached the
  // chooser, the result would be CANCEL and "here" would never be typed.
  EXPECT_EQ(Show(1, {Type("missing/r"), Press(kSave, "Escape"), Type("here")}), In("here.txt"));
}

// Without a folder of the caller's, every call starts in the desktop's
// Documents folder, or at home when there is none.
TEST_F(OpenSaveDialog, NullFolderFilterAndExtensionStartInDocumentsElseHome) {
  const std::filesystem::path home = MakeTempFolder();
  std::filesystem::create_directories(home / ".config");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  const std::string savedHome = getenv("HOME");
  const char* savedConfig = getenv("XDG_CONFIG_HOME");
  // Copied before the environment changes, because the pointer from getenv need not survive that.
  const std::string savedConfigText = savedConfig ? savedConfig : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  std::vector<std::string> chosen;
  // The missing folder has to come first, since Papers stays in place once it is created.
  for (bool documentsThere : {false, true}) {
    if (documentsThere)
      std::filesystem::create_directories(home / "Papers");
    DialogDriver driver({Type("plain")});
    chosen.push_back(Utf16ToUtf8(myOpenSaveDialog(1, nullptr, nullptr, nullptr)));
    EXPECT_TRUE(driver.Finished());
  }
  setenv("HOME", savedHome.c_str(), 1);
  if (savedConfig)
    setenv("XDG_CONFIG_HOME", savedConfigText.c_str(), 1);
  std::filesystem::remove_all(home);
  EXPECT_EQ(chosen, (std::vector<std::string>{(home / "plain").string(),
                                              (home / "Papers/plain").string()}));
}

TEST_F(OpenSaveDialog, ResultLivesInOneLibraryBufferUntilTheNextCall) {
  DialogDriver first({Type("first")});
  const char16_t* firstResult = myOpenSaveDialog(1, wideFolder.c_str(), nullptr, nullptr);
  ASSERT_TRUE(first.Finished());
  ConnectToNetwork(0); // other calls leave it alone
  EXPECT_EQ(Utf16ToUtf8(firstResult), In("first"));
  DialogDriver second({Type("second")});
  const char16_t* secondResult = myOpenSaveDialog(1, wideFolder.c_str(), nullptr, nullptr);
  ASSERT_TRUE(second.Finished());
  // The address is the same both times, so firstResult now reads "second" too. A caller who wants
  // to keep a result must copy it before the next call.
  EXPECT_EQ(secondResult, firstResult);
  EXPECT_EQ(Utf16ToUtf8(secondResult), In("second"));
}

TEST_F(OpenSaveDialog, NameThatIsNotUtf8ComesBackByteExact) {
  // E9 and FF do not form valid UTF-8 here, so both bytes have to survive the way to UTF-16 and
  // back.
  const std::string latin1 = In("caf\xE9 \xFF");
  std::filesystem::create_directory(latin1);
  wideFolder = *Utf8ToUtf16(latin1);
  EXPECT_EQ(Show(1, {Type("r")}), latin1 + "/r.txt");
}

} // namespace
