// The draft tmail.exe writes when no mail client takes the message: for any
// recipient, subject and body, made well-formed as tmail.exe makes them, GMime
// reads back a message with exactly the draft's headers (a recipient only
// when one was given) and the body as it was given.
#include "fuzz_check.h"
#include "platform/mail/handover/draft_message.h"
#include "platform/mail/handover/well_formed.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

// 14 December 2026, 09:05:07 UTC.
constexpr std::time_t kWritten = 1797239107;

// NUL separates the recipient, the subject and the body; a command line
// carries no other NUL.
MailFields FieldsOf(const std::string& bytes) {
  MailFields fields;
  std::string* parts[] = {&fields.to, &fields.subject, &fields.body};
  size_t part = 0;
  for (const char c : bytes) {
    if (c != '\0')
      *parts[part] += c;
    else if (part < 2)
      ++part;
  }
  return fields;
}

std::set<std::string> HeaderNames(GMimeObject* object) {
  std::set<std::string> names;
  GMimeHeaderList* headers = g_mime_object_get_header_list(object);
  for (int i = 0; i < g_mime_header_list_get_count(headers); ++i)
    names.insert(g_mime_header_get_name(g_mime_header_list_get_header_at(headers, i)));
  return names;
}

std::string DecodedBody(GMimeMessage* message) {
  GMimePart* part = GMIME_PART(g_mime_message_get_mime_part(message));
  GMimeStream* stream = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), stream);
  const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
  std::string body(reinterpret_cast<const char*>(bytes->data), bytes->len);
  g_object_unref(stream);
  return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const MailFields fields =
      WellFormed(FieldsOf(std::string(reinterpret_cast<const char*>(data), size)));
  const std::string draft = DraftMessage(fields, kWritten);

  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(draft.data(), draft.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  FuzzCheck(message != nullptr, "the draft reads as a message");
  std::set<std::string> names = HeaderNames(GMIME_OBJECT(message));
  FuzzCheck(!names.contains("To") || !fields.to.empty(), "a recipient only when one was given");
  names.erase("To");
  FuzzCheck(names == std::set<std::string>{"Date", "Subject", "MIME-Version", "X-Unsent"},
            "the draft has its headers only");
  FuzzCheck(GMIME_IS_PART(g_mime_message_get_mime_part(message)), "the draft has one part");
  FuzzCheck(DecodedBody(message) == fields.body, "the body comes back as it was");
  g_object_unref(message);
  g_object_unref(parser);
  g_object_unref(stream);
  return 0;
}
