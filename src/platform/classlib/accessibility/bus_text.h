// A memo's bytes as the accessibility bus carries them: well-formed UTF-8 in
// which a byte that is not part of a well-formed sequence is U+FFFD and a
// control byte other than CR, LF and Tab its control picture (U+2400 + byte,
// DEL U+2421). Line ends and Tabs stay, so a screen reader reads line by line.
// Offsets on the bus count characters of that rendering.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string BusText(std::string_view bytes);
// The character offset in BusText(bytes) of the byte offset (clamped to the end).
size_t BusOffset(std::string_view bytes, size_t byteOffset);
// The byte offset of the character offset (clamped to the end).
size_t ByteOffset(std::string_view bytes, size_t busOffset);
