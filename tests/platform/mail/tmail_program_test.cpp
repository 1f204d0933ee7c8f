// tmail.exe as the receipt window starts it: one command-line string in, the
// message out to the mail client through xdg-email, or to a draft file.
#include "platform/mail/format/mailto_uri.h"
#include "platform/mail/handover/mail_client.h"

#include "mail_record.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <regex>
#include <set>
#include <thread>

// After gtest: Xlib's macros would break its headers.
#include "shown_windows.h"

namespace {

namespace fs = std::filesystem;

// Holds what quoting and encoding could damage: double quotes, backslashes, a lone CR, a lone LF,
// a tab and a two-byte UTF-8 character.
const std::string kBody = "12+3=\r\n15\r\n\"quoted\" \\c back\\slash\\\r\nlone\rCR\nLF\t\xC3\xA9";
const std::string kSubject = "Calculator receipt roll - 14/12/2026";

// The command line as the receipt window writes it.
std::string CommandLine(const std::string& body) {
  // A quote in the body is doubled so that it does not end the value: a"b is written a""b. No
  // blank separates a closing quote from the next switch.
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
    // Without a display no window can hold up a run, and without the desktop variables the results
    // do not depend on the desktop the tests are started from.
    environment_ = CurrentEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "MAILER", "XDG_CONFIG_HOME",
                                       "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER",
                                       "XDG_DATA_DIRS", "XDG_RUNTIME_DIR", "KDE_FULL_SESSION"});
    environment_["HOME"] = home_;
    environment_["XDG_DATA_HOME"] = (folder_ / "data").string();
    // Only the path is set here. The folder itself is not created, so a test that finds a file in
    // it also shows that the program made the folder.
    mailFolder_ = folder_ / "data/tallystrip/mail";
    environment_["MAIL_RECORD"] = record_;
    // Only the stand-in client: the real xdg-email would find no client here.
    environment_["PATH"] = clientFolder_.string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The recorder answers as xdg-email, first on PATH, with this exit status.
  void MailClientExits(int status) {
    // The copy keeps the recorder's execute permission. copy_file throws when the target exists,
    // so this can be called once per SetUp.
    fs::copy_file(MAIL_CLIENT_RECORDER, clientFolder_ / "xdg-email");
    environment_["MAIL_RECORD_EXIT"] = std::to_string(status);
  }

  // The desktop's default mailto handler, as xdg-mime finds it: a stand-in
  // program of that name behind a desktop file, named in mimeapps.list.
  void DefaultMailHandler(const std::string& program) {
    fs::copy_file(MAIL_CLIENT_RECORDER, clientFolder_ / program);
    fs::create_directories(folder_ / "config");
    fs::create_directories(folder_ / "data/applications");
    std::ofstream(folder_ / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=" << program << ".desktop\n";
    std::ofstream(folder_ / "data/applications" / (program + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=" << program << "\nExec=" << program
        << " %u\nMimeType=x-scheme-handler/mailto;\n";
    environment_["XDG_CONFIG_HOME"] = (folder_ / "config").string();
    // Names a folder that SetUp does not create, so desktop files installed on the machine do not
    // count.
    environment_["XDG_DATA_DIRS"] = (folder_ / "no-system-data").string();
    environment_["PATH"] = clientFolder_.string() + ":/usr/bin:/bin";
  }

  ProgramRun Run(const std::vector<std::string>& arguments) {
    // Each run truncates the output file, whereas the recorder appends to its record. After two
    // runs in one test, Starts returns the starts of both.
    return RunProgram(TMAIL_PROGRAM, arguments, environment_, folder_ / "output");
  }

  std::vector<std::vector<std::string>> Starts() { return RecordedStarts(record_); }

  fs::path folder_, home_, clientFolder_, record_, mailFolder_;
  Environment environment_;
};

TEST_F(TmailProgram, HandsTheMessageToXdgEmailAsOneMailtoUri) {
  MailClientExits(0);
  const ProgramRun run = Run({CommandLine(kBody)});
  EXPECT_EQ(run.status, 0) << run.output;
  // A message that was handed over leaves nothing to say, so stdout and stderr are both empty.
  EXPECT_EQ(run.output, "");
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(starts[0].size(), 1u);
  EXPECT_EQ(starts[0][0].rfind("mailto:?subject=", 0), 0u) << starts[0][0];
  auto fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["to"], "");
  EXPECT_EQ(fields["subject"], kSubject);
  EXPECT_EQ(fields["body"], kBody);
  EXPECT_TRUE(Drafts(mailFolder_).empty());
  EXPECT_TRUE(KeptReceipts(mailFolder_).empty());
}

TEST_F(TmailProgram, AnEmptyReceiptIsHandedOverWithAnEmptyBody) {
  MailClientExits(0);
  const ProgramRun run = Run({CommandLine("")});
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(starts[0].size(), 1u);
  auto fields = MailtoFields(starts[0][0]);
  EXPECT_EQ(fields["subject"], kSubject);
  // Counted rather than looked up, because fields["body"] would insert an empty entry and hide
  // whether the key was in the URI.
  EXPECT_EQ(fields.count("body"), 0u) << starts[0][0];
  EXPECT_TRUE(KeptReceipts(mailFolder_).empty());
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
  int clientStatus;           // -1: no xdg-email on PATH
  const char* dataHome;       // XDG_DATA_HOME, under the test's folder when absolute; null: unset
  const char* expectedFolder; // under the test's folder
};

TEST_F(TmailProgram, KeepsADraftInTheMailFolderWhenNoClientTakesIt) {
  const DraftCase cases[] = {
      {"client fails", 4, "/data", "data/tallystrip/mail"},
      {"no xdg-email", -1, "/data", "data/tallystrip/mail"},
      {"data folder unset", 4, nullptr, "home/.local/share/tallystrip/mail"},
      {"data folder relative", -1, "data", "home/.local/share/tallystrip/mail"},
  };
  for (const DraftCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Run by hand so that each case starts with a new folder, environment and record. The
    // framework's own SetUp and TearDown still enclose the whole loop.
    TearDown();
    SetUp();
    if (c.clientStatus >= 0)
      MailClientExits(c.clientStatus);
    environment_.erase("XDG_DATA_HOME");
    // A leading slash means a folder below the test's own: "/data" becomes folder_ + "/data". The
    // value "data" is passed on as it is, and the case expects a relative path to be ignored in
    // favour of the home folder.
    if (c.dataHome)
      environment_["XDG_DATA_HOME"] =
          c.dataHome[0] == '/' ? folder_.string() + c.dataHome : c.dataHome;
    const ProgramRun run = Run({CommandLine(kBody)});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> drafts = Drafts(folder_ / c.expectedFolder);
    ASSERT_EQ(drafts.size(), 1u) << run.output;
    // Takes the output from its last "tmail.exe: " on, since other messages may come first, and so
    // requires the draft's path to be the final line.
    EXPECT_EQ(run.output.substr(run.output.rfind("tmail.exe: ")),
              "tmail.exe: The message was kept as a draft: " + drafts[0].string() + "\n");
    struct stat info;
    ASSERT_EQ(stat(drafts[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Draft draft = ReadDraft(drafts[0]);
    EXPECT_EQ(draft.headers["Subject"], kSubject);
    EXPECT_EQ(draft.body, kBody);
    EXPECT_EQ(draft.headers.count("To"), 0u);
    EXPECT_TRUE(Drafts(home_).empty()) << "nothing in the home folder itself";
    // A client that fails was still started once. With -1 there was none to start.
    EXPECT_EQ(Starts().size(), c.clientStatus > 0 ? 1u : 0u);
  }
}

// A body whose mailto: URI is exactly `bytes` long: "+" takes three bytes
// there ("%2B"), "x" one.
std::string BodyForUriOf(size_t bytes) {
  // The URI for the body "x", less that one byte, is the fixed part including "&body=". With 10
  // bytes of room the body is one "x" and three "+", 1 + 9 bytes. The size asked for must not be
  // below the fixed part, or the unsigned subtraction wraps.
  const size_t room = bytes - (MailtoUri({"", kSubject, "x"}).size() - 1);
  return std::string(room % 3, 'x') + std::string(room / 3, '+');
}

TEST_F(TmailProgram, UriUpToTheLimitGoesToTheClientWholeALongerOneKeepsTheReceiptInAFile) {
  MailClientExits(0);
  const std::string fits = BodyForUriOf(kMaxMailtoBytes);
  // Checks the helper itself first, so that the runs below really lie on the limit and one byte
  // past it.
  ASSERT_EQ(MailtoUri({"", kSubject, fits}).size(), kMaxMailtoBytes);
  ProgramRun run = Run({CommandLine(fits)});
  EXPECT_EQ(run.status, 0) << run.output;
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(MailtoFields(starts[0][0])["body"], fits);
  EXPECT_TRUE(KeptReceipts(mailFolder_).empty());

  const std::string tooLong = BodyForUriOf(kMaxMailtoBytes + 1);
  run = Run({CommandLine(tooLong)});
  EXPECT_EQ(run.status, 0) << run.output;
  // The record now holds both runs, hence two starts, and the second run is at index 1.
  ASSERT_EQ(Starts().size(), 2u);
  const std::vector<fs::path> kept = KeptReceipts(mailFolder_);
  ASSERT_EQ(kept.size(), 1u);
  // The URI is the last argument, whether or not an attachment option precedes it.
  EXPECT_EQ(MailtoFields(Starts()[1].back())["body"].rfind(
                "The receipt is in " + kept[0].string() + ".", 0),
            0u);
}

// About 26 KB of receipt lines, a quarter of them not ASCII.
std::string LongReceipt(const std::string& mark = "") {
  // The mark opens each line so that two receipts differ. With "a" the first lines are "a0,50 € +"
  // and "a1.50 +".
  std::string receipt;
  for (int line = 0; receipt.size() < 26000; ++line)
    receipt += mark + std::to_string(line) + (line % 4 ? ".50 +\r\n" : ",50 \xE2\x82\xAC +\r\n");
  return receipt;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The kept receipt: the whole text, private, under a name of its date and time.
void ExpectKept(const fs::path& file, const std::string& receipt) {
  EXPECT_EQ(FileText(file), receipt);
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The optional number before the extension allows for a second receipt kept within the same
  // second.
  EXPECT_TRUE(std::regex_match(file.filename().string(),
                               std::regex(R"(receipt-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.txt)")))
      << file;
}

// The message names the file, then carries the receipt's first whole lines:
// as many as the URI has room for.
void ExpectPointer(const std::string& uri, const fs::path& file, const std::string& receipt,
                   size_t room) {
  // The room is what the URI may use: the whole limit, or less when an attachment takes a share of
  // it.
  EXPECT_LE(uri.size(), room);
  auto fields = MailtoFields(uri);
  EXPECT_EQ(fields["subject"], kSubject);
  const std::string intro = "The receipt is in " + file.string() + ".\r\n\r\n";
  const std::string body = fields["body"];
  // A fatal failure leaves only this function and not the calling test, but it keeps the substr
  // below from running on a body without the introduction.
  ASSERT_EQ(body.rfind(intro, 0), 0u) << body.substr(0, 200);
  const std::string lines = body.substr(intro.size());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(receipt.rfind(lines, 0), 0u) << "the receipt's first lines";
  EXPECT_TRUE(lines.ends_with("\r\n")) << "whole lines";
  // The end of the next line, past its CR LF. If the lines carried take 20 bytes and the next CR
  // LF is at 28, this is 30 and the line has 10 bytes. The receipt must go on after the carried
  // lines, so callers pass one too long to fit whole.
  const size_t nextEnd = receipt.find("\r\n", lines.size()) + 2;
  // Strictly greater, because a line that filled the room exactly would still have fitted.
  EXPECT_GT(uri.size() + PercentEncodedSize(receipt.substr(lines.size(), nextEnd - lines.size())),
            room)
      << "the next line would not have fitted";
}

TEST_F(TmailProgram, ALongReceiptIsKeptInAFileThatTheMessageNames) {
  MailClientExits(0);
  const std::string receipt = LongReceipt();
  const ProgramRun run = Run({CommandLine(receipt)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  const std::vector<fs::path> kept = KeptReceipts(mailFolder_);
  ASSERT_EQ(kept.size(), 1u);
  ExpectKept(kept[0], receipt);
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(starts[0].size(), 1u) << "no attachment where the client is not known to take it";
  ExpectPointer(starts[0][0], kept[0], receipt, kMaxMailtoBytes);
  EXPECT_TRUE(Drafts(mailFolder_).empty());
}

struct AttachCase {
  const char* name;
  const char* handler; // the default mailto handler's program
  Environment variables;
  bool attached;
};

TEST_F(TmailProgram, AttachesTheKeptReceiptOnlyForAClientThatTakesIt) {
  const AttachCase cases[] = {
      {"claws-mail", "claws-mail", {}, true},
      {"Thunderbird", "thunderbird", {}, true},
      {"claws-mail on GNOME", "claws-mail", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, true},
      {"Evolution", "evolution", {}, false},
      {"claws-mail behind MAILER", "claws-mail", {{"MAILER", "claws-mail"}}, false},
      {"claws-mail on KDE", "claws-mail", {{"XDG_CURRENT_DESKTOP", "KDE"}}, false},
      {"claws-mail on Xfce", "claws-mail", {{"DESKTOP_SESSION", "xfce"}}, false},
  };
  const std::string receipt = LongReceipt();
  for (const AttachCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MailClientExits(0);
    DefaultMailHandler(c.handler);
    // Set last, so that a case's variables add to or override what SetUp and the two helpers put
    // in place.
    for (const auto& [name, value] : c.variables)
      environment_[name] = value;
    const ProgramRun run = Run({CommandLine(receipt)});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> kept = KeptReceipts(mailFolder_);
    ASSERT_EQ(kept.size(), 1u);
    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    if (c.attached) {
      ASSERT_EQ(starts[0].size(), 3u);
      EXPECT_EQ(starts[0][0], "--attach");
      EXPECT_EQ(starts[0][1], kept[0].string());
      // The attachment's share is taken off the limit before the receipt's first lines are
      // measured against it.
      ExpectPointer(starts[0][2], kept[0], receipt,
                    kMaxMailtoBytes - AttachmentUriBytes(kept[0].string()));
    } else {
      ASSERT_EQ(starts[0].size(), 1u);
      ExpectPointer(starts[0][0], kept[0], receipt, kMaxMailtoBytes);
    }
  }
}

TEST_F(TmailProgram, TwoLongReceiptsAtOnceAreKeptInTwoFiles) {
  MailClientExits(0);
  const std::string first = LongReceipt("a"), second = LongReceipt("b");
  // Both are started before either is waited for, so they can compete for one file name. Each
  // needs its own output file because a start truncates it.
  const pid_t one = StartProgram(TMAIL_PROGRAM, {CommandLine(first)}, environment_, folder_ / "1");
  const pid_t two = StartProgram(TMAIL_PROGRAM, {CommandLine(second)}, environment_, folder_ / "2");
  EXPECT_EQ(FinishProgram(one, folder_ / "1").status, 0);
  EXPECT_EQ(FinishProgram(two, folder_ / "2").status, 0);
  const std::vector<fs::path> kept = KeptReceipts(mailFolder_);
  ASSERT_EQ(kept.size(), 2u);
  // Compared as sets, since timing decides which receipt gets which name.
  EXPECT_EQ((std::set<std::string>{FileText(kept[0]), FileText(kept[1])}),
            (std::set<std::string>{first, second}));
}

TEST_F(TmailProgram, IllFormedUtf8ReachesTheClientAsReplacementCharacters) {
  MailClientExits(0);
  // The literal is split because a hex escape takes in all the hex digits that follow, and "b" is
  // one. 0xC3 and 0xE9 each open a longer sequence that never continues, so each becomes one
  // replacement character and the "t" after 0xE9 survives.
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
  // The quotes reach the program as characters, as if escaped in the shell. The blank put between
  // arguments restores "two words" as one quoted value.
  const ProgramRun run = Run({"-to", "bob@example.org", "-Subject", "\"two", "words\""});
  EXPECT_EQ(run.status, 0) << run.output;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0][0], "mailto:bob%40example.org?subject=two%20words");
}

TEST_F(TmailProgram, RefusesACommandLineItCannotReadAndStartsNothing) {
  // A working client is in place, so the empty record shows that the refusal came before any
  // start.
  MailClientExits(0);
  const ProgramRun run = Run({"-TO \"\"-CC \"x\""});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "tmail.exe: cannot read the command line: unknown switch -CC (expected "
                        "-TO, -SUBJECT or -BODY)\n");
  EXPECT_TRUE(Starts().empty());
  EXPECT_TRUE(Drafts(mailFolder_).empty());
}

TEST_F(TmailProgram, SaysWhyWhenNoDraftCanBeWritten) {
  std::ofstream(folder_ / "a-file") << "not a folder";
  // A plain file stands where the data folder should be, so no folder can be created below it.
  // With no xdg-email on PATH either, both ways out are closed.
  environment_["XDG_DATA_HOME"] = (folder_ / "a-file").string();
  const ProgramRun run = Run({CommandLine(kBody)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("tmail.exe: the message could not be handed to a mail client, nor "
                            "kept as a draft: cannot create " +
                            (folder_ / "a-file/tallystrip/mail/receipt-").string()),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Not a directory"), std::string::npos) << run.output;
}

TEST_F(TmailProgram, LeavesNoHalfWrittenDraft) {
  // A file size limit of 1 KiB fails the write part way; the ignored signal
  // turns the kernel's SIGXFSZ into a failing write.
  const std::string script = "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$1\"";
  // The arguments after the script become $0 and $1, the program and its command line. Since exec
  // replaces the shell, the limit and the ignored signal carry over and the status is the
  // program's own.
  const ProgramRun run =
      RunProgram("/bin/sh", {"-c", script, TMAIL_PROGRAM, CommandLine(std::string(5000, 'x'))},
                 environment_, folder_ / "output");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write " + (mailFolder_ / "receipt-").string()),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  // The file begun before the write failed must be gone again, not left behind cut short.
  EXPECT_TRUE(Drafts(mailFolder_).empty());
}

// With a display, what it says also shows in a window that waits to be closed.
class TmailWindow : public TmailProgram {
protected:
  void SetUp() override {
    TmailProgram::SetUp();
    // Opens the display of the test process, whose DISPLAY is untouched. The base class removed it
    // only from the environment meant for the program.
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "the tests run under a virtual X display";
    // Xlib's default handler ends the process on a protocol error, for instance when a request
    // names a window that has just been destroyed.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    environment_["DISPLAY"] = DisplayString(display_);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no connection to close.
    if (display_)
      XCloseDisplay(display_);
    TmailProgram::TearDown();
  }

  Window AwaitWindow(const std::string& title) {
    return AwaitShownWindow(
        display_, [&](const std::string& name) { return name == title; }, std::chrono::seconds(10));
  }

  // Runs tmail.exe; once its window shows, checks that it is still waiting,
  // runs whileShown, and closes the window as a user would.
  ProgramRun RunShowingWindow(const std::string& commandLine, const std::string& title,
                              const std::function<void()>& whileShown) {
    const fs::path output = folder_ / "output";
    const pid_t pid = StartProgram(TMAIL_PROGRAM, {commandLine}, environment_, output);
    const Window window = pid > 0 ? AwaitWindow(title) : 0;
    // Not fatal, since the program must still be ended and waited for below.
    EXPECT_NE(window, 0u) << "a window says it too";
    if (window) {
      // With WNOHANG, 0 means the child is still running. Had it exited, this call would collect
      // its status and FinishProgram would report -1.
      EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "it waits for the window to be closed";
      whileShown();
      CloseShownWindow(display_, window);
    } else if (pid > 0) {
      // Without a window to close, the program might wait for ever, and so would FinishProgram.
      kill(pid, SIGTERM);
    }
    return FinishProgram(pid, output);
  }

  Display* display_ = nullptr;
};

TEST_F(TmailWindow, ShowsWhereTheDraftIsUntilTheUserClosesIt) {
  std::vector<fs::path> drafts;
  const ProgramRun run =
      RunShowingWindow(CommandLine(kBody), "Sending..", [&] { drafts = Drafts(mailFolder_); });
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_NE(run.output.find("tmail.exe: The message was kept as a draft: " + drafts[0].string()),
            std::string::npos)
      << run.output;
}

TEST_F(TmailWindow, ShowsWhyItRefusedACommandLine) {
  const ProgramRun run = RunShowingWindow("-BODY", "tmail.exe", [] {});
  // Closing the window does not change the exit status: it is the 2 of a refusal without a
  // display.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("-BODY has no value"), std::string::npos) << run.output;
}

} // namespace
