// Where a desktop program keeps the user's files that are not documents.
#pragma once

#include <string>

// The folder for state that should outlive a crash but is no document:
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state. Empty
// when neither that variable nor HOME gives a place.
std::string UserStateFolder();
