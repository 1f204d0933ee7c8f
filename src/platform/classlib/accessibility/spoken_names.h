// The names a screen reader speaks for a push button's caption: a calculator
// key's symbol becomes the words for it ("+" is "plus"); other captions stay.
#pragma once

#include <string>

std::string SpokenName(const std::string& caption);
