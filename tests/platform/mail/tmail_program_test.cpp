// tmail.exe as the receipt window starts it: one command-line string in, the
// message out to the mail client through xdg-email, or to a draft file.
#include "platform/mail/format/mailto_uri.h"

#include "mail_record.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

const std::string kBody = "12+3=\r\n15\r\n\"quoted\" \\c back\\slash\\\r\nlone\rCR\nLF\t\xC3\xA9";
const std::string kSubject = "Calculator receipt roll - 14/12/2026";

// The command line as the receipt window writes it.
std::string CommandLine(const std::string& body) {
  std::string quoted;
  for (char c : body)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return "-TO \"\"-SUBJECT \"" + kSubject + "\"-BODY \"" + quoted + "\"";
}

class TmailProgram : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tallystrip-tmail-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    home_ = folder_ / "home";
    clientFolder_ = folder_ / "client";
    fs::create_directories(home_);
    fs::create_directories(clientFolder_);
    record_ = folder_ / "record";
    environment_ = CurrentEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "MAILER", "XDG_CONFIG_HOME",
                                       "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER"});
    environment_["HOME"] = home_;
    environment_["MAIL_RECORD"] = record_;
    // Only the stand-in client: the real xdg-email would find no client here.
    environment_["PATH"] = clientFolder_.string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The recorder answers as xdg-email, first on PATH, with this exit status.
  void MailClientExits(int status) {
    fs::copy_file(MAIL_CLIENT_RECORDER, clientFolder_ / "xdg-email");
    environment_["MAIL_RECORD_EXIT"] = std::to_string(status);
  }

  void DocumentsFolder(const std::string& line) {
    fs::create_directories(home_ / ".config");
    std::ofstream(home_ / ".config/user-dirs.dirs") << "# written by the test\n" << line << "\n";
  }

  ProgramRun Run(const std::vector<std::string>& arguments) {
    return RunProgram(TMAIL_PROGRAM, arguments, environment_, folder_ / "output");
  }

  std::vector<std::vector<std::string>> Starts() { return RecordedStarts(record_); }

  fs::path folder_, home_, clientFolder_, record_;
  Environment environment_;
};

TEST_F(TmailProgram, HandsTheMessageToXdgEmailAsOneMailtoUri) {
  MailClientExits(0);
  const ProgramRun run = Run({CommandLine(kBody)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(starts[0].size(), 1u);
  EXPECT_EQ(starts[0][0].rfind("mailto:?subject=", 0), 0u) << starts[0][0];
  auto fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["to"], "");
  EXPECT_EQ(fields["subject"], kSubject);
  EXPECT_EQ(fields["body"], kBody);
  EXPECT_TRUE(Drafts(home_).empty());
}

TEST_F(TmailProgram, DebiansXdgEmailPassesTheUriToTheMailerUntouched) {
  ASSERT_TRUE(fs::exists("/usr/bin/xdg-email")) << "xdg-utils is a run-time dependency";
  environment_["MAILER"] = MAIL_CLIENT_RECORDER;
  environment_["PATH"] = "/usr/bin:/bin";
  const ProgramRun run = Run({CommandLine(kBody)});
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u) << run.output;
  ASSERT_EQ(starts[0].size(), 1u);
  auto fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["subject"], kSubject);
  EXPECT_EQ(fields["body"], kBody);
}

struct DraftCase {
  const char* name;
  int clientStatus; // -1: no xdg-email on PATH
  const char* userDirs;
  const char* expectedFolder; // under home
};

TEST_F(TmailProgram, KeepsADraftWhereTheUserKeepsDocumentsWhenNoClientTakesIt) {
  const DraftCase cases[] = {
      {"client fails", 4, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", "Papers"},
      {"no xdg-email", -1, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", "Papers"},
      {"documents folder missing", 4, "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"", ""},
      {"no user-dirs file", -1, nullptr, ""},
  };
  for (const DraftCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.clientStatus >= 0)
      MailClientExits(c.clientStatus);
    if (c.userDirs)
      DocumentsFolder(c.userDirs);
    fs::create_directories(home_ / "Papers");
    const ProgramRun run = Run({CommandLine(kBody)});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> drafts = Drafts(home_ / c.expectedFolder);
    ASSERT_EQ(drafts.size(), 1u) << run.output;
    EXPECT_EQ(run.output.substr(run.output.rfind("tmail.exe: ")),
              "tmail.exe: The message was kept as a draft: " + drafts[0].string() + "\n");
    Draft draft = ReadDraft(drafts[0]);
    EXPECT_EQ(draft.headers["Subject"], kSubject);
    EXPECT_EQ(draft.body, kBody);
    EXPECT_EQ(draft.headers.count("To"), 0u);
    EXPECT_EQ(Starts().size(), c.clientStatus > 0 ? 1u : 0u);
  }
}

// A body whose mailto: URI is exactly `bytes` long: "+" takes three bytes
// there ("%2B"), "x" one.
std::string BodyForUriOf(size_t bytes) {
  const size_t room = bytes - (MailtoUri({"", kSubject, "x"}).size() - 1);
  return std::string(room % 3, 'x') + std::string(room / 3, '+');
}

TEST_F(TmailProgram, UriUpToTheLongestArgumentGoesToTheClientALongerOneToADraft) {
  MailClientExits(0);
  const std::string fits = BodyForUriOf(131071);
  ASSERT_EQ(MailtoUri({"", kSubject, fits}).size(), 131071u);
  ProgramRun run = Run({CommandLine(fits)});
  EXPECT_EQ(run.status, 0) << run.output;
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(MailtoFields(starts[0][0])["body"], fits);
  EXPECT_TRUE(Drafts(home_).empty());

  const std::string tooLong = BodyForUriOf(131072);
  run = Run({CommandLine(tooLong)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Starts().size(), 1u) << "no second start";
  const std::vector<fs::path> drafts = Drafts(home_);
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(ReadDraft(drafts[0]).body, tooLong);
}

TEST_F(TmailProgram, IllFormedUtf8ReachesTheClientAsReplacementCharacters) {
  MailClientExits(0);
  const ProgramRun run = Run({"-BODY \"a\xFF"
                              "b\xC3\" -SUBJECT \xE9t\xE9"});
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  auto fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["body"], "a\uFFFD"
                            "b\uFFFD");
  EXPECT_EQ(fields["subject"], "\uFFFDt\uFFFD");
}

TEST_F(TmailProgram, ArgumentsTypedInAShellAreJoinedIntoOneCommandLine) {
  MailClientExits(0);
  const ProgramRun run = Run({"-to", "bob@example.org", "-Subject", "\"two", "words\""});
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0][0], "mailto:bob%40example.org?subject=two%20words");
}

