/*
 * Shows notice boxes over a small form and checks how their text is wrapped and how wide they are.
 * Each test hands ShowNotice a callback, which runs while the box is open and inspects the box and
 * its label. FLTK measures text in host pixels while the controls report device pixels, so widths
 * go through ToHostPixels before the two are compared.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/core/device_profile.h"

#include <gtest/gtest.h>
// After gtest: it pulls in X11, whose macros gtest's own names collide with.
#include <FL/fl_draw.H>

#include <functional>
#include <string>

namespace {

// Whether every line break in `shown` that `text` does not have falls at a
// space (dropped) or after a "/"; the text's own characters all in order.
testing::AssertionResult BreaksAtSpacesAndSlashes(const std::string& text,
                                                  const std::string& shown) {
  // `at` is how far into `text` the shown lines have matched. For "Saved /home" shown as "Saved"
  // and "/home", the first line moves it to 5, the space there is skipped, and the second line is
  // compared from 6.
  size_t at = 0;
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = shown.find('\n', start);
    const std::string line = shown.substr(start, end - start);
    if (text.compare(at, line.size(), line) != 0)
      return testing::AssertionFailure() << "\"" << line << "\" is not next in the text";
    at += line.size();
    if (end == std::string::npos || at == text.size())
      break;
    if (text[at] == ' ' || text[at] == '\r')
      ++at;
    else if (text[at - 1] != '/')
      return testing::AssertionFailure() << "broken inside a word after \"" << line << "\"";
  }
  return testing::AssertionSuccess();
}

// Shows a notice over a form on the device screen and hands the box to `look`.
void ShowNotice(const std::string& text, const std::string& caption,
                const std::function<void(TMessageForm&, TLabel&)>& look) {
  TForm owner(nullptr);
  owner.SetBounds(0, 26, 238, 268);
  owner.Show();
  bool seen = false;
  // The script has to be queued before NoticeBox, which returns only once the box is closed; the
  // modal result set at the script's end closes it.
  PushModalScript([&](TCustomForm& form) {
    seen = true;
    auto& box = dynamic_cast<TMessageForm&>(form);
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("MessageText"));
    ASSERT_NE(label, nullptr);
    look(box, *label);
    form.SetModalResult(mrOk);
  });
  NoticeBox(&owner, text, caption);
  // Without this, a box that never appeared would skip the checks in `look` and still pass.
  EXPECT_TRUE(seen);
}

TEST(MessageBox, PathsBreakAtSpacesAndSlashesBeforeInsideAName) {
  const std::string texts[] = {
      "Saved /home/margaret/Documents/household/expenses-2024.txt",
      "Saved /home/user/Documents/a-rather-long-folder-name/receipt of the week.txt",
      "Unable to create file \"/media/usb-stick/backups/tallystrip/receipts/today.txt\"",
  };
  for (const std::string& text : texts)
    ShowNotice(text, "", [&](TMessageForm&, TLabel& label) {
      const std::string shown = label.Caption();
      // A text that fitted on one line would pass the next check without testing a break.
      EXPECT_NE(shown.find('\n'), std::string::npos) << "too short to test: " << text;
      EXPECT_TRUE(BreaksAtSpacesAndSlashes(text, shown)) << shown;
      // fl_width measures in the current font, so the label's own has to be selected first.
      fl_font(label.Widget().labelfont(), label.Widget().labelsize());
      for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = shown.find('\n', start);
        const std::string line = shown.substr(start, end - start);
        EXPECT_LE(fl_width(line.c_str()), ToHostPixels(label.Width()) - 2 * 3) << line;
      }
    });
}

TEST(MessageBox, IsWideEnoughForItsCaptionWithinTheScreen) {
  struct Case {
    std::string text, caption;
  } cases[] = {
      {"", "Sending.."},
      {"OK", "receipt.txt sending.."},
      {"Sent.", "A caption far longer than the device's screen could ever show"},
  };
  for (const Case& c : cases)
    ShowNotice(c.text, c.caption, [&](TMessageForm& box, TLabel& label) {
      fl_font(FL_HELVETICA_BOLD, label.Widget().labelsize());
      // The caption, with room for the window's icon and close button.
      const int needed = int(fl_width(c.caption.c_str())) + ToHostPixels(40);
      // A caption too long for the screen need not fit: the box then has to come only within two
      // device pixels of the screen's width.
      EXPECT_GE(ToHostPixels(box.ClientWidth()),
                std::min(needed, ToHostPixels(DeviceProfile.ScreenWidth - 2)))
          << c.caption;
      EXPECT_LE(box.Width(), DeviceProfile.ScreenWidth) << c.caption;
    });
}

} // namespace
