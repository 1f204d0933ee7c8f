// Running a program for a test with exactly the environment given, its
// stdout and stderr collected in a file.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

struct ProgramRun {
  int status = -1; // the exit status, or -1 when it did not exit normally
  std::string output;
};

using Environment = std::map<std::string, std::string>;

// This process's environment less the variables named: a display, say.
inline Environment CurrentEnvironment(const std::vector<std::string>& without = {}) {
  Environment variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    const size_t equals = variable.find('=');
    // Splits at the first equals sign only, since a value may hold more: "A=b=c" gives A the value
    // "b=c".
    variables[variable.substr(0, equals)] = variable.substr(equals + 1);
  }
  for (const std::string& name : without)
    variables.erase(name);
  return variables;
}

// Returns without waiting: the process id, or -1 when the start failed. The id must go to
// FinishProgram, which collects the exit status. The program is named by path, as posix_spawn does
// not search PATH.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const Environment& environment, const std::filesystem::path& output) {
  std::vector<std::string> argvText{program}, envText;
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  for (const auto& [name, value] : environment)
    envText.push_back(name + "=" + value);
  // These pointers refer to the strings' own buffers, so they are taken only once argvText and
  // envText have stopped growing.
  std::vector<char*> argv, envp;
  for (std::string& text : argvText)
    argv.push_back(text.data());
  for (std::string& text : envText)
    envp.push_back(text.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Has to follow the opening of descriptor 1, so that stderr shares that file and its write
  // position.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline ProgramRun FinishProgram(pid_t pid, const std::filesystem::path& output) {
  ProgramRun run;
  int status = 0;
  // The test for a positive id matters: waitpid with -1 would wait for some other child. After
  // death by a signal the status stays -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  std::ifstream in(output, std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const Environment& environment, const std::filesystem::path& output) {
  return FinishProgram(StartProgram(program, arguments, environment, output), output);
}
