#include "platform/core/user_folders.h"

#include <cstdlib>

std::string UserStateFolder() {
  // A relative path in the variable is to be ignored, as the desktop's
  // base-directory convention says.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
    return state;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.local/state";
  return "";
}
