// tmail.exe handing a long receipt through Debian's xdg-email to a claws-mail
// that is already running, the client that cuts a long mailto: URI short.
// What its compose window got is read back from the draft claws-mail saves of
// every open compose window when it is told to exit. Skipped where claws-mail
// is not installed.
#include "platform/mail/format/mail_fields.h"
#include "platform/mail/handover/mail_client.h"
#include "platform/mail/handover/receipt_pointer.h"

#include "mail_record.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gmime/gmime.h>
#include <signal.h>

#include <chrono>
#include <thread>

// After gtest: Xlib's macros would break its headers.
#include "shown_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kClawsMail[] = "/usr/bin/claws-mail";
const std::string kSubject = "Calculator receipt roll - 14/12/2026";

// One account and a mailbox of its own, so that claws-mail starts without
// its setup wizard; no spelling check (no dictionary) and no line wrapping.
const std::pair<const char*, const char*> kClawsConfig[] = {
    {".claws-mail/accountrc",
     "[Account: 1]\naccount_name=test\nis_default=1\nname=Test\n"
     "address=test@example.org\nprotocol=0\nreceive_server=pop.example.org\n"
     "smtp_server=smtp.example.org\ninbox=#mh/Mailbox/inbox\n"},
    {".claws-mail/folderlist.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<folderlist config_version=\"4\">\n"
     "<folder type=\"mh\" path=\"Mail\" name=\"Mailbox\">\n"
     "<folderitem path=\"inbox\" name=\"inbox\" type=\"inbox\"/>\n"
     "<folderitem path=\"sent\" name=\"sent\" type=\"outbox\"/>\n"
     "<folderitem path=\"queue\" name=\"queue\" type=\"queue\"/>\n"
     "<folderitem path=\"trash\" name=\"trash\" type=\"trash\"/>\n"
     "<folderitem path=\"draft\" name=\"draft\" type=\"draft\"/>\n</folder>\n</folderlist>\n"},
    {".claws-mail/clawsrc", "[Common]\nenable_aspell=0\nlinewrap_auto=0\n"},
    {".config/mimeapps.list",
     "[Default Applications]\nx-scheme-handler/mailto=claws-mail.desktop\n"},
};

// The whole line is handed over as one argument, with no space between a closing quote and the
// next switch. The body is not escaped, so it must not contain a double quote.
std::string CommandLine(const std::string& body) {
  return "-TO \"\"-SUBJECT \"" + kSubject + "\"-BODY \"" + body + "\"";
}

// Receipt lines enough for several times the URI's room.
std::string LongReceipt() {
  // Lines run "0.50 +", "1.50 +" and so on until the text has at least 26000 bytes. As the numbers
  // differ, a lost or repeated stretch shows up in the comparison.
  std::string receipt;
  for (int line = 0; receipt.size() < 26000; ++line)
    receipt += std::to_string(line) + ".50 +\r\n";
  return receipt;
}

// Text as claws-mail keeps it: LF line ends, and one more at the end.
std::string AsKept(std::string text) {
  // Applied to both sides of a comparison, so that line ends and closing blank lines do not count:
  // "1\r\n\r\n" and "1\n" both become "1".
  std::erase(text, '\r');
  while (text.ends_with('\n'))
    text.pop_back();
  return text;
}

// What ReadComposed found in a draft; a field stays empty if the draft could not be read or had no
// such part.
struct ComposedMessage {
  std::string text;
  std::string attachmentName;
  std::string attachment;
};

