// The e-mail command, run from the receipt window's menu and picture button
// with process_recorder standing in for tmail.exe, the clock fixed through
// the environment and the connection manager reading fixture route tables.
#include "receipt/mail_command.h"
#include "receipt/mail_date.h"
#include "receipt/receipt_window.h"

#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/classlib/windows/modal_script.h"
#include "platform/connmgr/connmgr_test_seam.h"
#include "platform/core/testing/fault_injecting_environment.h"
#include "platform/mail/format/command_line.h"
#include "pocketops/pocketops.h"
#include "process_record.h"
#include "receipt/tape_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

const std::string kIpv4Header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
// A destination and mask of zeros match any address, which makes this row the default route; the
// header alone gives a machine without one.
const std::string kIpv4Default = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";

LocalTime Clock(int year, int month, int day, int hour = 9, int minute = 30, int second = 0) {
  LocalTime time;
  time.year = year;
  time.month = month;
  time.day = day;
  time.hour = hour;
  time.minute = minute;
  time.second = second;
  return time;
}

struct Notice {
  std::string text, caption;
};

class MailCommand : public testing::Test {
protected:
  // PATH is replaced, not extended, so the recorder copied to tmail.exe is the one program the
  // command can find by that name. Routes, date format and clock are fixed before the form exists,
  // and PendingKeys, a global shared between tests, is emptied so that no keys of an earlier test
  // reach this one's tape.
  void SetUp() override {
    folder_ = MakeTempFolder();
    programs_ = folder_ / "programs";
    records_ = folder_ / "records";
    fs::create_directories(programs_);
    fs::create_directories(records_);
    fs::copy_file(PROCESS_RECORDER, programs_ / "tmail.exe");
    savedPath_ = std::getenv("PATH");
    setenv("PATH", programs_.c_str(), 1);
    setenv("RECORD_DIR", records_.c_str(), 1);
    Routes(kIpv4Header + kIpv4Default);
    SetRegionalDate({1, "/"});
    environment_.FixClock(Clock(2026, 12, 14));

    PendingKeys.clear();
    Application->CreateForm(Form1);
    form_.reset(Form1);
    form_->Show();
    WaitUntilShown(*form_);
  }

  void TearDown() override {
    form_.reset();
    SetRouteTablesForTesting(nullptr, nullptr);
    setenv("PATH", savedPath_.c_str(), 1);
    unsetenv("RECORD_DIR");
    fs::remove_all(folder_);
  }

  // Each stream closes at the end of its statement, so both files are complete before the
  // connection manager is pointed at them. The paths are kept in members so that the pointers
  // handed over stay valid after this call.
  void Routes(const std::string& ipv4) {
    std::ofstream(folder_ / "route") << ipv4;
    std::ofstream(folder_ / "ipv6_route") << "";
    ipv4Table_ = (folder_ / "route").string();
    ipv6Table_ = (folder_ / "ipv6_route").string();
    SetRouteTablesForTesting(ipv4Table_.c_str(), ipv6Table_.c_str());
  }

  // Runs the command from its menu entry (or its picture) and gives the
  // message boxes it showed, each answered at once. A third box would wait
  // for a user; no test here expects more than one.
  std::vector<Notice> Send(bool fromPicture = false) {
    auto notices = std::make_shared<std::vector<Notice>>();
    for (int i = 0; i < 2; ++i)
      PushModalScript([notices](TCustomForm& shown) {
        if (auto* box = dynamic_cast<TMessageForm*>(&shown)) {
          notices->push_back({box->Text(), box->Caption()});
          box->SetModalResult(mrOk);
        }
      });
    {
      // The environment replaces the real one just for the command, so its call counts hold what
      // the command did and not what the test did around it.
      EnvironmentScope scope(environment_);
      if (fromPicture)
        ClickControl(*form_->Image3);
      else
        form_->MenuItem5->Click();
    }
    // form_ is no TMessageForm, so a script run on it records nothing. A script left queued would
    // answer a form in a later step.
    while (RunModalScript(*form_)) // drops the scripts no box took
      ;
    return *notices;
  }

  // What each started tmail.exe received as its command line.
  std::vector<std::string> Received(size_t expected) {
    std::vector<std::string> lines;
    for (const auto& [name, file] : AwaitRecords(records_, expected)) {
      const ProcessRecord record = ReadRecord(file);
      EXPECT_EQ(record.argc, 2);
      EXPECT_EQ(record.argv.at(0), "tmail.exe");
      lines.push_back(record.argv.size() > 1 ? record.argv[1] : "");
    }
    return lines;
  }

