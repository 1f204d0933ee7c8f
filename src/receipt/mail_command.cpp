#include "receipt/mail_command.h"

#include "platform/classlib/windows/message_box.h"
#include "platform/core/shell_execute.h"
#include "platform/core/unicode.h"
#include "pocketops/pocketops.h"
#include "receipt/mail_date.h"

namespace {

const char* const kCaption = "Sending..";
const char* const kProblemSending = "Problem sending email";

// The connection manager's time-out in seconds. Ours answers at once; a
// device's might hold the window this long.
constexpr int32_t kConnectTimeoutSeconds = 5000;

std::string TooLongText(size_t bodyBytes, size_t room) {
  return "The receipt is too long to send by email (" + std::to_string(bodyBytes) +
         " bytes; at most " + std::to_string(room) + "). Save it to a file instead.";
}

} // namespace

void SendReceiptByMail(TCustomForm* owner, std::string_view receipt) {
  // Built before connecting, so the date and body are those of the moment
  // the command was chosen.
  const std::string body = QuotedMailBody(receipt);
  const std::string parameters = MailParameterText(TodaysMailDate(), body);
  if (parameters.size() > kMaxMailParameterBytes) {
    const size_t room = kMaxMailParameterBytes - (parameters.size() - body.size());
    NoticeBox(owner, TooLongText(body.size(), room), kCaption);
    return;
  }
  // Neither text can hold a NUL any more, so both convert.
  const std::u16string program = Utf8ToUtf16(kMailProgramText).value();
  const std::u16string wideParameters = Utf8ToUtf16(parameters).value();

  // Whether the connection came up is the mail program's concern.
  ConnectToNetwork(kConnectTimeoutSeconds);

  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = nullptr; // the class library gives forms no handle; the shell would not use it
  info.lpVerb = nullptr;
  info.lpFile = program.c_str();
  info.lpParameters = wideParameters.c_str();
  info.lpDirectory = nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info))
    NoticeBox(owner, kProblemSending, kCaption);
}
