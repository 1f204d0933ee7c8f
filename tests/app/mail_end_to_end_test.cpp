// Mailing the receipt from the installed program: the receipt typed into the
// calculator and the memo reaches the desktop's mail client (a recorder first
// on PATH, as xdg-email) byte for byte, or a draft file when no client takes
// it; a missing mail program is reported once.
#include "desktop_session.h"
#include "mail_record.h"
#include "run_command.h"

#include <ctime>

namespace {

namespace fs = std::filesystem;

// Device pixels: the menu title in the 26-pixel menu bar, the calculator and
// e-mail pictures in the button row below the tape, the calculator's OK.
constexpr int kMenuTitleX = 20, kMenuTitleY = 13;
constexpr int kCalculatorPictureX = 25, kPictureY = 26 + 186 + 25;
constexpr int kEmailPictureX = 108 + 25;
constexpr int kOkX = 65, kOkY = 45;
constexpr int kReceiptX = 100, kReceiptY = 80;

// What the user types after the sum: the characters a command line, a shell
// or echo could take for something else.
const std::string kTyped = "\"q\" \\c back\\slash\\ caf\xC3\xA9";
const std::string kReceipt = "12+3=\r\n15\r\n" + kTyped + "\r\n";

class MailEndToEnd : public DesktopSession {
protected:
  void SetUp() override {
    DesktopSession::SetUp();
    programFolder_ = InstallInto(folder_ / "prefix");
    for (const char* file : {"tallystrip", "libPocketops.so", "tmail.exe", "res"})
      ASSERT_TRUE(fs::exists(programFolder_ / file)) << file << " beside the program";
    home_ = folder_ / "home";
    clientFolder_ = folder_ / "client";
    record_ = folder_ / "record";
    fs::create_directories(home_);
    fs::create_directories(clientFolder_);
    fs::copy_file(MAIL_CLIENT_RECORDER, clientFolder_ / "xdg-email");
    SetVariable("HOME", home_.string());
    SetVariable("XDG_DATA_HOME", (home_ / "data").string());
    SetVariable("PATH", clientFolder_.string() + ":/usr/bin:/bin");
    SetVariable("LC_ALL", "C.UTF-8");
    SetVariable("MAIL_RECORD", record_.string());
    SetVariable("MAIL_RECORD_EXIT", "0");
    MapKeyFor(XK_eacute);
    StartWindowManager();
  }

  // A script that starts the installed program through `launcher`, a
  // command such as "env PATH=/x" or "unshare --net".
  fs::path Wrapper(const std::string& launcher) {
    const fs::path script = folder_ / "wrapper";
    std::ofstream(script) << "#!/bin/sh\nexec " << launcher << " "
                          << Quoted((programFolder_ / "tallystrip").string()) << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  // Starts the installed program (or a wrapper of it) and types the receipt:
  // a sum in the calculator, then text into the memo.
  void StartAndTypeReceipt(const std::string& wrapper = "") {
    program_ = Start(wrapper.empty() ? (programFolder_ / "tallystrip").string() : wrapper);
    window_ = ShownWindow();
    ASSERT_NE(window_, 0u) << Output(program_);
    ASSERT_TRUE(Eventually([&] { return WmState(window_) == NormalState; }));
    ClickAt(window_, kCalculatorPictureX, kPictureY);
    const Window calculator = ShownWindow("Calculator");
    ASSERT_NE(calculator, 0u) << Output(program_);
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == calculator; }));
    Xdotool("type --delay 30 '12+3='");
    ClickAt(calculator, kOkX, kOkY);
    ASSERT_TRUE(Eventually([&] { return WindowsTitled("Calculator").empty(); }));
    ClickAt(window_, kReceiptX, kReceiptY);
    Xdotool("key ctrl+End");
    Xdotool("type --delay 30 " + Quoted(kTyped));
    Xdotool("key Return");
  }

  void SendFromMenu() {
    const int popups = PopupsShown();
    ClickAt(window_, kMenuTitleX, kMenuTitleY);
    ASSERT_TRUE(Eventually([&] { return PopupsShown() > popups; }));
    Xdotool("key e"); // "S&end email": its access key picks it in the open menu
  }

  // Closes a message window with Escape, as a user would, once it has the focus.
  void Dismiss(Window shown, const std::string& title) {
    ASSERT_TRUE(Eventually([&] { return ActiveWindow() == shown; }));
    Xdotool("key Escape");
    EXPECT_TRUE(Eventually([&] { return WindowsTitled(title).empty(); }));
  }

  // The draft is in tallystrip's mail folder, its path said on stderr and shown.
  void ExpectDraftShown() {
    const Window shown = ShownWindow("Sending..");
    EXPECT_NE(shown, 0u) << Output(program_);
    const std::vector<fs::path> drafts = Drafts(home_ / "data/tallystrip/mail");
    ASSERT_EQ(drafts.size(), 1u) << Output(program_);
    EXPECT_EQ(ReadDraft(drafts[0]).body, kReceipt);
    EXPECT_NE(Output(program_).find(
                  "tmail.exe: The message was kept as a draft: " + drafts[0].string() + "\n"),
              std::string::npos)
        << Output(program_);
    if (shown)
      Dismiss(shown, "Sending..");
  }

  void SendFromPicture() { ClickAt(window_, kEmailPictureX, kPictureY); }

  std::vector<std::vector<std::string>> AwaitStarts(size_t count) {
    std::vector<std::vector<std::string>> starts;
    Eventually([&] {
      starts = RecordedStarts(record_);
      return starts.size() >= count;
    });
    return starts;
  }

  // Process ids of the program's children, zombies included.
  std::vector<long> ChildrenOf(pid_t parent) {
    std::vector<long> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string text;
      if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
        continue;
      char state;
      long ppid;
      if (std::sscanf(text.c_str() + text.rfind(')') + 1, " %c %ld", &state, &ppid) == 2 &&
          ppid == parent)
        children.push_back(std::stol(entry.path().filename().string()));
    }
    return children;
  }

  fs::path programFolder_, home_, clientFolder_, record_;
  Started program_{};
  Window window_ = 0;
};

