/*
 * Checks how a device filter list, made of NUL-separated pairs of description and pattern, is
 * turned into the tab and newline form that FLTK's file chooser takes.
 */
#include "platform/core/filter_list.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* name;
  std::u16string deviceList; // with its NULs, the final one included
  std::string fltk;
};

class FilterList : public testing::TestWithParam<FilterCase> {};

// c_str() adds one more NUL after the one stored at the end of the list, which gives the double
// NUL that closes such a list.
TEST_P(FilterList, BecomesFltkFilterLines) {
  EXPECT_EQ(FltkFilterFromList(GetParam().deviceList.c_str()), GetParam().fltk);
}

using namespace std::string_literals;

// The s suffix keeps the NULs inside the literals; a string built from a bare literal would end at
// the first. Several patterns become one braced group, "*.*" becomes "*", and a description
// without a usable pattern is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterList,
    testing::Values(
        FilterCase{"OnePair", u"Text files\0*.txt\0"s, "Text files \t*.txt"},
        FilterCase{"TwoPairs", u"Text\0*.txt\0All files\0*.*\0"s, "Text \t*.txt\nAll files \t*"},
        FilterCase{"PatternList", u"Logs\0*.log;*.txt; *.out\0"s, "Logs \t{*.log,*.txt,*.out}"},
        FilterCase{"DescriptionWithoutPattern", u"Text\0*.txt\0Lonely\0"s, "Text \t*.txt"},
        FilterCase{"EmptyPatternSkipped", u"Empty\0 ; \0Text\0*.txt\0"s, "Text \t*.txt"},
        FilterCase{"TabInDescription", u"A\tB\0*.a\0"s, "A B \t*.a"},
        FilterCase{"NonAscii", u"T\xE9xte\0*.t\xE9\0"s, "T\xC3\xA9xte \t*.t\xC3\xA9"},
        // FLTK adds "(pattern)" itself and reads the pattern from the first "(".
        FilterCase{"PatternInDescriptionShownOnce", u"Text files (*.txt)\0*.txt\0"s,
                   "Text files \t*.txt"},
        FilterCase{"EveryDescriptionsPatternDropped",
                   u"Text (*.txt)\0*.txt\0All files (*.*)  \0*.*\0"s,
                   "Text \t*.txt\nAll files \t*"},
        FilterCase{"OtherBracketsBecomeSquare", u"Notes (old) (*.txt)\0*.txt\0"s,
                   "Notes [old] \t*.txt"},
        FilterCase{"OnlyAPattern", u"(*.txt)\0*.txt\0"s, "\t*.txt"},
        FilterCase{"EmptyList", u""s, ""}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(FilterList, NullListMeansAllFiles) {
  EXPECT_EQ(FltkFilterFromList(nullptr), "");
}

} // namespace
