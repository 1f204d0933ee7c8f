// The receipt journal on the built program: which ends keep the receipt for
// the next start and which remove it, kills at random moments of a
// calculation, and a journal that cannot be kept.
#include "receipt/journal/journal_format.h"
#include "receipt_session.h"

#include <random>
#include <set>

namespace {

// Device pixels inside the receipt window, as in the end tests.
constexpr int kMenuTitleX = 20, kMenuTitleY = 13;
constexpr int kClosePictureX = 188 + 25, kClosePictureY = 26 + 186 + 25;

enum class End { Kill, Terminate, HangUp, WindowDestroyed, ExitCommand, ClosePicture, WindowClose };

struct EndCase {
  const char* name;
  End end;
  bool keeps;
};

const EndCase kEnds[] = {
    {"SIGKILL", End::Kill, true},
    {"SIGTERM", End::Terminate, true},
    {"SIGHUP", End::HangUp, true},
    {"window destroyed by another program", End::WindowDestroyed, true},
    {"exit command", End::ExitCommand, false},
    {"close picture", End::ClosePicture, false},
    {"window close", End::WindowClose, false},
};

class ReceiptJournalEnd : public ReceiptSession {
protected:
  std::string JournalPath() const {
    return (folder_ / "state/tallystrip/receipt.journal").string();
  }

  std::optional<ReceiptState> JournalState() {
    std::ifstream file(JournalPath(), std::ios::binary);
    if (!file)
      return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::optional<JournalReading> reading = ReadJournal(bytes);
    return reading ? std::optional<ReceiptState>(reading->state) : std::nullopt;
  }

  // Waits until the journal holds the receipt and keys, as it must within a second.
  bool JournalHolds(const std::string& text, const std::string& keys) {
    return Eventually([&] {
      const std::optional<ReceiptState> state = JournalState();
      return state && state->text == text && state->keys == keys;
    });
  }

  // The program's windows that are transient for its main window: its notices.
  std::vector<Window> Notices() {
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> pending{DefaultRootWindow(display_)};
    while (!pending.empty()) {
      const Window at = pending.back();
      pending.pop_back();
      if (!XQueryTree(display_, at, &root, &parent, &children, &count))
        continue;
      for (unsigned int i = 0; i < count; ++i) {
        Window owner = 0;
        if (XGetTransientForHint(display_, children[i], &owner) && owner == main_ &&
            Viewable(children[i]))
          found.push_back(children[i]);
        pending.push_back(children[i]);
      }
      if (children)
        XFree(children);
    }
    return found;
  }

  void EndProgram(End end) {
    switch (end) {
    case End::Kill:
      kill(program_.pid, SIGKILL);
      break;
    case End::Terminate:
      kill(program_.pid, SIGTERM);
      break;
    case End::HangUp:
      kill(program_.pid, SIGHUP);
      break;
    case End::WindowDestroyed:
      Xdotool("windowclose " + std::to_string(main_));
      break;
    case End::ExitCommand: {
      const int popups = PopupsShown();
      ClickAt(main_, kMenuTitleX, kMenuTitleY);
      ASSERT_TRUE(Eventually([&] { return PopupsShown() > popups; }));
      Xdotool("key x");
      break;
    }
    case End::ClosePicture:
      ClickAt(main_, kClosePictureX, kClosePictureY);
      break;
    case End::WindowClose: {
      XEvent close{};
      close.xclient.type = ClientMessage;
      close.xclient.window = main_;
      close.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
      close.xclient.format = 32;
      close.xclient.data.l[1] = 2;
      XSendEvent(display_, DefaultRootWindow(display_), False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &close);
      XSync(display_, False);
      break;
    }
    }
  }

  // What the memo shows, LF-ended: read through the clipboard with a marker
  // typed after it, so that an empty receipt reads too, then taken out again.
  std::string ShownReceipt() {
    ClickAt(main_, kReceiptX, kReceiptY);
    Keys("ctrl+End");
    Type("|");
    std::string shown;
    const bool read = Eventually(
        [&] {
          Keys("ctrl+a ctrl+c");
          shown = WithoutCarriageReturns(ClipboardText().value_or(""));
          return shown.ends_with("|");
        },
        5);
    Keys("ctrl+End BackSpace");
    if (!read)
      return "(not read: " + shown + ")";
    shown.pop_back();
    return shown;
  }

