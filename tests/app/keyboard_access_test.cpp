// The running program by keyboard alone, with real keys under openbox: Tab
// walks the receipt and its picture buttons, Space and Return press them, and
// every window opens with the keys in it.
#include "receipt_session.h"

#include <array>

namespace {

// Device pixels (the tests draw at scale 1): the row of 50-pixel pictures
// 186 pixels under the 26-pixel menu bar, the close picture flush right.
constexpr int kPictureTop = 26 + 186, kPictureSize = 50;
constexpr std::array<int, 4> kPictureLefts{0, 54, 108, 188};
// No picture has the focus: the receipt has it.
constexpr int kReceipt = -1;

using Looks = std::array<std::vector<unsigned long>, 4>;

class KeyboardAccess : public ReceiptSession {
protected:
  std::vector<unsigned long> PicturePixels(int index) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display_, main_, kPictureLefts[index], kPictureTop, kPictureSize,
                              kPictureSize, AllPlanes, ZPixmap);
    if (!image)
      return pixels;
    for (int y = 0; y < kPictureSize; ++y)
      for (int x = 0; x < kPictureSize; ++x)
        pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }

  Looks Pictures() {
    Looks looks;
    for (int i = 0; i < 4; ++i)
      looks[i] = PicturePixels(i);
    return looks;
  }

  // The one picture that looks other than it did without the focus, the
  // focus mark's, or kReceipt when all look as they did; -2 for more than one.
  int MarkedPicture(const Looks& plain) {
    int marked = kReceipt;
    for (int i = 0; i < 4; ++i)
      if (PicturePixels(i) != plain[i])
        marked = marked == kReceipt ? i : -2;
    return marked;
  }

  // The program's window with the keyboard focus, as the X server has it.
  Window KeysWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
  }

  // The receipt window's pictures as they look without the focus, once drawn.
  Looks PlainPictures() {
    Looks plain;
    EXPECT_TRUE(Eventually([&] {
      plain = Pictures();
      return CopyCaughtUp() && Pictures() == plain;
    }));
    return plain;
  }
};

TEST_F(KeyboardAccess, TabWalksTheReceiptAndThePicturesInOrderAndGoesRound) {
  StartReceipt();
  const Looks plain = PlainPictures();
  ASSERT_EQ(MarkedPicture(plain), kReceipt);
  struct Step {
    const char* keys;
    int focused;
  };
  const Step steps[] = {
      {"Tab", 0},        {"Tab", 1},        {"Tab", 2},       {"Tab", 3},
      {"Tab", kReceipt}, {"a", kReceipt},   {"shift+Tab", 3}, {"shift+Tab", 2},
      {"Tab", 3},        {"Tab", kReceipt}, {"b", kReceipt},
  };
  for (const Step& step : steps) {
    Keys(step.keys);
    EXPECT_TRUE(Eventually([&] { return MarkedPicture(plain) == step.focused; }))
        << step.keys << " should focus " << step.focused << ", not " << MarkedPicture(plain);
  }
  // The letters typed while the receipt had the focus are in it.
  std::string seen;
  EXPECT_TRUE(ReceiptReads("ab", seen)) << seen;
}

// Return on the calculator picture opens the calculator as a click does, with
// the keys in it; closed, it gives the focus back to the picture.
TEST_F(KeyboardAccess, ReturnOnTheCalculatorPictureOpensTheCalculator) {
  StartReceipt();
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(testing::Message() << "opening " << opening);
    Keys(opening == 0 ? "Tab Return" : "Return");
    const Window calculator = ShownWindow("Calculator");
    ASSERT_NE(calculator, 0u) << Output(program_);
    EXPECT_TRUE(Eventually([&] { return KeysWindow() == calculator; }));
    Type("7+5=");
    CloseCalculator(calculator);
    EXPECT_TRUE(Eventually([&] { return KeysWindow() == main_; }));
  }
  // Back to the receipt, which holds both calculations; opened again on 12,
  // the calculator first printed "=" and 12.
  Keys("shift+Tab");
  std::string seen;
  EXPECT_TRUE(ReceiptReads("7+5=\n12\n=\n12\n7+5=\n12\n", seen)) << seen;
}

TEST_F(KeyboardAccess, SpaceOnTheClosePictureEndsTheProgram) {
  StartReceipt();
  Keys("shift+Tab space");
  EXPECT_EQ(ExitStatus(program_), 0) << Output(program_);
  EXPECT_TRUE(WindowsTitled(kWindowTitle).empty());
}

// The receipt window at start and each window it opens get the keyboard
// focus when shown, with a window manager and without one (the program then
// gives it itself), and a key typed then reaches them: it closes each dialog
// but the calculator, whose every key is typed (Escape clears) and whose
// typing the test above checks; its OK button closes it.
class EveryWindow : public KeyboardAccess, public testing::WithParamInterface<bool> {};

TEST_P(EveryWindow, OpensWithTheKeysInIt) {
  StartReceipt(GetParam());
  EXPECT_TRUE(Eventually([&] { return KeysWindow() == main_; }));
  struct Dialog {
    const char* opens; // through the menu
    const char* title;
    const char* closes; // none for the calculator
  };
  const Dialog dialogs[] = {
      {"F10 Down Down Down Down Down Return", "Calculator", nullptr},
      {"F10 Down Down Down Down Down Down Return", "About", "Return"},
      {"F10 Down Down Down Return", "receipt.txt loading..", "Escape"},
  };
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.title);
    Keys(dialog.opens);
    const Window shown = ShownWindow(dialog.title);
    ASSERT_NE(shown, 0u) << Output(program_);
    EXPECT_TRUE(Eventually([&] { return KeysWindow() == shown; }));
    if (dialog.closes)
      Keys(dialog.closes);
    else
      CloseCalculator(shown);
    EXPECT_TRUE(Eventually([&] { return WindowsTitled(dialog.title).empty(); }));
    EXPECT_TRUE(Eventually([&] { return KeysWindow() == main_; }));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, EveryWindow, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Openbox" : "None";
                         });

} // namespace
