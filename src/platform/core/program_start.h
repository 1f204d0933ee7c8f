// Starting another program without a shell and without waiting for it: the
// common ground of CreateProcessW and ShellExecuteEx.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

bool IsExecutableFile(const std::string& path);

// The file that a program name stands for. A name with "/" is a path and is
// taken as it is; a bare name is looked up beside the running executable
// first, so that a PATH entry cannot shadow the program's own helpers, then
// in each PATH folder. Only executable regular files count.
std::optional<std::string> FindProgram(const std::string& name);

// Starts file with exactly these arguments (args[0] included). The program
// inherits the environment, the working folder and descriptors 0 to 2 only,
// with an empty signal mask and default signal actions. It is never our
// child when this returns, so it can never become a zombie of ours.
// Returns 0 and the program's process id, or the errno of the refusal.
int StartDetached(const std::string& file, const std::vector<std::string>& args, pid_t& pid);
