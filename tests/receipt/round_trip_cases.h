// Receipt files whose bytes must come back unchanged after a load and a save.
#pragma once

#include <string>
#include <vector>

struct RoundTripCase {
  std::string name;
  std::string bytes;
};

inline std::vector<RoundTripCase> RoundTripCases() {
  using namespace std::string_literals;
  std::string big;
  big.reserve(16 * 1024 * 1024);
  while (big.size() + 10 <= 16 * 1024 * 1024)
    big += "12+3=\r\n15\r\n"s.substr(0, 10);
  big.resize(16 * 1024 * 1024, '7');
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
      {"SixteenMebibytes", big},
  };
}
