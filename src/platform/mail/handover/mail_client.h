// Handing a new message to the desktop's mail client through xdg-email.
#pragma once

#include <string>

// The longest argument the kernel passes to a program: 128 KiB with its NUL.
constexpr size_t kMaxArgumentBytes = 131071;

// Runs `xdg-email URI`, the URI as its single operand, and waits for it.
// True when it was found on PATH, started and exited with status 0. Its
// --subject and --body options are never used: xdg-email runs their values
// through the shell's echo, which on Debian interprets backslash sequences
// (a "\c" would end the text there), whereas a fully percent-encoded URI
// holds no backslash at all.
bool HandToMailClient(const std::string& mailtoUri);
