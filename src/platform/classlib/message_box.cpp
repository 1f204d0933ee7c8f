/*
 * Builds a modal dialog sized to its message and reports how it was answered. The form's
 * constructor measures the wrapped text first, because the button row, the width and the height
 * all follow from that size. MessageBox then chooses where the form is centred, runs it and
 * reduces its modal result to mrOk or mrCancel; NoticeBox takes the same path with one button and
 * drops the answer.
 */
#include "platform/classlib/message_box.h"

#include "platform/classlib/button.h"
#include "platform/classlib/fltk_bridge.h"
#include "platform/classlib/label.h"
#include "platform/core/device_profile.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>

namespace {

constexpr int margin = 10;
constexpr int iconSize = 32;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 24;

// The screen text of a message: every line end becomes the one FLTK breaks at.
std::string ScreenText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // CR LF counts as one line end, or each would show as a blank line.
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A red disc with a white cross: the error sign.
class TErrorSign : public TControl {
public:
  explicit TErrorSign(TComponent* AOwner)
      : TControl(AOwner, NewWidget<Fl_Box>(0, 0, iconSize, iconSize)) {
    Widget().box(FL_OVAL_BOX);
    // TColor keeps red in the low byte, so this is red.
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

  auto* label = new TLabel(this);
  label->SetName("MessageText");
  label->SetWordWrap(true);
  label->SetCaption(ScreenText(text));
  // fl_measure works with FLTK's current font, so the label's own must be set before it.
  fl_font(label->Widget().labelfont(), label->Widget().labelsize());
  const int maxTextWidth =
      DeviceProfile.ScreenWidth - 4 * margin - (icon == miError ? iconSize + margin : 0);
  // The width goes in as the wrapping limit and comes back as the width used, so a short message
  // gives a narrow form.
  int textWidth = maxTextWidth, textHeight = 0;
  fl_measure(label->Widget().label(), textWidth, textHeight, 0);
  int x = margin;
  if (icon == miError) {
    auto* sign = new TErrorSign(this);
    sign->SetName("ErrorSign");
    sign->SetParent(this);
    sign->SetBounds(margin, margin, iconSize, iconSize);
    x += iconSize + margin;
  }
  label->SetParent(this);
  label->SetBounds(x, margin, textWidth, std::max(textHeight, iconSize));

  const int count = buttons == mbOK ? 1 : 2;
  const int buttonsWidth = count * buttonWidth + (count - 1) * margin;
  // Two buttons take 2 * 60 + 10 = 130, so their form is at least 150 wide however short the text.
  const int width = std::max(x + textWidth + margin, buttonsWidth + 2 * margin);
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
    // The last button is the cancel one; with mbOK that is OK itself, still giving mrOk.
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
  // Whatever else ended the dialog counts as a cancel.
  return result == mrOk ? mrOk : mrCancel;
}

void NoticeBox(TCustomForm* owner, const std::string& text, const std::string& caption) {
  MessageBox(owner, text, caption, mbOK, miNone);
}
