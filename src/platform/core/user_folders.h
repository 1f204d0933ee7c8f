// Where a desktop program finds the user's folders.
#pragma once

#include <string>

// The folder for state that should outlive a crash but is no document:
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state. Empty
// when neither that variable nor HOME gives a place.
std::string UserStateFolder();

// The folder for the user's data files: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share. Empty when neither gives a place.
std::string UserDataFolder();

// The folder the user keeps documents in, where file dialogs start: the
// desktop's Documents folder (XDG_DOCUMENTS_DIR in user-dirs.dirs of
// $XDG_CONFIG_HOME, else ~/.config) when it exists, else the home folder,
// else "/".
std::string UserDocumentsFolder();
