// keytrace: drives the real calculator engine from the command line, for
// people exploring it and for golden tests. See tools/README.md.
#include "key_script.h"
#include "trace.h"

#include "calculator/calc_pictures.h"
#include "calculator/engine/number_format.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: keytrace [--precision N] [--separator C] [--value V] [--memory M]\n"
    "                [--layout none|normal|simple] [--final | --tape] [KEYS]\n";

// Never returns, so callers can use a value right after checking it. The exit code is the same 2
// as for a malformed key string.
[[noreturn]] void UsageError(const std::string& message) {
  std::cerr << "keytrace: " << message << '\n' << kUsage;
  std::exit(2);
}

// from_chars ignores the locale and the chosen separator, so the point is the only decimal mark.
// The whole text must be used up: 1,5 stops at the comma and is refused.
std::optional<double> ReadDecimal(std::string_view text) {
  double value;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

// The upper limit is the largest value that survives the later cast to uint8_t.
std::optional<int> ReadPrecision(std::string_view text) {
  int value;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
    return std::nullopt;
  return value;
}

// Unset keys mean that key strings are read from standard input; an empty key string is set and is
// run.
struct Arguments {
  TraceOptions options;
  std::optional<std::string> keys;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only two leading dashes mark an option, so -5 is a key string. After a bare -- even a text
    // starting with two dashes is one.
    if (optionsEnded || arg.rfind("--", 0) != 0) {
      if (args.keys)
        UsageError("more than one key string");
      args.keys = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string value;
    // Accepts --precision=4 as well as --precision 4: the part after the sign becomes the value,
    // and arg is cut back to the option's name.
    const size_t equals = arg.find('=');
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    // The options without a value are handled before the next argument is fetched, so --final 1+1=
    // keeps its key string.
    if (arg == "--final") {
      args.options.final = true;
      continue;
    }
    if (arg == "--tape") {
      args.options.tape = true;
      continue;
    }
    if (equals == std::string::npos) {
      if (i + 1 >= argc)
        UsageError(arg + " needs a value");
      value = argv[++i];
    }
    if (arg == "--precision") {
      const auto precision = ReadPrecision(value);
      if (!precision)
        UsageError("--precision takes a whole number from 0 to 255");
      args.options.precision = *precision;
    } else if (arg == "--separator") {
      if (value.size() != 1)
        UsageError("--separator takes exactly one character");
      // Takes effect at once for the whole program instead of being kept in the options.
      SetDecimalSeparator(value[0]);
    } else if (arg == "--value" || arg == "--memory") {
      const auto number = ReadDecimal(value);
      if (!number)
        UsageError(arg + " takes a decimal number written with \".\"");
      (arg == "--value" ? args.options.value : args.options.memory) = *number;
      // The flag records that the option was given, so --value 0 presets too.
      args.options.preset = true;
    } else if (arg == "--layout") {
      if (value == "normal")
        args.options.layout = clNormal;
      else if (value == "simple")
        args.options.layout = clSimple;
      else if (value == "none")
        args.options.layout.reset();
      else
        UsageError("unknown layout \"" + value + "\" (known: none, normal, simple)");
    } else {
      UsageError("unknown option " + arg);
    }
  }
  // Checked after the loop so that the order of the two options doesn't matter.
  if (args.options.final && args.options.tape)
    UsageError("--final and --tape print different things; give one of them");
  return args;
}

// The whole string is parsed before any key is run, so a malformed one prints nothing on standard
// output.
bool RunOne(const std::string& script, const TraceOptions& options, const std::string& where) {
  std::string error;
  const auto tokens = ParseKeyScript(script, error);
  if (!tokens) {
    std::cerr << "keytrace: " << where << error << '\n';
    return false;
  }
  RunKeyString(*tokens, options, std::cout);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // Set before the arguments are read, so that --separator can replace it.
  SetDecimalSeparator('.');
  RegisterCalculatorPictures();
  const Arguments args = ParseArguments(argc, argv);
  if (args.keys)
    return RunOne(*args.keys, args.options, "") ? 0 : 2;

  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    // Full traces need an empty line between them; --final writes one line per string, and each
    // tape already ends with an empty line.
    if (number > 1 && !args.options.final && !args.options.tape)
      std::cout << '\n';
    // The first malformed line ends the batch; results of earlier lines have already been written.
    if (!RunOne(line, args.options, "line " + std::to_string(number) + ": "))
      return 2;
  }
  return 0;
}
