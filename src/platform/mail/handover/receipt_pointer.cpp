/*
 * Fills the URI greedily, starting from the size of the message without any receipt line. It stops
 * at the first line that does not fit, even if a later one would; when the pointer alone is over
 * the limit, it is returned with no lines.
 */
#include "platform/mail/handover/receipt_pointer.h"

#include "platform/mail/format/mailto_uri.h"

#include <string_view>

MailFields ReceiptPointer(const MailFields& fields, const std::string& path, size_t maxUriBytes) {
  MailFields pointer{fields.to, fields.subject, "The receipt is in " + path + ".\r\n\r\n"};
  size_t uriBytes = MailtoUri(pointer).size();
  const std::string_view receipt = fields.body;
  size_t taken = 0;
  while (taken < receipt.size()) {
    const size_t lineEnd = receipt.find("\r\n", taken);
    const size_t next = lineEnd == std::string_view::npos ? receipt.size() : lineEnd + 2;
    // "Total 5" with its CR LF costs 6 + 3 + 6 = 15 bytes.
    const size_t lineBytes = PercentEncodedSize(receipt.substr(taken, next - taken));
    if (uriBytes + lineBytes > maxUriBytes)
      break;
    uriBytes += lineBytes;
    taken = next;
  }
  pointer.body += receipt.substr(0, taken);
  return pointer;
}
