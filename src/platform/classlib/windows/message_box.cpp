#include "platform/classlib/windows/message_box.h"

#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/host/clipboard.h"
#include "platform/classlib/host/fltk_bridge.h"
#include "platform/core/device_profile.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int margin = 10;
constexpr int iconSize = 32;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 24;
// FLTK draws a left-aligned label this far in from either side.
constexpr int labelInset = 3;
constexpr char copyKey = 3; // Ctrl+C
// Beside its caption a title bar holds the window's icon and its close button.
constexpr int titleBarButtons = 2 * buttonHeight;

// The screen text of a message: every line end becomes the one FLTK breaks at.
std::string ScreenText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A word's pieces, each but the last ending in "/": where a path may break.
std::vector<std::string> PathPieces(const std::string& word) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t slash; (slash = word.find('/', start)) != std::string::npos; start = slash + 1)
    pieces.push_back(word.substr(start, slash + 1 - start));
  if (start < word.size() || pieces.empty())
    pieces.push_back(word.substr(start));
  return pieces;
}

// Breaks one line of text into lines no wider than `width` in the current
// font: at spaces, else after a "/" (a path), else, for a piece wider than a
// line on its own, between characters.
void WrapLine(const std::string& line, int width, std::vector<std::string>& out) {
  const auto fits = [&](const std::string& s) {
    return fl_width(s.c_str(), int(s.size())) <= width;
  };
  std::string current;
  bool lineStarted = false; // even by an empty word, so that spaces are kept
  for (size_t i = 0; i <= line.size();) {
    size_t end = line.find(' ', i);
    if (end == std::string::npos)
      end = line.size();
    const std::vector<std::string> pieces = PathPieces(line.substr(i, end - i));
    for (size_t p = 0; p < pieces.size(); ++p) {
      const std::string joined = current + (p == 0 && lineStarted ? " " : "") + pieces[p];
      if (fits(joined)) {
        current = joined;
        lineStarted = true;
        continue;
      }
      if (lineStarted)
        out.push_back(current);
      current.clear();
      lineStarted = true;
      const std::string& piece = pieces[p];
      for (size_t c = 0; c < piece.size();) {
        const size_t length = std::max(1, fl_utf8len1(piece[c]));
        const std::string longer = current + piece.substr(c, length);
        if (!current.empty() && !fits(longer)) {
          out.push_back(current);
          current = piece.substr(c, length);
        } else {
          current = longer;
        }
        c += length;
      }
    }
    i = end + 1;
  }
  out.push_back(current);
}

// The text as it is drawn: each line break kept and every line fitted into `width`.
std::string WrappedText(const std::string& screenText, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = screenText.find('\n', start)) != std::string::npos; start = end + 1)
    WrapLine(screenText.substr(start, end - start), width, lines);
  WrapLine(screenText.substr(start), width, lines);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i ? "\n" : "") + lines[i];
  return out;
}

// The room the caption takes in the title bar, in device pixels: window
// managers draw it bold, near the size of the text.
int CaptionWidth(const std::string& caption, int textSize) {
  fl_font(FL_HELVETICA_BOLD, textSize);
  const int width = ToDevicePixels(int(fl_width(caption.c_str(), int(caption.size()))));
  return margin + width + margin + titleBarButtons;
}

// A red disc with a white cross: the error sign.
class TErrorSign : public TControl {
public:
  explicit TErrorSign(TComponent* AOwner)
      : TControl(AOwner, NewWidget<Fl_Box>(0, 0, iconSize, iconSize)) {
    Widget().box(FL_OVAL_BOX);
    SetColor(0x0000CC);
    SetCaption("X");
    Font().SetStyle(fsBold);
    Font().SetSize(14);
    Font().SetColor(clWhite);
  }
};

} // namespace

TMessageForm::TMessageForm(TComponent* AOwner, const std::string& text, const std::string& caption,
                           TMsgBoxButtons buttons, TMsgBoxIcon icon)
    : TForm(AOwner), text_(text), icon_(icon) {
  SetBorderStyle(bsDialog);
  SetCaption(caption);
  SetPosition(poMainFormCenter);
  // Ctrl+C copies the message, as desktop message boxes let a user do, so a
  // report or a saved file's path can be pasted elsewhere.
  SetKeyPreview(true);
  OnKeyPress = [this](TObject*, char& key) {
    if (key == copyKey) {
      Clipboard()->SetAsText(text_);
      key = 0;
    }
  };

  // The text is measured in the font it is drawn with, so only once the label
  // sits on the form and has taken the form's font.
  auto* label = new TLabel(this);
  label->SetName("MessageText");
  label->SetParent(this);
  fl_font(label->Widget().labelfont(), label->Widget().labelsize());
  const int maxTextWidth = DeviceProfile.ScreenWidth - 4 * margin - 2 * labelInset -
                           (icon == miError ? iconSize + margin : 0);
  label->SetCaption(WrappedText(ScreenText(text), ToHostPixels(maxTextWidth)));
  int textWidth = 0, textHeight = 0;
  fl_measure(label->Widget().label(), textWidth, textHeight, 0);
  textWidth = ToDevicePixels(textWidth) + 2 * labelInset;
  textHeight = ToDevicePixels(textHeight);
  int x = margin;
  if (icon == miError) {
    auto* sign = new TErrorSign(this);
    sign->SetName("ErrorSign");
    sign->SetParent(this);
    sign->SetBounds(margin, margin, iconSize, iconSize);
    x += iconSize + margin;
  }
  label->SetBounds(x, margin, textWidth, std::max(textHeight, iconSize));

  const int count = buttons == mbOK ? 1 : 2;
  const int buttonsWidth = count * buttonWidth + (count - 1) * margin;
  const int width = std::min(std::max({x + textWidth + margin, buttonsWidth + 2 * margin,
                                       CaptionWidth(caption, label->Widget().labelsize())}),
                             DeviceProfile.ScreenWidth - 2 * DeviceProfile.BorderWidth);
  const int buttonTop = margin + std::max(textHeight, iconSize) + margin;
  int left = (width - buttonsWidth) / 2;
  struct ButtonChoice {
    const char* caption;
    int result;
  };
  const ButtonChoice choices[] = {{"OK", mrOk}, {"Cancel", mrCancel}};
  for (int i = 0; i < count; ++i) {
    auto* button = new TButton(this);
    button->SetName(i == 0 ? "OKButton" : "CancelButton");
    button->SetCaption(choices[i].caption);
    button->SetModalResult(choices[i].result);
    button->SetDefault(i == 0);
    button->SetCancel(i == count - 1);
    button->SetParent(this);
    button->SetBounds(left, buttonTop, buttonWidth, buttonHeight);
    left += buttonWidth + margin;
  }
  SetClientWidth(width);
  SetClientHeight(buttonTop + buttonHeight + margin);
}

int MessageBox(TCustomForm* owner, const std::string& text, const std::string& caption,
               TMsgBoxButtons buttons, TMsgBoxIcon icon) {
  auto form = std::make_unique<TMessageForm>(owner, text, caption, buttons, icon);
  form->SetPosition(owner ? poOwnerFormCenter : poMainFormCenter);
  const int result = form->ShowModal();
  return result == mrOk ? mrOk : mrCancel;
}

void NoticeBox(TCustomForm* owner, const std::string& text, const std::string& caption) {
  MessageBox(owner, text, caption, mbOK, miNone);
}