  // What a receipt that is not empty holds, LF-ended, copied through the
  // clipboard without a change to it. The clipboard must have no owner
  // before: the first one is then this copy.
  std::string CopiedReceipt() {
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    std::optional<std::string> copied;
    Eventually(
        [&] {
          ClickAt(main_, kReceiptX, kReceiptY);
          Keys("ctrl+a ctrl+c");
          if (Eventually([&] { return XGetSelectionOwner(display_, clipboard) != None; }, 1))
            copied = ClipboardText();
          return copied.has_value();
        },
        5);
    return copied ? WithoutCarriageReturns(*copied) : "(not read)";
  }

  // Waits for the program to end; the signals keep their meaning in the status.
  int EndStatus() {
    int status = 0;
    EXPECT_TRUE(
        Eventually([&] { return waitpid(program_.pid, &status, WNOHANG) == program_.pid; }));
    return status;
  }
};

TEST_F(ReceiptJournalEnd, ChosenEndsRemoveTheReceiptAndOthersKeepItForTheNextStart) {
  StartWindowManager();
  for (const EndCase& way : kEnds) {
    SCOPED_TRACE(way.name);
    std::filesystem::remove_all(folder_ / "state");
    program_ = Start(kProgram);
    main_ = ShownWindow();
    ASSERT_NE(main_, 0u) << Output(program_);
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
    Calculate("12+3=4*");
    ClickAt(main_, kReceiptX, kReceiptY);
    Keys("ctrl+End");
    Type("note");
    std::string seen;
    ASSERT_TRUE(ReceiptReads("12+3=\n15\nnote", seen)) << seen;
    const std::string text = "12+3=\r\n15\r\nnote";
    ASSERT_TRUE(JournalHolds(text, "4*"));

    EndProgram(way.end);
    const int status = EndStatus();
    // A request to end still ends by that signal; a chosen end exits with 0,
    // a lost window with 1.
    if (way.end == End::Terminate || way.end == End::HangUp) {
      EXPECT_TRUE(WIFSIGNALED(status) &&
                  WTERMSIG(status) == (way.end == End::Terminate ? SIGTERM : SIGHUP))
          << status;
    } else if (way.end == End::WindowDestroyed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    } else if (!way.keeps) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(std::filesystem::exists(JournalPath()), way.keeps);
    ASSERT_TRUE(Eventually([&] { return NoCopyRunning(); }));

    program_ = Start(kProgram);
    main_ = ShownWindow();
    ASSERT_NE(main_, 0u) << Output(program_);
    if (way.keeps) {
      ASSERT_TRUE(Eventually([&] { return Notices().size() == 1; }));
      Keys("Return");
      // The start kept what it restored, byte for byte.
      EXPECT_EQ(JournalState().value_or(ReceiptState{}).text, text);
      ASSERT_TRUE(Eventually([&] { return Notices().empty() && ActiveWindow() == main_; }));
      EXPECT_EQ(ShownReceipt(), "12+3=\n15\nnote");
      // The next entry starts with the keys that were pending.
      ClickAt(main_, kReceiptX, kReceiptY);
      Keys("ctrl+End Return");
      Calculate("2+3=");
      EXPECT_TRUE(ReceiptReads("12+3=\n15\nnote\n4*2+3=\n5\n", seen)) << seen;
    } else {
      ASSERT_TRUE(Eventually([&] { return ActiveWindow() == main_; }));
      // The receipt is read only once the program's loop runs, and a notice
      // would be up by then.
      EXPECT_EQ(ShownReceipt(), "");
      EXPECT_TRUE(Notices().empty());
    }
    kill(program_.pid, SIGKILL);
    EndStatus();
  }
}

// The lines `keytrace --tape` gives for each key string, LF-ended, one block each.
std::vector<std::string> Tapes(const std::vector<std::string>& keyStrings) {
  const std::string input = testing::TempDir() + "tallystrip-keys.txt";
  std::ofstream(input) << [&] {
    std::string lines;
    for (const std::string& keys : keyStrings)
      lines += keys + "\n";
    return lines;
  }();
  FILE* output = popen(
      (std::string(TALLYSTRIP_BIN_DIR) + "/keytrace --tape --layout simple < " + input).c_str(),
      "r");
  std::vector<std::string> tapes(1);
  char line[256];
  bool lineStart = true;
  while (output && fgets(line, sizeof line, output)) {
    if (lineStart && std::string(line) == "\n")
      tapes.emplace_back();
    else
      tapes.back() += line;
    lineStart = std::string(line).back() == '\n';
  }
  if (output)
    pclose(output);
  tapes.pop_back();
  return tapes;
}

// A reset taken back with Ctrl+Z, and made again with Ctrl+Y, reaches the
// journal as any change does: the receipt's bytes, CR LF line ends and all.
TEST_F(ReceiptJournalEnd, AResetUndoneAndRedoneByKeysIsKeptByteForByte) {
  StartReceipt();
  Calculate("12+3=");
  ClickAt(main_, kReceiptX, kReceiptY);
  Keys("ctrl+End");
  Type("note");
  const std::string text = "12+3=\r\n15\r\nnote";
  ASSERT_TRUE(JournalHolds(text, ""));
  ResetReceipt();
  ASSERT_TRUE(JournalHolds("", ""));
  Keys("ctrl+z");
  EXPECT_TRUE(JournalHolds(text, ""));
  Keys("ctrl+y");
  EXPECT_TRUE(JournalHolds("", ""));
}

// Each run types the same keys into the calculator as fast as it takes them
// and is killed at a random moment; the next start must show the receipt the
// run began with, followed by the tape of some first part of those keys, led
// by the keys the run before left pending. The receipt is never cleared, so a
// run costs no wait for the journal, and it is never empty, so it reads back
// without being changed.
TEST_F(ReceiptJournalEnd, AKillAtAnyMomentLeavesTheTapeOfSomeFirstKeys) {
  const std::string sequence = "12+3=4*5=6-7+8=9-1=";
  std::vector<std::string> prefixes;
  for (size_t length = 0; length <= sequence.size(); ++length)
    prefixes.push_back(sequence.substr(0, length));
  const std::vector<std::string> tapes = Tapes(prefixes);
  ASSERT_EQ(tapes.size(), prefixes.size());
  ASSERT_NE(tapes.back(), "") << "keytrace gave no tape";

  StartReceipt();
  Calculate("1+1=");
  std::string receipt; // as the last start showed it
  ASSERT_TRUE(ReceiptReads("1+1=\n2\n", receipt)) << receipt;
  ASSERT_TRUE(JournalHolds("1+1=\r\n2\r\n", ""));
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> moment(0, 600); // ms after typing starts
  std::string pending;                               // what the run before left
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_NE(OpenCalculator(), 0u);
    pid_t typist = 0;
    const char* argv[] = {"xdotool", "type", "--delay", "0", sequence.c_str(), nullptr};
    ASSERT_EQ(posix_spawnp(&typist, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    kill(program_.pid, SIGKILL);
    EndStatus();
    waitpid(typist, nullptr, 0);
    ASSERT_TRUE(Eventually([&] { return NoCopyRunning(); }));

    program_ = Start(kProgram);
    main_ = ShownWindow();
    ASSERT_NE(main_, 0u) << Output(program_);
    const std::optional<ReceiptState> restored = JournalState();
    ASSERT_TRUE(restored.has_value());
    ASSERT_TRUE(Eventually([&] { return Notices().size() == 1; }));
    Keys("Return");
    ASSERT_TRUE(Eventually([&] { return Notices().empty(); }));
    const std::string shown = CopiedReceipt();
    std::set<std::string> possible;
    for (const std::string& tape : tapes)
      possible.insert(receipt + (tape.empty() ? tape : pending + tape));
    ASSERT_TRUE(possible.contains(shown))
        << "restored: " << shown << "\nafter: " << receipt << "\nled by: " << pending;
    receipt = shown;
    pending = restored->keys;
  }
}

} // namespace
