// Receipt files whose bytes must come back unchanged after a load and a save.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every test process builds this table as it registers its tests, so a case
// holds a description of its bytes; the test that uses them builds them.
struct RoundTripCase {
  std::string name;
  std::string bytes;   // the file, or the piece repeated to fill it
  size_t filledTo = 0; // when not 0, the file's size
};

// The file: the piece repeated while it fits whole, the rest filled with '7'.
inline std::string FileBytes(const RoundTripCase& roundTrip) {
  if (roundTrip.filledTo == 0)
    return roundTrip.bytes;
  std::string file;
  file.reserve(roundTrip.filledTo);
  while (file.size() + roundTrip.bytes.size() <= roundTrip.filledTo)
    file += roundTrip.bytes;
  file.resize(roundTrip.filledTo, '7');
  return file;
}

inline std::vector<RoundTripCase> RoundTripCases() {
  using namespace std::string_literals;
  return {
      {"Empty", ""},
      {"LfOnly", "12+3=\n15\n"},
      {"CrOnly", "12+3=\r15\r"},
      {"MixedLineEnds", "a\r\nb\nc\rd\n\re"},
      {"ByteOrderMark", "\xEF\xBB\xBF"
                        "12+3=\r\n15\r\n"},
      {"LoneContinuationByte", "a\x80z\r\n"},
      {"OverlongForm", "\xC0\xAF and \xE0\x80\xAF\r\n"},
      {"SequenceCutAtTheEnd", "total \xE2\x82"},
      {"Utf16LeText", "\xFF\xFE"
                      "1\0"
                      "2\0"
                      "\r\0\n\0"s},
      {"NulBytes", "\0\0\r\n5/0=\0\0\r\nError\r\n"s},
      {"TapeAfterDivisionByZero", "5/0=\r\nError\r\n\0\0\r\n"s},
      {"FourByteUtf8", "\xF0\x9F\x92\xB0 1+1=\r\n2\r\n"},
      {"SixteenMebibytes", "12+3=\r\n15\r", 16 * 1024 * 1024},
  };
}
