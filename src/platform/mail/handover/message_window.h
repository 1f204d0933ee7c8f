// Telling the user what tmail.exe did: a line on stderr and, when there is a
// display, the same text in a small window that waits for them to close it.
#pragma once

#include <string>

void TellUser(const std::string& text, const std::string& caption = "tmail.exe");
