// Handing a new message to the desktop's mail client through xdg-email.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The longest mailto: URI handed over, with room to spare: a claws-mail
// already running takes a URI of at most 8189 bytes whole and silently cuts
// a longer one (one that starts with it takes 102405); xdg-email's own
// "attach" parameter counts in it.
constexpr size_t kMaxMailtoBytes = 8000;

// What `xdg-email --attach path` adds to the URI at most: "&attach=" and the
// path, each byte percent-encoded.
size_t AttachmentUriBytes(const std::string& path);

// Runs `xdg-email [--attach FILE] URI` and waits for it. True when it was
// found on PATH, started and exited with status 0. Its --subject and --body
// options are never used: xdg-email runs their values through the shell's
// echo, which on Debian interprets backslash sequences (a "\c" would end the
// text there), whereas a fully percent-encoded URI holds no backslash at all.
bool HandToMailClient(const std::string& mailtoUri, const std::optional<std::string>& attachment);
