// Reading what process_recorder wrote, for the tests that start programs.
#pragma once

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// One record as read back from its file. A field whose line is absent keeps its default, so an
// empty record has argc 0 and pid 0.
struct ProcessRecord {
  int argc = 0;
  std::vector<std::string> argv;
  std::vector<std::string> env; // "NAME=value"
  // Kept as the recorder's text: fds and blocked are comma-separated numbers such as "0,1,2", and
  // sigint is "default", "ignore" or "handler".
  std::string fds, blocked, sigint;
  long pid = 0, ppid = 0;
};

// Two hex digits make one byte, so "2d54" gives "-T"; a last odd digit is dropped. Hex keeps a
// newline inside an argument from ending its line in the record.
inline std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

inline ProcessRecord ReadRecord(const std::filesystem::path& file) {
  ProcessRecord record;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "argc")
      record.argc = std::stoi(value);
    else if (key == "argv")
      record.argv.push_back(FromHex(value));
    else if (key == "env")
      record.env.push_back(FromHex(value));
    else if (key == "fds")
      record.fds = value;
    else if (key == "blocked")
      record.blocked = value;
    else if (key == "sigint")
      record.sigint = value;
    else if (key == "pid")
      record.pid = std::stol(value);
    else if (key == "ppid")
      record.ppid = std::stol(value);
  }
  return record;
}

// The finished records in folder, by file name (the writer's pid).
inline std::map<std::string, std::filesystem::path> Records(const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> records;
  // A ".part" file is still being written; the recorder renames it only after closing it.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".part")
      records[entry.path().filename().string()] = entry.path();
  return records;
}

// Waits until count records are there (a started program runs on its own).
inline std::map<std::string, std::filesystem::path>
AwaitRecords(const std::filesystem::path& folder, size_t count = 1) {
  // Gives up after 2000 waits of 5 ms, about ten seconds, and returns what is there, so callers
  // must check the size themselves.
  for (int i = 0; i < 2000 && Records(folder).size() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Records(folder);
}

// Children of this process that still exist, zombies included.
inline std::vector<long> ChildProcesses() {
  std::vector<long> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text))
      continue;
    // The program's name stands in parentheses and may itself hold ')' or spaces, so the last ')'
    // ends it: "42 (a) b) S 7" gives state S and parent 7.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
      continue;
    char state;
    long ppid;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == getpid())
      children.push_back(std::stol(entry.path().filename().string()));
  }
  return children;
}

// A fresh empty folder under the system's temporary folder.
inline std::filesystem::path MakeTempFolder() {
  // mkdtemp replaces the X's in place, so it needs a string it can write to.
  std::string pattern = (std::filesystem::temp_directory_path() / "tallystrip-XXXXXX").string();
  return mkdtemp(pattern.data());
}