std::string PartText(GMimeObject* part) {
  // The returned string belongs to the caller, hence the g_free; null is read as empty text.
  gchar* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

ComposedMessage ReadComposed(const fs::path& draft) {
  // A static initialiser runs once, so GMime is started on the first call and not again.
  static const bool started = (g_mime_init(), true);
  (void)started;
  ComposedMessage composed;
  GMimeStream* stream = g_mime_stream_fs_open(draft.c_str(), O_RDONLY, 0, nullptr);
  if (!stream)
    return composed;
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  // If the parser yields no message there is no iterator either, the loop is not entered, and the
  // caller gets empty fields that fail its comparisons.
  GMimePartIter* parts = message ? g_mime_part_iter_new(GMIME_OBJECT(message)) : nullptr;
  for (bool more = parts && g_mime_part_iter_is_valid(parts); more;
       more = g_mime_part_iter_next(parts)) {
    GMimeObject* part = g_mime_part_iter_get_current(parts);
    // PartText casts to a text part, so other kinds must be passed over first.
    if (!GMIME_IS_TEXT_PART(part))
      continue;
    // A file name tells the attachment from the message's own text. If there were several parts of
    // one kind, the last would win.
    if (const char* name = g_mime_part_get_filename(GMIME_PART(part))) {
      composed.attachmentName = name;
      composed.attachment = PartText(part);
    } else {
      composed.text = PartText(part);
    }
  }
  if (parts)
    g_mime_part_iter_free(parts);
  if (message)
    g_object_unref(message);
  g_object_unref(parser);
  g_object_unref(stream);
  return composed;
}

// Gives claws-mail and tmail one private home and one environment, so that both use the same
// account, settings and runtime folder. The process id is 0 while no claws-mail is running that
// TearDown would have to end.
class ClawsMail : public testing::Test {
protected:
  void SetUp() override {
    // TearDown still runs after a skip, which is why it tests each thing before releasing it.
    if (!fs::exists(kClawsMail))
      GTEST_SKIP() << "claws-mail is not installed";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "the tests run under a virtual X display";
    // Another program's window can vanish between being found and being asked about, and Xlib's
    // default handler would end the test process on that error.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // mkdtemp writes the final name over the X's, so it needs a string of its own to change. The
    // folder is recorded after it succeeds, so TearDown never removes a path that was not made
    // here.
    std::string pattern = (fs::temp_directory_path() / "tallystrip-claws-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    home_ = folder_ / "home";
    // These match the paths under "Mail" that folderlist.xml names.
    for (const char* mailbox : {"inbox", "sent", "queue", "trash", "draft"})
      fs::create_directories(home_ / "Mail" / mailbox);
    fs::create_directories(home_ / ".claws-mail");
    fs::create_directories(home_ / ".config");
    for (const auto& [file, text] : kClawsConfig)
      std::ofstream(home_ / file) << text;
    fs::create_directory(folder_ / "runtime");
    // The XDG base directory specification wants the runtime folder open to its owner alone.
    fs::permissions(folder_ / "runtime", fs::perms::owner_all);
    environment_ = CurrentEnvironment({"MAILER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                       "KDE_FULL_SESSION", "XDG_DATA_DIRS", "BROWSER"});
    environment_["DISPLAY"] = DisplayString(display_);
    environment_["HOME"] = home_.string();
    environment_["XDG_CONFIG_HOME"] = (home_ / ".config").string();
    // The test looks for the kept receipt below this folder.
    environment_["XDG_DATA_HOME"] = (home_ / ".local/share").string();
    environment_["XDG_CACHE_HOME"] = (home_ / ".cache").string();
    // claws-mail's socket, which the second start finds the running one by.
    environment_["XDG_RUNTIME_DIR"] = (folder_ / "runtime").string();
    // A fixed path, so that programs in the tester's own folders do not take the place of the
    // installed ones.
    environment_["PATH"] = "/usr/bin:/bin";
    // No session bus to start, nor accessibility bus: nothing outlives the test.
    environment_["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (folder_ / "no-bus").string();
    environment_["NO_AT_BRIDGE"] = "1";
    environment_["LC_ALL"] = "C.UTF-8";
  }

  void TearDown() override {
    if (claws_ > 0) {
      // Reached with a process still running when a check failed before claws-mail was told to
      // exit.
      kill(claws_, SIGKILL);
      waitpid(claws_, nullptr, 0);
    }
    if (display_)
      XCloseDisplay(display_);
    if (!folder_.empty())
      fs::remove_all(folder_);
  }

  Window AwaitWindow(const TitleWanted& wanted) {
    return AwaitShownWindow(display_, wanted, std::chrono::seconds(30));
  }

  bool AwaitClawsExit() {
    // 1500 tries 20 ms apart make about thirty seconds. With WNOHANG, waitpid returns 0 while the
    // process is still running.
    for (int i = 0; i < 1500; ++i) {
      if (waitpid(claws_, nullptr, WNOHANG) == claws_) {
        // Once reaped, the id may be given to another process, so TearDown must not signal it.
        claws_ = 0;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  fs::path folder_, home_;
  Environment environment_;
  Display* display_ = nullptr;
  pid_t claws_ = 0;
};

TEST_F(ClawsMail, ARunningClawsMailGetsTheWholeMessageAndTheReceiptAttached) {
  claws_ = StartProgram(kClawsMail, {}, environment_, folder_ / "claws-output");
  ASSERT_GT(claws_, 0);
  // The main window must be up before tmail starts, or the claws-mail that xdg-email starts might
  // find no running one to hand the message to.
  ASSERT_NE(AwaitWindow([](const std::string& name) {
              return name.find("Claws Mail") != std::string::npos;
            }),
            0u)
      << "claws-mail's main window";

  const std::string receipt = LongReceipt();
  const ProgramRun run =
      RunProgram(TMAIL_PROGRAM, {CommandLine(receipt)}, environment_, folder_ / "output");
  ASSERT_EQ(run.status, 0) << run.output;
  // Exactly one file is expected, as its path goes into the expected message and its name is
  // compared with the attachment's.
  const std::vector<fs::path> kept = KeptReceipts(home_ / ".local/share/tallystrip/mail");
  ASSERT_EQ(kept.size(), 1u);

  // claws-mail says that it attached the file, in a window of its own.
  const Window notice = AwaitWindow([](const std::string& name) { return name == "Notice"; });
  ASSERT_NE(notice, 0u);
  CloseShownWindow(display_, notice);
  ASSERT_NE(AwaitWindow([](const std::string& name) {
              return name.find("Compose message") != std::string::npos;
            }),
            0u);
  // This second process uses the same runtime folder, so it reaches the running claws-mail and
  // passes the request on. Its status tells nothing about when the first one ends, so the drafts
  // are read after AwaitClawsExit.
  EXPECT_EQ(RunProgram(kClawsMail, {"--exit"}, environment_, folder_ / "exit-output").status, 0);
  ASSERT_TRUE(AwaitClawsExit());

  std::vector<fs::path> drafts;
  // An MH mailbox keeps each message in a file named by its number, so "1" is taken and a name
  // with a dot or a letter is passed over.
  for (const auto& entry : fs::directory_iterator(home_ / "Mail/draft"))
    if (entry.path().filename().string().find_first_not_of("0123456789") == std::string::npos)
      drafts.push_back(entry.path());
  ASSERT_EQ(drafts.size(), 1u);
  const ComposedMessage composed = ReadComposed(drafts[0]);
  // The expected text is built from the same subject, receipt and kept path. Its room is
  // kMaxMailtoBytes less what the attachment takes up in the URI.
  const MailFields handed = ReceiptPointer({"", kSubject, receipt}, kept[0].string(),
                                           kMaxMailtoBytes - AttachmentUriBytes(kept[0].string()));
  EXPECT_EQ(AsKept(composed.text), AsKept(handed.body)) << "the message whole";
  EXPECT_EQ(composed.attachmentName, kept[0].filename().string());
  // The attachment must hold the full 26000 bytes or more, whatever the message text had room for.
  EXPECT_EQ(AsKept(composed.attachment), AsKept(receipt));
}

} // namespace
