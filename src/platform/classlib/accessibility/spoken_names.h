// The names a screen reader speaks for a push button's caption: a calculator
// key's symbol becomes the words for it ("+" is "plus"); other captions stay.
// A key that shows a picture in place of its caption is named by its picture.
#pragma once

#include <string>

std::string SpokenName(const std::string& caption);
// The name of a label: an indicator's letter is spoken as its word (the
// calculator's "M" is "memory", shown while memory holds a value), and an
// empty label as the indicator's other state ("memory empty").
std::string SpokenLabelName(const std::string& caption);
// The name of a button that shows only a picture, from the picture's source
// ("XPM/btncalcplus" is "plus"); empty for a picture it does not know.
std::string SpokenPictureName(const std::string& pictureSource);