  FaultInjectingEnvironment environment_;
  std::unique_ptr<TForm1> form_;
  fs::path folder_, programs_, records_;
  std::string savedPath_, ipv4Table_, ipv6Table_;
};

// The switches follow each other with no space between, and the memo's line ends arrive as they
// are. The time-out recorded is 5000 * 1000 = 5000000; ConnectToNetwork(1) leaves 1000 in the same
// place, so the two requests can be told apart.
TEST_F(MailCommand, WorkedExampleReachesTheMailProgramByteForByte) {
  form_->Memo1->SetText("12+3=\r\n15\r\n");
  EXPECT_TRUE(Send().empty());
  EXPECT_EQ(Received(1), std::vector<std::string>{"-TO \"\"-SUBJECT \"Calculator receipt roll - "
                                                  "14/12/2026\"-BODY \"12+3=\r\n15\r\n\""});
  EXPECT_EQ(environment_.Calls(CallKind::StartProcess), 1);
  EXPECT_EQ(LastConnectRequestForTesting().timeout, 5000u * 1000u);
}

TEST_F(MailCommand, PictureButtonRunsTheSameCommand) {
  EXPECT_TRUE(Send(true).empty());
  EXPECT_EQ(Received(1), std::vector<std::string>{"-TO \"\"-SUBJECT \"Calculator receipt roll - "
                                                  "14/12/2026\"-BODY \"\""});
}

