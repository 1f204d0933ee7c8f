// Runs a shell command line for a test and collects its exit status and its
// output (stdout and stderr together).
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct CommandResult {
  int status; // the exit status, or -1 when it did not exit normally
  std::string output;
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return result;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The text in single quotes, safe as one word of a shell command line.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The dynamic section's entries of one tag of an ELF file, e.g. "NEEDED" or
// "RUNPATH", as readelf prints them; none when readelf fails.
inline std::vector<std::string> DynamicEntries(const std::string& file, const std::string& tag) {
  const CommandResult result = RunCommand("readelf -d -W " + Quoted(file));
  std::vector<std::string> entries;
  if (result.status != 0)
    return entries;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("(" + tag + ")") == std::string::npos)
      continue;
    const size_t open = line.find('['), close = line.rfind(']');
    entries.push_back(open != std::string::npos && close > open
                          ? line.substr(open + 1, close - open - 1)
                          : line.substr(line.find(')') + 1));
  }
  return entries;
}
