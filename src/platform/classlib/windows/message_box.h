// Message boxes as class-library forms shown modally: the general error
// report and NoticeBox. Their text keeps its exact bytes (Text()); on screen
// CR LF, CR and LF each break the line.
#pragma once

#include "platform/classlib/windows/form.h"

#include <string>

enum TMsgBoxButtons { mbOK, mbOKCancel };
enum TMsgBoxIcon { miNone, miError };

class TMessageForm : public TForm {
public:
  TMessageForm(TComponent* AOwner, const std::string& text, const std::string& caption,
               TMsgBoxButtons buttons, TMsgBoxIcon icon);

  const std::string& Text() const { return text_; }
  TMsgBoxIcon Icon() const { return icon_; }

private:
  std::string text_;
  TMsgBoxIcon icon_;
};

// Shows the box modally over the owner (or the main form) and returns mrOk or
// mrCancel; closing it by its title bar is mrCancel.
int MessageBox(TCustomForm* owner, const std::string& text, const std::string& caption,
               TMsgBoxButtons buttons, TMsgBoxIcon icon);

// A message with an OK button only and no icon; returns when it is closed.
void NoticeBox(TCustomForm* owner, const std::string& text, const std::string& caption);
