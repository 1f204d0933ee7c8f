// File-name patterns as the device matches them: "*" is any run of
// characters, "?" exactly one, ASCII letters match either case, and "*.*"
// matches every name, with or without a dot.
#pragma once

#include <string_view>

bool NameMatchesPattern(std::string_view name, std::string_view pattern);
