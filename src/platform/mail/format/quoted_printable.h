// Quoted-printable (RFC 2045) for a text body whose line breaks are CR LF.
#pragma once

#include <string>
#include <string_view>

// Each CR LF becomes a line break of the encoding; a CR or LF on its own is
// encoded (=0D, =0A), so it comes back as it was rather than as a line
// break. Lines are kept to 76 characters by soft breaks, so a tape line of
// any length survives mail transport. Output lines end in CR LF; the last
// is a soft break when the text does not end in CR LF, so that the message's
// final line end adds nothing to the text.
std::string QuotedPrintableBody(std::string_view text);
