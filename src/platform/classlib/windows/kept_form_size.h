// A sizeable form's size kept across starts in a file the program names, as
// "WIDTH HEIGHT" in device pixels, so that a window the user made larger opens
// that large again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TCustomForm;

struct TKeptSize {
  int Width = 0, Height = 0;
};

// The size a file's text gives, no smaller than least and no larger than most
// (least wins where they cross); none when the text is no such pair.
std::optional<TKeptSize> ParseKeptSize(std::string_view text, TKeptSize least, TKeptSize most);

// Puts the size stored at path on the form now, within its Constraints'
// minimum and the host's work area (a missing or garbled file leaves the form
// as it is), then writes every new size of the form there, a moment after the
// resizing stops. A write goes to a new file renamed over the old one, so a
// kill at any point leaves one whole file. REQUIRES: the environment in
// force outlives the form.
void KeepFormSize(TCustomForm& form, const std::string& path);
