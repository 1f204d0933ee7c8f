// TClipboard: the desktop clipboard's text, read and written as UTF-8.
#pragma once

#include <string>

class TClipboard {
public:
  // The clipboard's text; empty when it holds none or its owner does not answer.
  std::string AsText();
  void SetAsText(const std::string& text);
};

TClipboard* Clipboard();
