// Finding the file that a program name stands for: the common ground of
// CreateProcessW and ShellExecuteEx.
#pragma once

#include <optional>
#include <string>

bool IsExecutableFile(const std::string& path);

// The file that a program name stands for. A name with "/" is a path and is
// taken as it is; a bare name is looked up beside the running executable
// first, so that a PATH entry cannot shadow the program's own helpers, then
// in each PATH folder. Only executable regular files count.
std::optional<std::string> FindProgram(const std::string& name);
