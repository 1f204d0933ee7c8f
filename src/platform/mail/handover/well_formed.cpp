/*
 * Repairs each of the three texts separately, since DraftMessage needs well-formed UTF-8; text
 * that is already well-formed comes through unchanged.
 */
#include "platform/mail/handover/well_formed.h"

#include <glib.h>

namespace {

std::string WellFormedText(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

} // namespace

MailFields WellFormed(const MailFields& fields) {
  return {WellFormedText(fields.to), WellFormedText(fields.subject), WellFormedText(fields.body)};
}
