#include "platform/mail/handover/draft_message.h"

#include "platform/mail/format/quoted_printable.h"

#include <gmime/gmime.h>

namespace {

// GMime's objects are reference-counted GObjects; this drops ours at scope end.
template <class T>
struct Ref {
  explicit Ref(T* object) : object(object) {}
  ~Ref() {
    if (object)
      g_object_unref(object);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* object;
};

// GMime's own encoder would turn a lone LF into a line break, so the body is
// encoded here and handed over as already quoted-printable.
void SetBody(GMimeMessage* message, const std::string& body) {
  const std::string encoded = QuotedPrintableBody(body);
  Ref<GMimePart> part(g_mime_part_new_with_type("text", "plain"));
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.object), "charset", "UTF-8");
  Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(encoded.data(), encoded.size()));
  Ref<GMimeDataWrapper> content(
      g_mime_data_wrapper_new_with_stream(stream.object, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE));
  g_mime_part_set_content(part.object, content.object);
  g_mime_part_set_content_encoding(part.object, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_message_set_mime_part(message, GMIME_OBJECT(part.object));
}

// A recipient in which GMime finds no address would be written as an empty
// To header with no line end, swallowing the header after it: it is left out.
void SetRecipient(GMimeMessage* message, const std::string& to) {
  if (to.empty())
    return;
  g_mime_object_set_header(GMIME_OBJECT(message), "To", to.c_str(), "UTF-8");
  if (internet_address_list_length(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO)) ==
      0)
    g_mime_object_remove_header(GMIME_OBJECT(message), "To");
}

std::string Written(GMimeMessage* message) {
  GMimeFormatOptions* options = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  Ref<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(message), options, stream.object);
  g_mime_format_options_free(options);
  const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.object));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// Once per process: GMime's shutdown does not free all that its start-up took.
void StartGmime() {
  static const bool started = (g_mime_init(), true);
  (void)started;
}

} // namespace

std::string DraftMessage(const MailFields& fields, std::time_t written) {
  StartGmime();
  Ref<GMimeMessage> message(g_mime_message_new(FALSE));
  GDateTime* date = g_date_time_new_from_unix_local(written);
  g_mime_message_set_date(message.object, date);
  g_date_time_unref(date);
  g_mime_message_set_subject(message.object, fields.subject.c_str(), "UTF-8");
  SetRecipient(message.object, fields.to);
  g_mime_object_set_header(GMIME_OBJECT(message.object), "MIME-Version", "1.0", nullptr);
  SetBody(message.object, fields.body);
  g_mime_object_set_header(GMIME_OBJECT(message.object), "X-Unsent", "1", nullptr);
  return Written(message.object);
}
