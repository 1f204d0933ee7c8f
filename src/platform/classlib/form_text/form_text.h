// Form data as text, for the form compiler and the tests; the program itself
// reads only the binary form (form_stream.h).
//
// Text form data (what the repository keeps):
//   object Form1: TForm1
//     Left = 264                      integer
//     Value = 0.5                     float (has a "." or an exponent)
//     Stretch = True                  boolean
//     Caption = 'it''s'#13#10'x'      string: quoted runs and #byte codes
//     BorderStyle = bsSingle          identifier
//     BorderIcons = [biSystemMenu]    set
//     object Memo1: TMemo ... end     nested object
//   end
#pragma once

#include "platform/classlib/forms/form_stream.h"
#include "platform/classlib/forms/form_tree.h"

#include <string>

// Throws EReadError, naming the line, on text that is not form data.
TFormObject ParseFormText(const std::string& text);
std::string FormatFormText(const TFormObject& root);
