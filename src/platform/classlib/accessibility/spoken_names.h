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
// The name of a control without a caption of its own (a list, an edit), from
// its component name: "FolderList" is "folder", its words lower-cased and a
// last word that only says the control's kind left out. A designer's default
// name ending in a number ("Memo1") names nothing.
std::string SpokenComponentName(const std::string& componentName);
