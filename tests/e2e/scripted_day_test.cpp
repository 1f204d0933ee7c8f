// A day with tallystrip as a user lives it: the program installed into a
// prefix of its own, started from its desktop entry under openbox, driven
// only with real clicks and keys, and judged by what shows on the screen,
// what lands on disk and what reaches the mail client. The user's folders
// (HOME, XDG_*) and PATH point into the day's own folder, with a recording
// xdg-email first on PATH. A screenshot of every step is kept in
// tests/scripted-day/ under the build folder.
#include "desktop_session.h"
#include "mail_record.h"
#include "platform/classlib/pictures/picture_codecs.h"
#include "screen_pixels.h"

#include <ctime>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Device pixels of the receipt window's client area: the 26-pixel menu bar,
// then the tape, then the row of picture buttons 186 pixels below the bar.
constexpr int kMenuBar = 26;
constexpr int kPictureTop = kMenuBar + 186, kPictureSize = 50;
constexpr int kCalculatorPicture = 0, kSavePicture = 54, kEmailPicture = 108, kClosePicture = 188;
constexpr int kReceiptX = 100, kReceiptY = 80;
// The calculator's OK and Cancel buttons, in its client area.
constexpr int kOkX = 65, kCancelX = 103, kButtonY = 45;
// The picker's filter box (21 high) under a 2-pixel margin, then its folder
// and file lists, 2 pixels apart, 216 wide and 65 high on the device's
// screen; a list's rows start inside its 2-pixel frame. The start of a row
// holds its name, clear of any scroll bar.
constexpr int kListX = 8, kListWidth = 216, kListHeight = 65, kRowHeight = 12, kNameWidth = 100;
constexpr int kFolderListY = 2 + 21 + 2, kFileListY = kFolderListY + kListHeight + 2;

const std::string kLoadCaption = "receipt.txt loading..";
const std::string kDayFile = "12+3=\r\n15\r\n*2=\r\n30\r\n";
// Typed into the memo: quotes a command line could take for its own, and a
// character beyond ASCII.
const std::string kTypedLine = "Paid \"cash\" at the caf\xC3\xA9";

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether every pixel has the first one's colour: an empty row.
bool Blank(const ScreenPixels& pixels) {
  for (size_t i = 4; i < pixels.rgba.size(); ++i)
    if (pixels.rgba[i] != pixels.rgba[i % 4])
      return false;
  return true;
}

class ScriptedDay : public DesktopSession {
protected:
  // The day may run on a loaded machine: a wait gives up after 30 s unless
  // it says otherwise.
  static bool Eventually(const std::function<bool()>& condition, double seconds = 30) {
    return ::Eventually(condition, seconds);
  }