TEST_F(TmailProgram, RefusesACommandLineItCannotReadAndStartsNothing) {
  MailClientExits(0);
  const ProgramRun run = Run({"-TO \"\"-CC \"x\""});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "tmail.exe: cannot read the command line: unknown switch -CC (expected "
                        "-TO, -SUBJECT or -BODY)\n");
  EXPECT_TRUE(Starts().empty());
  EXPECT_TRUE(Drafts(home_).empty());
}

TEST_F(TmailProgram, SaysWhyWhenNoDraftCanBeWritten) {
  environment_["HOME"] = (folder_ / "no-such-home").string();
  const ProgramRun run = Run({CommandLine(kBody)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("tmail.exe: the message could not be handed to a mail client, nor "
                            "kept as a draft: cannot create " +
                            (folder_ / "no-such-home/receipt-").string()),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
}

TEST_F(TmailProgram, LeavesNoHalfWrittenDraft) {
  // A file size limit of 1 KiB fails the write part way; the ignored signal
  // turns the kernel's SIGXFSZ into a failing write.
  const std::string script = "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$1\"";
  const ProgramRun run =
      RunProgram("/bin/sh", {"-c", script, TMAIL_PROGRAM, CommandLine(std::string(5000, 'x'))},
                 environment_, folder_ / "output");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write " + (home_ / "receipt-").string()), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  EXPECT_TRUE(Drafts(home_).empty());
}

// With a display, what it says also shows in a window that waits to be closed.
class TmailWindow : public TmailProgram {
protected:
  void SetUp() override {
    TmailProgram::SetUp();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "the tests run under a virtual X display";
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    environment_["DISPLAY"] = DisplayString(display_);
  }
  void TearDown() override {
    if (display_)
      XCloseDisplay(display_);
    TmailProgram::TearDown();
  }

  Window FindTitled(Window parent, const std::string& title) {
    Window root, grandparent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display_, parent, &root, &grandparent, &children, &count))
      return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display_, children[i], &name) && name && name == title &&
          XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      if (name)
        XFree(name);
      if (!found)
        found = FindTitled(children[i], title);
    }
    if (children)
      XFree(children);
    return found;
  }

  Window AwaitWindow(const std::string& title) {
    for (int i = 0; i < 500; ++i) {
      if (const Window window = FindTitled(DefaultRootWindow(display_), title))
        return window;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  void Close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  // Runs tmail.exe; once its window shows, checks that it is still waiting,
  // runs whileShown, and closes the window as a user would.
  ProgramRun RunShowingWindow(const std::string& commandLine,
                              const std::function<void()>& whileShown) {
    const fs::path output = folder_ / "output";
    const pid_t pid = StartProgram(TMAIL_PROGRAM, {commandLine}, environment_, output);
    const Window window = pid > 0 ? AwaitWindow("tmail.exe") : 0;
    EXPECT_NE(window, 0u) << "a window says it too";
    if (window) {
      EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "it waits for the window to be closed";
      whileShown();
      Close(window);
    } else if (pid > 0) {
      kill(pid, SIGTERM);
    }
    return FinishProgram(pid, output);
  }

  Display* display_ = nullptr;
};

TEST_F(TmailWindow, ShowsWhereTheDraftIsUntilTheUserClosesIt) {
  std::vector<fs::path> drafts;
  const ProgramRun run = RunShowingWindow(CommandLine(kBody), [&] { drafts = Drafts(home_); });
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_NE(run.output.find("tmail.exe: The message was kept as a draft: " + drafts[0].string()),
            std::string::npos)
      << run.output;
}

TEST_F(TmailWindow, ShowsWhyItRefusedACommandLine) {
  const ProgramRun run = RunShowingWindow("-BODY", [] {});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("-BODY has no value"), std::string::npos) << run.output;
}

} // namespace