TEST_F(MailEndToEnd, MenuAndPictureHandTheReceiptToTheMailClientByteForByte) {
  const std::string before = Today();
  ASSERT_NO_FATAL_FAILURE(StartAndTypeReceipt());
  SendFromMenu();
  ASSERT_EQ(AwaitStarts(1).size(), 1u) << Output(program_);
  SendFromPicture();
  const std::vector<std::vector<std::string>> starts = AwaitStarts(2);
  const std::string after = Today();
  ASSERT_EQ(starts.size(), 2u) << Output(program_);
  for (const std::vector<std::string>& arguments : starts) {
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].rfind("mailto:?subject=", 0), 0u) << arguments[0];
    auto fields = MailtoFields(arguments[0]);
    EXPECT_EQ(fields["to"], "");
    EXPECT_TRUE(fields["subject"] == "Calculator receipt roll - " + before ||
                fields["subject"] == "Calculator receipt roll - " + after)
        << fields["subject"];
    EXPECT_EQ(fields["body"], kReceipt);
  }
  EXPECT_TRUE(WindowsTitled("Sending..").empty());
  EXPECT_TRUE(ChildrenOf(program_.pid).empty()) << "no child left behind, zombie or not";
  EXPECT_TRUE(Running(program_));
  EXPECT_EQ(Output(program_), "") << "neither tallystrip nor tmail.exe says a word";
}

TEST_F(MailEndToEnd, DraftIsKeptAndShownWhenTheMailClientFails) {
  SetVariable("MAIL_RECORD_EXIT", "4");
  ASSERT_NO_FATAL_FAILURE(StartAndTypeReceipt());
  SendFromMenu();
  ExpectDraftShown();
  EXPECT_EQ(RecordedStarts(record_).size(), 1u);
}

TEST_F(MailEndToEnd, DraftIsKeptAndShownWithoutXdgEmail) {
  // Debian's own xdg-email must not be found either.
  ASSERT_NO_FATAL_FAILURE(StartAndTypeReceipt(Wrapper("env PATH=/nowhere")));
  SendFromPicture();
  ExpectDraftShown();
  EXPECT_TRUE(RecordedStarts(record_).empty());
}

TEST_F(MailEndToEnd, MissingMailProgramIsReportedOnceAndNothingStarts) {
  fs::remove(programFolder_ / "tmail.exe");
  ASSERT_NO_FATAL_FAILURE(StartAndTypeReceipt());
  SendFromMenu();
  const Window notice = ShownWindow("Sending..");
  ASSERT_NE(notice, 0u) << Output(program_);
  EXPECT_EQ(WindowsTitled("Sending..").size(), 1u);
  Dismiss(notice, "Sending..");
  EXPECT_TRUE(WindowsTitled("Sending..").empty()) << "shown once";
  EXPECT_TRUE(RecordedStarts(record_).empty());
  EXPECT_TRUE(Drafts(home_).empty());
  EXPECT_TRUE(Running(program_));
}

TEST_F(MailEndToEnd, MailProgramStartsWithNoNetworkAtAll) {
  // A network namespace of its own has no default route; CI may not allow one.
  std::string unshare;
  for (const char* command : {"unshare --net", "unshare --user --map-root-user --net"})
    if (RunCommand(std::string(command) + " true").status == 0) {
      unshare = command;
      break;
    }
  if (unshare.empty())
    GTEST_SKIP() << "neither unshare --net nor an unprivileged user namespace is allowed here";
  ASSERT_NO_FATAL_FAILURE(StartAndTypeReceipt(Wrapper(unshare)));
  SendFromPicture();
  const std::vector<std::vector<std::string>> starts = AwaitStarts(1);
  ASSERT_EQ(starts.size(), 1u) << Output(program_);
  EXPECT_EQ(MailtoFields(starts[0].at(0))["body"], kReceipt);
  EXPECT_TRUE(WindowsTitled("Sending..").empty());
}

} // namespace