  void SetUp() override {
    DesktopSession::SetUp();
    // The picker browses from the root; the day's folder sits in the build
    // tree, whose folders hold still while other tests come and go in /tmp.
    const fs::path buildDir = fs::path(TALLYSTRIP_BIN_DIR).parent_path();
    screenshots_ = buildDir / "tests/scripted-day";
    fs::remove_all(screenshots_);
    fs::create_directories(screenshots_);
    std::string pattern = (buildDir / "tests/day-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    day_ = pattern;
    prefix_ = day_ / "prefix";
    home_ = day_ / "home";
    ASSERT_TRUE(fs::exists(InstallInto(prefix_) / "tallystrip"));
    ASSERT_NO_FATAL_FAILURE(SetUserFolders());
    MapKeyFor(XK_eacute);
    StartWindowManager();
  }

  void TearDown() override {
    if (HasFailure() && display_)
      Screenshot("failed");
    DesktopSession::TearDown();
    fs::remove_all(day_);
  }

  void SetUserFolders() {
    const fs::path client = day_ / "client", runtime = day_ / "runtime";
    // A desktop user's folders exist; GTK's dialog writes its recent files there.
    for (const fs::path& folder : {home_ / ".config", home_ / ".local/share",
                                   home_ / ".local/state", home_ / ".cache", client, runtime})
      fs::create_directories(folder);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::copy_file(MAIL_CLIENT_RECORDER, client / "xdg-email");
    record_ = day_ / "mail-record";
    SetVariable("HOME", home_.string());
    SetVariable("XDG_CONFIG_HOME", (home_ / ".config").string());
    SetVariable("XDG_DATA_HOME", (home_ / ".local/share").string());
    SetVariable("XDG_STATE_HOME", (home_ / ".local/state").string());
    SetVariable("XDG_CACHE_HOME", (home_ / ".cache").string());
    SetVariable("XDG_CONFIG_DIRS", (day_ / "etc/xdg").string());
    SetVariable("XDG_DATA_DIRS", (prefix_ / "share").string() + ":/usr/share");
    // The run's sound server keeps its socket where XDG_RUNTIME_DIR said.
    if (const char* sound = std::getenv("XDG_RUNTIME_DIR"))
      SetVariable("PIPEWIRE_RUNTIME_DIR", std::string(sound));
    SetVariable("XDG_RUNTIME_DIR", runtime.string());
    SetVariable("PATH", client.string() + ":" + (prefix_ / "bin").string() + ":/usr/bin:/bin");
    SetVariable("LANG", std::nullopt);
    SetVariable("LC_ALL", "C.UTF-8");
    // The device's pixels, one to one: no desktop scale is asked for.
    for (const char* scale : {"GDK_SCALE", "GDK_DPI_SCALE"})
      SetVariable(scale, std::nullopt);
    // Leaks inside libraries built without frame pointers (GTK, where the
    // save dialog is GTK's) are only told apart with full stacks.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
      SetVariable("ASAN_OPTIONS", std::string(sanitizer) + ":fast_unwind_on_malloc=0");
    SetVariable("MAIL_RECORD", record_.string());
    SetVariable("MAIL_RECORD_EXIT", "0");
  }

  // What `look` comes to see and then sees unchanged for `quiet` seconds on
  // end, or nothing when that does not happen within `seconds`. Nothing seen
  // (an empty optional) starts the wait for stillness again.
  template <class Look>
  static auto SeenStill(Look look, double quiet, double seconds) -> decltype(look()) {
    using Clock = std::chrono::steady_clock;
    decltype(look()) last;
    Clock::time_point since;
    const bool still = Eventually(
        [&] {
          auto seen = look();
          if (!seen || seen != last) {
            last = std::move(seen);
            since = Clock::now();
            return false;
          }
          return Clock::now() - since >= std::chrono::duration<double>(quiet);
        },
        seconds);
    return still ? last : std::nullopt;
  }

  // Taken once the program has handled the keys sent (it plays a sound for
  // each, so it may still be catching up with them) and the screen has held
  // still for a moment, or after 15 s.
  void Screenshot(const std::string& name) {
    const Screen* screen = DefaultScreenOfDisplay(display_);
    CopyCaughtUp();
    SeenStill(
        [&] {
          return std::optional(ReadScreen(display_, 0, 0, screen->width, screen->height).rgba);
        },
        0.2, 15);
    SaveScreenshot(display_, screenshots_ / (name + ".png"));
  }

  // The program the desktop entry's Exec line names, found on PATH as a
  // launcher finds it.
  fs::path ProgramOfDesktopEntry() {
    std::ifstream entry(prefix_ / "share/applications/io.github.tallystrip.Tallystrip.desktop");
    std::string line, command;
    while (std::getline(entry, line))
      if (line.rfind("Exec=", 0) == 0)
        command = line.substr(5);
    EXPECT_EQ(command, "tallystrip") << "no arguments, no field codes";
    std::istringstream path(std::getenv("PATH"));
    for (std::string folder; std::getline(path, folder, ':');)
      if (access((fs::path(folder) / command).c_str(), X_OK) == 0)
        return fs::path(folder) / command;
    return {};
  }

  void ClickPicture(int left) {
    ClickAt(main_, left + kPictureSize / 2, kPictureTop + kPictureSize / 2);
  }

  static void Type(const std::string& text) { Xdotool("type --delay 40 " + Quoted(text)); }
  static void Keys(const std::string& keys) { Xdotool("key --delay 40 " + keys); }

  // A menu command by keyboard: F10 opens the menu, the access key picks.
  void MenuCommand(const std::string& accessKey) {
    const int popups = PopupsShown();
    Keys("F10");
    ASSERT_TRUE(Eventually([&] { return PopupsShown() > popups; })) << "F10 opened no menu";
    Keys(accessKey);
  }

  // The shown window that the receipt window owns and that bears `title`.
  Window DialogOfReceipt(const std::string& title) {
    Window found = 0;
    Eventually([&] {
      for (Window window : WindowsTitled(title))
        if (LongsProperty(window, "WM_TRANSIENT_FOR") == std::vector<long>{long(main_)} &&
            Viewable(window))
          found = window;
      return found != 0;
    });
    return found;
  }

  // Whether the receipt, copied whole, comes to read `expected` (the
  // clipboard carries line ends as LF); `seen` keeps what it read last.
  bool ReceiptReads(const std::string& expected, std::string& seen) {
    ClickAt(main_, kReceiptX, kReceiptY);
    return Eventually([&] {
      Keys("ctrl+a ctrl+c");
      const std::optional<std::string> text = ClipboardText();
      seen = text ? WithoutCarriageReturns(*text) : "(no clipboard)";
      return seen == expected;
    });
  }

  // The picture at a device position of the receipt window equals a face bitmap.
  bool FaceShownAt(int left, const std::string& face) {
    std::ifstream in(fs::path(TALLYSTRIP_SOURCE_DIR) / "src/receipt/faces" / (face + ".bmp"),
                     std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    const TPixels expected = DecodeBmp(bytes);
    const Rect client = ClientRect(main_);
    const ScreenPixels shown =
        ReadScreen(display_, client.x + left, client.y + kPictureTop, kPictureSize, kPictureSize);
    if (shown.rgba.size() != expected.Rgba.size())
      return false;
    for (size_t i = 0; i < shown.rgba.size(); i += 4)
      if (!std::equal(&shown.rgba[i], &shown.rgba[i + 3], &expected.Rgba[i]))
        return false;
    return true;
  }

  // Saves through the save picture and the desktop's save dialog under a
  // name typed there; the notice that confirms it is closed with Enter.
  void SaveAs(const std::string& name, const std::string& screenshot) {
    ClickPicture(kSavePicture);
    Window chooser = 0;
    ASSERT_TRUE(Eventually([&] {
      chooser = ActiveWindow();
      return chooser != 0 && chooser != main_ && Viewable(chooser);
    })) << "no save dialog came forward";
    Type(name);
    Keys("Return");
    const Window notice = DialogOfReceipt("");
    ASSERT_NE(notice, 0u) << "no notice after saving" << Output(program_);
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == notice; }));
    Keys("ctrl+c");
    std::optional<std::string> text;
    EXPECT_TRUE(Eventually([&] {
      text = ClipboardText();
      return text == "Saved " + (home_ / name).string();
    })) << (text ? *text : "(no clipboard)");
    Screenshot(screenshot);
    Keys("Return");
    ASSERT_TRUE(Eventually([&] { return !Viewable(notice); }));
  }

  // A strip of the picker's lists, in its client area.
  ScreenPixels PickerStrip(Window picker, int top, int width, int height) {
    const Rect client = ClientRect(picker);
    return ReadScreen(display_, client.x + kListX, client.y + top, width, height);
  }
  ScreenPixels FirstFileRow(Window picker) {
    return PickerStrip(picker, kFileListY + 2, kNameWidth, kRowHeight);
  }

  // Loads through the menu and the program's picker, which opens on HOME (no
  // Documents folder is set) with its files listed: a double tap on the first.
  void LoadFirstFileOfHome(const std::string& screenshot) {
    ASSERT_NO_FATAL_FAILURE(MenuCommand("l"));
    const Window picker = DialogOfReceipt(kLoadCaption);
    ASSERT_NE(picker, 0u) << Output(program_);
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == picker; }));
    // Once drawn and still, the first file's row shows a name.
    const auto listed = SeenStill(
        [&]() -> std::optional<ScreenPixels> {
          ScreenPixels row = FirstFileRow(picker);
          if (Blank(row))
            return std::nullopt;
          return row;
        },
        0.3, 30);
    ASSERT_TRUE(listed.has_value()) << "no file listed in HOME";
    Screenshot(screenshot);
    Xdotool("mousemove --sync --window " + std::to_string(picker) + " " +
            std::to_string(kListX + 30) + " " + std::to_string(kFileListY + 2 + kRowHeight / 2) +
            " click --repeat 2 --delay 100 1");
    ASSERT_TRUE(Eventually([&] { return !Viewable(picker); })) << "the picker stayed open";
  }

  fs::path screenshots_, day_, prefix_, home_, record_;
  Started program_{};
  Window main_ = 0;
};

