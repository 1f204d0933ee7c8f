/*
 * Checks the text of a mail draft and the saving of drafts and receipts under a dated name. Draft
 * text goes to a file in a temporary folder and comes back through ReadDraft, so headers and body
 * are compared after decoding. A fixed time and the UTC zone, set before each test and undone
 * after it, let dates and file names be compared literally.
 */
#include "platform/mail/handover/draft_file.h"
#include "platform/mail/handover/draft_message.h"

#include "mail_record.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// 14 December 2026, 09:05:07 UTC.
constexpr std::time_t kWritten = 1797239107;

class DraftTest : public testing::Test {
protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer getenv returned. The optional
    // keeps an unset TZ apart from an empty one, so TearDown can restore either.
    savedTz_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    std::string pattern = (fs::temp_directory_path() / "tallystrip-drafts-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's real name
    // is known only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    // Makes the C library take up the restored zone for later tests in the same process.
    tzset();
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::optional<std::string> savedTz_;
};

TEST_F(DraftTest, MessageHasTheHeadersAMailClientNeedsAndTheBodyIntact) {
  // Mixes CR LF pairs with a lone CR and a lone LF, and adds a run of digits far longer than one
  // encoded line may be.
  const std::string body = "12+3=\r\n15\r\n\"q\" \\c\rlone\nx " + std::string(1200, '9') + "\r\n";
  const std::string text =
      DraftMessage({"", "Calculator receipt roll - 14/12/2026", body}, kWritten);
  // Also fails when the text has no line break at all: npos on the left, npos + 1, which wraps to
  // 0, on the right.
  EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_EQ(text[at - 1], '\r') << "every line ends in CR LF";
  const fs::path file = folder_ / "m.eml";
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before ReadDraft opens it.
  std::ofstream(file, std::ios::binary) << text;
  Draft draft = ReadDraft(file);
  // ReadDraft adds an entry per header line, so a missing, extra or stray line shows here. The
  // empty recipient gives no To header.
  EXPECT_EQ(draft.headerOrder,
            (std::vector<std::string>{"Date", "Subject", "MIME-Version", "X-Unsent", "Content-Type",
                                      "Content-Transfer-Encoding"}));
  EXPECT_EQ(draft.headers["Date"], "Mon, 14 Dec 2026 09:05:07 +0000");
  EXPECT_EQ(draft.headers["Subject"], "Calculator receipt roll - 14/12/2026");
  EXPECT_EQ(draft.headers["MIME-Version"], "1.0");
  EXPECT_EQ(draft.headers["Content-Type"], "text/plain; charset=UTF-8");
  EXPECT_EQ(draft.headers["Content-Transfer-Encoding"], "quoted-printable");
  EXPECT_EQ(draft.headers["X-Unsent"], "1");
  EXPECT_EQ(draft.body, body);
}

TEST_F(DraftTest, RecipientAndNonAsciiSubjectAreEncodedAsHeaders) {
  const fs::path file = folder_ / "m.eml";
  std::ofstream(file, std::ios::binary)
      << DraftMessage({"bob@example.org", "Quittung \xE2\x80\x93 14.12.2026", "b"}, kWritten);
  Draft draft = ReadDraft(file);
  EXPECT_EQ(draft.headers["To"], "bob@example.org");
  // An RFC 2047 encoded word carries the dash; the ASCII words stay readable.
  const std::string subject = draft.headers["Subject"];
  EXPECT_NE(subject.find("=?UTF-8?"), std::string::npos) << subject;
  EXPECT_EQ(subject.find("\xE2"), std::string::npos) << subject;
  EXPECT_EQ(subject.rfind("Quittung", 0), 0u) << subject;
}

// The last recipient contains CR LF. Copied as it stands it would start a new header line, which
// the comparison of headerOrder would reveal.
TEST_F(DraftTest, ARecipientWithNoAddressIsLeftOutAndTheOtherHeadersStayWhole) {
  const fs::path file = folder_ / "m.eml";
  for (const char* to : {"a b", ",", "\"", "<>", "x\r\ny z"}) {
    // Opening truncates, so the one file serves each round of the loop.
    std::ofstream(file, std::ios::binary) << DraftMessage({to, "s", "b"}, kWritten);
    Draft draft = ReadDraft(file);
    EXPECT_EQ(draft.headerOrder,
              (std::vector<std::string>{"Date", "Subject", "MIME-Version", "X-Unsent",
                                        "Content-Type", "Content-Transfer-Encoding"}))
        << to;
    EXPECT_EQ(draft.headers["MIME-Version"], "1.0") << to;
    EXPECT_EQ(draft.body, "b") << to;
  }
}

// With the plain name and -2 already taken, the two saves must move on to -3 and -4 and leave the
// earlier contents alone.
TEST_F(DraftTest, SavingNeverReplacesAFileAndKeepsItPrivate) {
  const std::string base = (folder_ / "receipt-2026-12-14-090507").string();
  std::ofstream(base + ".eml") << "earlier";
  std::ofstream(base + "-2.eml") << "earlier";
  const SavedDraft first = SaveDraft(folder_, "one", kWritten);
  const SavedDraft second = SaveDraft(folder_, "two", kWritten);
  ASSERT_TRUE(first.path && second.path) << first.error << second.error;
  EXPECT_EQ(*first.path, base + "-3.eml");
  EXPECT_EQ(*second.path, base + "-4.eml");
  for (const auto& [name, content] :
       std::vector<std::pair<std::string, std::string>>{{base + ".eml", "earlier"},
                                                        {base + "-2.eml", "earlier"},
                                                        {base + "-3.eml", "one"},
                                                        {base + "-4.eml", "two"}}) {
    std::ifstream in(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content) << name;
  }
  struct stat info;
  ASSERT_EQ(stat(first.path->c_str(), &info), 0);
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DraftTest, TwoReceiptsKeptInOneSecondGetTwoNames) {
  const std::string base = (folder_ / "receipt-2026-12-14-090507").string();
  const SavedDraft first = SaveDraft(folder_, "one", kWritten, ".txt");
  const SavedDraft second = SaveDraft(folder_, "two", kWritten, ".txt");
  ASSERT_TRUE(first.path && second.path) << first.error << second.error;
  EXPECT_EQ(*first.path, base + ".txt");
  // The counter goes before the extension and starts at 2, the plain name being the first.
  EXPECT_EQ(*second.path, base + "-2.txt");
  std::ifstream in(*first.path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one");
}

// The error has to carry both the system's reason and the path that was tried.
TEST_F(DraftTest, SavingIntoAMissingFolderSaysWhy) {
  const SavedDraft draft = SaveDraft((folder_ / "gone").string(), "text", kWritten);
  EXPECT_FALSE(draft.path.has_value());
  EXPECT_NE(draft.error.find("No such file or directory"), std::string::npos) << draft.error;
  EXPECT_NE(draft.error.find((folder_ / "gone").string()), std::string::npos) << draft.error;
}

} // namespace
