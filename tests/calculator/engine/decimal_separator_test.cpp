// The decimal symbol comes from the user's locale. Real locales are compiled
// at test time into a folder of their own and chosen through LOCPATH and
// LC_ALL, which the locale reader looks at on every call. The calculator's
// separator is read once per process, so each reading of it runs in a child
// process (a death test that re-runs this program).
#include "calculator/engine/number_format.h"
#include "platform/core/locale_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

// A child re-running this program finds its parent's compiled locales here.
constexpr char kLocaleFolderVariable[] = "TALLYSTRIP_TEST_LOCALE_FOLDER";

// de_DE writes ","; ps_AF writes U+066B, two bytes in UTF-8.
constexpr const char* kCompiledLocales[] = {"de_DE", "ps_AF"};

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// glibc's newlocale leaks its copy of LOCPATH on every call; only these tests
// set LOCPATH, so the leak checker looks away from those calls alone.
template <class Read>
auto IgnoringLocPathLeak(Read read) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabler;
#endif
  return read();
}

class UserLocale : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (const std::optional<std::string> inherited = Variable(kLocaleFolderVariable)) {
      folder_ = *inherited;
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "tallystrip-locales-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    folder_ = pattern;
    ownsFolder_ = true;
    setenv(kLocaleFolderVariable, folder_.c_str(), 1);
  }

  static void TearDownTestSuite() {
    if (!ownsFolder_)
      return;
    fs::remove_all(folder_);
    unsetenv(kLocaleFolderVariable);
    ownsFolder_ = false;
  }

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : kCompiledLocales)
      if (!Compile(name))
        GTEST_SKIP() << "localedef cannot compile " << name << ".UTF-8 into " << folder_;
  }

  void TearDown() override {
    Restore("LC_ALL", savedLcAll_);
    Restore("LOCPATH", savedLocPath_);
  }

  static void Use(const char* locale) {
    setenv("LOCPATH", folder_.c_str(), 1);
    setenv("LC_ALL", locale, 1);
  }

private:
  // A child finds the locale already compiled by its parent.
  static bool Compile(const std::string& name) {
    if (folder_.empty())
      return false;
    const fs::path target = fs::path(folder_) / (name + ".UTF-8");
    if (!fs::exists(target / "LC_NUMERIC")) {
      const std::string command =
          "localedef -i " + name + " -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
      std::system(command.c_str());
    }
    return fs::exists(target / "LC_NUMERIC");
  }

  static inline std::string folder_;
  static inline bool ownsFolder_ = false;
  std::optional<std::string> savedLcAll_ = Variable("LC_ALL");
  std::optional<std::string> savedLocPath_ = Variable("LOCPATH");
};

struct SymbolCase {
  const char* locale;
  std::u16string symbol; // empty: the setting cannot be read
};

TEST_F(UserLocale, RegionalDecimalSymbolIsTheLocalesWholeSymbol) {
  const SymbolCase cases[] = {
      {"de_DE.UTF-8", u","},
      {"C", u"."},
      {"ps_AF.UTF-8", u"\u066B"},
      {"xx_NOWHERE.UTF-8", u""},
  };
  for (const SymbolCase& c : cases) {
    Use(c.locale);
    char16_t symbol[8] = {};
    const int units = IgnoringLocPathLeak(
        [&] { return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8); });
    EXPECT_EQ(units, c.symbol.empty() ? 0 : static_cast<int>(c.symbol.size()) + 1) << c.locale;
    EXPECT_EQ(std::u16string(symbol), c.symbol) << c.locale;
  }
}

struct SeparatorCase {
  const char* locale;
  char separator;
};

TEST_F(UserLocale, CalculatorTakesOnlyAOneCharacterAsciiSymbol) {
  const SeparatorCase cases[] = {
      {"de_DE.UTF-8", ','},
      {"C", '.'},
      {"ps_AF.UTF-8", '.'},
      {"xx_NOWHERE.UTF-8", '.'},
  };
  for (const SeparatorCase& c : cases) {
    Use(c.locale);
    EXPECT_EXIT(std::exit(IgnoringLocPathLeak(DecimalSeparator)),
                testing::ExitedWithCode(c.separator), "")
        << c.locale;
  }
}

TEST_F(UserLocale, CalculatorKeepsTheSeparatorReadAtFirstUse) {
  Use("de_DE.UTF-8");
  EXPECT_EXIT(
      {
        IgnoringLocPathLeak(DecimalSeparator);
        setenv("LC_ALL", "C", 1);
        std::exit(IgnoringLocPathLeak(DecimalSeparator));
      },
      testing::ExitedWithCode(','), "");
}

} // namespace
