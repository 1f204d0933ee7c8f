// The regional date order and separator: derived from a locale's date format,
// and read from real locales compiled at test time into a folder of their own
// (chosen through LOCPATH and LC_ALL, which are looked at on every reading).
#include "platform/core/locale_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

struct FormatCase {
  const char* format;
  std::optional<int> order;
  std::optional<std::string> separator;
};

TEST(DateSettingsFromFormat, FollowTheDayMonthAndYearConversions) {
  const FormatCase cases[] = {
      {"%m/%d/%Y", 0, "/"},                        // en_US
      {"%d.%m.%Y", 1, "."},                        // de_DE
      {"%Y-%m-%d", 2, "-"},                        // sv_SE
      {"%Y年%m月%d日", 2, "/"},                    // ja_JP: its separators differ
      {"%m/%d/%y", 0, "/"},                        // C
      {"%D", 0, "/"},                              // %m/%d/%y
      {"%F", 2, "-"},                              // %Y-%m-%d
      {"%e.%m.%Y", 1, "."},                        // a day without its leading zero
      {"%-d/%-m/%Ey", 1, "/"},                     // flags and modifiers
      {"%Y. %m. %d.", 2, ". "},                    // a separator of two characters
      {"%d/%Y/%m", std::nullopt, "/"},             // an order the setting cannot say
      {"%Y%m%d", 2, ""},                           // no separator at all
      {"%%d %d-%m-%y", 1, "-"},                    // "%%" is a percent sign, not a conversion
      {"%a %d %b %Y", std::nullopt, std::nullopt}, // the month is a name: two fields
      {"", std::nullopt, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    const DateFormatSettings settings = DateSettingsFromFormat(c.format);
    EXPECT_EQ(settings.order, c.order) << c.format;
    EXPECT_EQ(settings.separator, c.separator) << c.format;
  }
}

std::u16string Setting(LCTYPE type) {
  // glibc's newlocale leaks its copy of LOCPATH on every call.
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabler;
#endif
  char16_t text[16] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16) > 0 ? text : u"(none)";
}

class RegionalDate : public testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "tallystrip-date-locales-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      folder_ = pattern;
  }
  static void TearDownTestSuite() {
    if (!folder_.empty())
      fs::remove_all(folder_);
  }

  void SetUp() override {
    for (const char* name : {"de_DE", "sv_SE"}) {
      const fs::path target = folder_ / (std::string(name) + ".UTF-8");
      if (!fs::exists(target / "LC_TIME"))
        std::system(("localedef -i " + std::string(name) + " -f UTF-8 '" + target.string() +
                     "' >/dev/null 2>&1")
                        .c_str());
      if (!fs::exists(target / "LC_TIME"))
        GTEST_SKIP() << "localedef cannot compile " << name << ".UTF-8 into " << folder_;
    }
  }
  void TearDown() override {
    Restore("LC_ALL", savedLcAll_);
    Restore("LOCPATH", savedLocPath_);
  }

  static std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  static inline fs::path folder_;
  std::optional<std::string> savedLcAll_ = Variable("LC_ALL");
  std::optional<std::string> savedLocPath_ = Variable("LOCPATH");
};

TEST_F(RegionalDate, ComesFromTheUsersTimeLocale) {
  const struct {
    const char* locale;
    std::u16string order, separator;
  } cases[] = {
      {"de_DE.UTF-8", u"1", u"."},
      {"sv_SE.UTF-8", u"2", u"-"},
      {"C.UTF-8", u"0", u"/"},
      {"xx_NOWHERE.UTF-8", u"(none)", u"(none)"},
  };
  setenv("LOCPATH", folder_.c_str(), 1);
  for (const auto& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(Setting(LOCALE_IDATE), c.order) << c.locale;
    EXPECT_EQ(Setting(LOCALE_SDATE), c.separator) << c.locale;
  }
}

} // namespace