// The clock is set one second after midnight and one second before the next, so two equal command
// lines mean that no part of the time got in.
TEST_F(MailCommand, SubjectKeepsTheDayAndNeverTheTime) {
  environment_.FixClock(Clock(2026, 3, 5, 0, 0, 1));
  Send();
  environment_.FixClock(Clock(2026, 3, 5, 23, 59, 59));
  Send();
  const std::vector<std::string> lines = Received(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_NE(lines[0].find("\"Calculator receipt roll - 05/03/2026\""), std::string::npos)
      << lines[0];
}

TEST_F(MailCommand, MailProgramIsStartedWithOrWithoutADefaultRoute) {
  for (const std::string& routes : {kIpv4Header, kIpv4Header + kIpv4Default}) {
    Routes(routes);
    fs::remove_all(records_);
    fs::create_directories(records_);
    EXPECT_TRUE(Send().empty());
    EXPECT_EQ(Received(1).size(), 1u) << routes;
    EXPECT_EQ(LastConnectRequestForTesting().timeout, 5000u * 1000u);
    // ConnectToNetwork proves that the fixture took effect: 0 with the header alone, 1 with the
    // default row. It comes last because its own request overwrites the time-out checked above.
    EXPECT_EQ(ConnectToNetwork(1), routes == kIpv4Header ? 0 : 1);
  }
}

TEST_F(MailCommand, MissingMailProgramIsReportedOnceAndNothingStarts) {
  fs::remove(programs_ / "tmail.exe");
  const std::vector<Notice> notices = Send();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Problem sending email");
  EXPECT_EQ(notices[0].caption, "Sending..");
  EXPECT_EQ(environment_.Calls(CallKind::StartProcess), 0);
  EXPECT_TRUE(Records(records_).empty());
}

// Waiting for the record first makes sure a child was started and ran; without that, an empty list
// of children would prove nothing.
TEST_F(MailCommand, StartedMailProgramLeavesNoZombie) {
  Send();
  ASSERT_EQ(Received(1).size(), 1u);
  EXPECT_TRUE(ChildProcesses().empty());
}

// 5/0= brings up Error, the 7 pressed then is taped as NUL, C clears it and 1+1= goes on. A
// program argument ends at its first NUL, so sending the tape unchanged would cut it off there.
// The second find checks that the tape held just one NUL, since one is all the test replaces.
TEST_F(MailCommand, NulFromAnErrorKeyArrivesAsReplacementCharacter) {
  PushModalScript([](TCustomForm& shown) {
    WaitUntilShown(shown);
    for (char c : std::string("5/0=7C1+1="))
      TypeChar(shown, c);
  });
  form_->MenuItem6->Click();
  const std::string tape = form_->Memo1->Text();
  const size_t nul = tape.find('\0');
  ASSERT_NE(nul, std::string::npos) << "the tape records the key pressed on Error as NUL";
  std::string expected = tape;
  expected.replace(nul, 1, "\xEF\xBF\xBD");
  ASSERT_EQ(expected.find('\0'), std::string::npos);

  EXPECT_TRUE(Send().empty());
  const std::vector<std::string> lines = Received(1);
  ASSERT_EQ(lines.size(), 1u);
  const ParsedCommandLine parsed = ParseMailCommandLine(lines[0]);
  ASSERT_TRUE(parsed.fields) << parsed.error;
  EXPECT_EQ(parsed.fields->body, expected);
}

// The part of the parameter text that is not the receipt, on the fixed day.
size_t Overhead() {
  // With the body empty this is 6 bytes for -TO "", 47 for the subject switch and its text and 8
  // for -BODY "", 61 in all.
  return MailParameterText("14/12/2026", "").size();
}

// A receipt that makes the parameter text `bytes` long, from as many
// `filler` as fit (each taking fillerBytes once quoted) and "a"s for the rest.
std::string ReceiptForParameters(size_t bytes, const std::string& filler, size_t fillerBytes) {
  // For 131071 bytes the room is 131071 - 61 = 131010. A four-byte filler fits 32752 times and
  // leaves 2 bytes for "aa". bytes must be at least Overhead(), or the unsigned subtraction wraps.
  const size_t room = bytes - Overhead();
  std::string receipt;
  for (size_t i = 0; i < room / fillerBytes; ++i)
    receipt += filler;
  return receipt + std::string(room % fillerBytes, 'a');
}

// Linux takes at most 131072 bytes for one argument with 4 KiB pages, the closing NUL included,
// which leaves 131071 for the text.
TEST_F(MailCommand, ParameterTextUpToTheLongestArgumentStartsOneByteMoreIsRefused) {
  const struct {
    const char* name;
    std::string filler;
    // The size in the parameter text, not in the memo: a quote is one byte typed and two once
    // doubled, a NUL one byte and three as U+FFFD.
    size_t fillerBytes;
    std::string arrivesAs;
  } cases[] = {
      {"ASCII", "7", 1, "7"},
      {"two-byte characters", "\xC3\xA9", 2, "\xC3\xA9"},
      {"four-byte characters", "\xF0\x9F\x98\x80", 4, "\xF0\x9F\x98\x80"},
      {"quotes, doubled", "\"", 2, "\""},
      {"NULs, as U+FFFD", std::string(1, '\0'), 3, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(records_);
    fs::create_directories(records_);
    const std::string fits = ReceiptForParameters(131071, c.filler, c.fillerBytes);
    form_->Memo1->SetText(fits);
    EXPECT_TRUE(Send().empty());
    const std::vector<std::string> lines = Received(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 131071u);
    const ParsedCommandLine parsed = ParseMailCommandLine(lines[0]);
    ASSERT_TRUE(parsed.fields) << parsed.error;
    // Dividing by the same fillerBytes gives the same number of fillers, here in the form the
    // reader returns: quotes no longer doubled, but U+FFFD for NUL.
    EXPECT_EQ(parsed.fields->body, ReceiptForParameters(131071, c.arrivesAs, c.fillerBytes));

    // A connection attempt would overwrite this one's time-out.
    ConnectToNetwork(1);
    const int startsBefore = environment_.Calls(CallKind::StartProcess);
    form_->Memo1->SetText(fits + "a");
    const std::vector<Notice> notices = Send();
    ASSERT_EQ(notices.size(), 1u);
    // Both figures leave out the 61 bytes of switches and subject: 131072 - 61 = 131011 bytes, at
    // most 131010. They count the body as quoted, so 65505 quote characters and an "a" also make
    // 131011.
    EXPECT_EQ(notices[0].text, "The receipt is too long to send by email (" +
                                   std::to_string(131072 - Overhead()) + " bytes; at most " +
                                   std::to_string(131071 - Overhead()) +
                                   "). Save it to a file instead.");
    EXPECT_EQ(notices[0].caption, "Sending..");
    EXPECT_EQ(environment_.Calls(CallKind::StartProcess), startsBefore);
    EXPECT_EQ(LastConnectRequestForTesting().timeout, 1000u) << "no connection attempt";
    EXPECT_EQ(Records(records_).size(), 1u);
  }
}

} // namespace