TEST_F(ScriptedDay, FromTheDesktopEntryToTheCloseButton) {
  // 1. Started from the desktop entry: the receipt window, laid out as on the device.
  const fs::path program = ProgramOfDesktopEntry();
  ASSERT_EQ(program, prefix_ / "bin/tallystrip");
  program_ = Start(program.string());
  main_ = ShownWindow(kWindowTitle, 30);
  ASSERT_NE(main_, 0u) << Output(program_);
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
  EXPECT_EQ(WindowClass(main_), "tallystrip.Tallystrip");
  EXPECT_EQ(ClientRect(main_).width, 238) << "the tape's width";
  for (const auto& [left, face] : {std::pair{kCalculatorPicture, "calc"},
                                   {kSavePicture, "save"},
                                   {kEmailPicture, "email"},
                                   {kClosePicture, "close"}})
    EXPECT_TRUE(Eventually([&] { return FaceShownAt(left, face); })) << face << " at " << left;
  Screenshot("1-started");

  // 2. A sum in the calculator, Enter standing for "=", saved to day.txt.
  ClickPicture(kCalculatorPicture);
  Window calculator = DialogOfReceipt("Calculator");
  ASSERT_NE(calculator, 0u) << Output(program_);
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
  EXPECT_EQ(ClientRect(calculator).width, 242);
  EXPECT_EQ(ClientRect(calculator).height, 159);
  Type("12+3");
  Keys("Return");
  Type("*2=");
  Screenshot("2-calculated");
  ClickAt(calculator, kOkX, kButtonY);
  ASSERT_TRUE(Eventually([&] { return !Viewable(calculator); }));
  ASSERT_NO_FATAL_FAILURE(SaveAs("day.txt", "2-saved"));
  EXPECT_EQ(FileBytes(home_ / "day.txt"), kDayFile);

  // 3. A second start gives way to the first, which comes to the front.
  Window cover = 0;
  ASSERT_NO_FATAL_FAILURE(PutCoverInFront(cover));
  const Started second = Start(ProgramOfDesktopEntry().string());
  EXPECT_EQ(ExitStatus(second, 30), 0) << Output(second);
  EXPECT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
  EXPECT_EQ(WindowsTitled(kWindowTitle), std::vector<Window>{main_});
  Screenshot("3-second-start");
  XDestroyWindow(display_, cover);
  XSync(display_, False);

  // 4. The receipt reset from the menu by its access keys, then day.txt
  // loaded through the picker, taken back and loaded again by keys.
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
  ASSERT_NO_FATAL_FAILURE(MenuCommand("r"));
  std::string seen;
  // What is typed after the reset is all the receipt holds.
  ClickAt(main_, kReceiptX, kReceiptY);
  Keys("ctrl+End");
  Type("after reset");
  EXPECT_TRUE(ReceiptReads("after reset", seen)) << seen;
  Screenshot("4-reset");
  ASSERT_NO_FATAL_FAILURE(LoadFirstFileOfHome("4-picker"));
  EXPECT_TRUE(ReceiptReads(WithoutCarriageReturns(kDayFile), seen)) << seen;
  Screenshot("4-loaded");
  // Ctrl+Z takes the load back, Ctrl+Y loads it again.
  Keys("ctrl+z");
  EXPECT_TRUE(ReceiptReads("after reset", seen)) << seen;
  Keys("ctrl+y");
  EXPECT_TRUE(ReceiptReads(WithoutCarriageReturns(kDayFile), seen)) << seen;

  // 5. A line of the user's own, then the receipt mailed from the menu.
  ClickAt(main_, kReceiptX, kReceiptY);
  Keys("ctrl+End");
  Type(kTypedLine);
  Keys("Return");
  const std::string mailed = kDayFile + kTypedLine + "\r\n";
  ASSERT_TRUE(ReceiptReads(WithoutCarriageReturns(mailed), seen)) << seen;
  const std::string dayBefore = Today();
  ASSERT_NO_FATAL_FAILURE(MenuCommand("e"));
  std::vector<std::vector<std::string>> starts;
  ASSERT_TRUE(Eventually(
      [&] {
        starts = RecordedStarts(record_);
        return !starts.empty();
      },
      30))
      << Output(program_);
  const std::string dayAfter = Today();
  Screenshot("5-mailed");
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(starts[0].size(), 1u);
  EXPECT_EQ(starts[0][0].rfind("mailto:", 0), 0u) << starts[0][0];
  std::map<std::string, std::string> fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["body"], mailed);
  EXPECT_TRUE(fields["subject"] == "Calculator receipt roll - " + dayBefore ||
              fields["subject"] == "Calculator receipt roll - " + dayAfter)
      << fields["subject"];

  // 6. A division by zero, a key pressed on the error and the clear: the
  // entry keeps the code-0 bytes through a save and a load.
  ClickPicture(kCalculatorPicture);
  calculator = DialogOfReceipt("Calculator");
  ASSERT_NE(calculator, 0u) << Output(program_);
  ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
  Type("/0=");
  Type("7");
  Type("C");
  Screenshot("6-error-cleared");
  ClickAt(calculator, kCancelX, kButtonY);
  ASSERT_TRUE(Eventually([&] { return !Viewable(calculator); }));
  // The calculator reopens on the 30 it was left with, then 30 / 0, 7 (a
  // code 0 on the error) and C.
  const std::string withError = mailed + "=\r\n30\r\n/0" + std::string(1, '\0') + "C=\r\n0\r\n";
  // On screen, and so on the clipboard, the code 0 is its control picture.
  std::string shown = WithoutCarriageReturns(withError);
  shown.replace(shown.find('\0'), 1, "\xE2\x90\x80");
  EXPECT_TRUE(ReceiptReads(shown, seen)) << seen;
  ASSERT_NO_FATAL_FAILURE(SaveAs("check.txt", "6-saved"));
  EXPECT_EQ(FileBytes(home_ / "check.txt"), withError);
  ASSERT_NO_FATAL_FAILURE(MenuCommand("r"));
  ASSERT_NO_FATAL_FAILURE(LoadFirstFileOfHome("6-picker"));
  ASSERT_NO_FATAL_FAILURE(SaveAs("again.txt", "6-saved-again"));
  EXPECT_EQ(FileBytes(home_ / "again.txt"), withError);

  // 7. The close picture ends the program.
  ClickPicture(kClosePicture);
  EXPECT_EQ(ExitStatus(program_, 30), 0) << Output(program_);
  EXPECT_TRUE(Eventually([&] { return WindowsTitled(kWindowTitle).empty(); }));
  Screenshot("7-closed");
}

} // namespace
