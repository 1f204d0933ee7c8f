// UTF-8 <-> UTF-16 at the boundary of every system call. Any byte string
// without NUL survives the round trip: a byte that does not decode becomes the
// lone unit U+DC00 + byte and turns back into the same byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// None when the text holds a NUL, which a NUL-terminated call would silently cut.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// Lone surrogates other than the escaped bytes become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The text of a NUL-terminated UTF-16 string; empty for a null pointer.
std::string Utf16ToUtf8(const char16_t* text);
