// Environment variables the program sets for the toolkits it draws with (GTK's
// scale for the file dialog). The programs it starts get the user's
// environment as it was, without them.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Sets the variables for this process, unless the user set any of them: a
// toolkit reads them together, and the user's own choice wins whole. Values
// set here before are replaced.
void SetToolkitVariables(const std::vector<std::pair<std::string, std::string>>& variables);

// This process's environment ("NAME=value") less what SetToolkitVariables set.
std::vector<std::string> EnvironmentForStartedPrograms();
