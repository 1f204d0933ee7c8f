// What the desktop learns about the program's windows: one window class, the
// calculator and the message boxes as dialogs of the receipt window that
// cannot be minimised on their own, and where the calculator opens.
#include "receipt_session.h"

namespace {

using WindowManagerHints = ReceiptSession;

// The Motif hints' function bits for moving (4) and closing (32).
constexpr long kMoveAndClose = 4 | 32;
// ... for resizing (2) and minimising (8), and the maximise button's decoration bit.
constexpr long kResize = 2, kMinimise = 8, kMaximiseButton = 64;

// openbox reads no Motif functions and offers to maximise every window that
// can be resized, so the window's own hints tell that it is not to be
// maximised; window managers that read them (Mutter, KWin, xfwm4) keep to them.
TEST_F(WindowManagerHints, ReceiptIsMinimisableButNotMaximisable) {
  StartReceipt();
  EXPECT_EQ(WindowClass(main_), "tallystrip.Tallystrip");
  EXPECT_TRUE(Eventually([&] {
    return HasAtom(main_, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE") &&
           HasAtom(main_, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE");
  }));
  const std::vector<long> motif = LongsProperty(main_, "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[1], kMoveAndClose | kResize | kMinimise);
  EXPECT_EQ(motif[2] & kMaximiseButton, 0);
  EXPECT_TRUE(LongsProperty(main_, "WM_TRANSIENT_FOR").empty());
}

TEST_F(WindowManagerHints, CalculatorAndAboutBoxAreDialogsOfTheReceiptWindow) {
  StartReceipt();
  const auto expectDialogOfMain = [&](Window dialog) {
    EXPECT_EQ(WindowClass(dialog), "tallystrip.Tallystrip");
    EXPECT_TRUE(HasAtom(dialog, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_EQ(LongsProperty(dialog, "WM_TRANSIENT_FOR"), std::vector<long>{long(main_)});
    EXPECT_TRUE(Eventually(
        [&] { return HasAtom(dialog, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"); }));
    // Functions asked for: move and close only (openbox still offers to
    // minimise any dialog; it then minimises its owner along with it).
    const std::vector<long> motif = LongsProperty(dialog, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[1], kMoveAndClose);
    EXPECT_FALSE(HasAtom(dialog, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(HasAtom(dialog, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"));
  };
  const Window calculator = OpenCalculator();
  {
    SCOPED_TRACE("calculator");
    expectDialogOfMain(calculator);
  }
  CloseCalculator(calculator);

  Keys("F10 Down Down Down Down Down Down Return"); // "About"
  const Window about = ShownWindow("About");
  ASSERT_NE(about, 0u) << Output(program_);
  {
    SCOPED_TRACE("about box");
    expectDialogOfMain(about);
  }
  Keys("Return");
  EXPECT_TRUE(Eventually([&] { return WindowsTitled("About").empty(); }));
}

TEST_F(WindowManagerHints, MinimisingTheReceiptTakesTheCalculatorAlongAndRestoringBringsBoth) {
  StartReceipt();
  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return WmState(calculator) == NormalState; }));
  Xdotool("windowminimize " + std::to_string(main_));
  EXPECT_TRUE(Eventually(
      [&] { return WmState(main_) == IconicState && WmState(calculator) == IconicState; }));
  Xdotool("windowactivate " + std::to_string(main_));
  EXPECT_TRUE(Eventually([&] {
    return WmState(main_) == NormalState && WmState(calculator) == NormalState &&
           Viewable(calculator);
  }));
}

// The tape shows through: the receipt's pixels change while the calculator is open.
TEST_F(WindowManagerHints, OnAWideScreenTheCalculatorOpensBesideTheReceipt) {
  UseScreenOfSize(1920, 1080);
  StartReceipt();
  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return WmState(calculator) == NormalState; }));
  const Rect receiptFrame = OuterRect(main_), calculatorFrame = OuterRect(calculator);
  EXPECT_TRUE(calculatorFrame.x >= receiptFrame.Right() ||
              calculatorFrame.Right() <= receiptFrame.x)
      << receiptFrame.x << "+" << receiptFrame.width << " " << calculatorFrame.x << "+"
      << calculatorFrame.width;
  EXPECT_EQ(ClientRect(calculator).y, ClientRect(main_).y);

  const auto receiptPixels = [&] {
    const Rect area = ClientRect(main_);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, area.width,
                              area.height, AllPlanes, ZPixmap);
    std::string pixels(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
  };
  const std::string before = receiptPixels();
  Type("12+3=");
  EXPECT_TRUE(Eventually([&] { return receiptPixels() != before; }));
  CloseCalculator(calculator);
  std::string seen;
  EXPECT_TRUE(ReceiptReads("12+3=\n15\n", seen)) << seen;
}

TEST_F(WindowManagerHints, OnTheDevicesScreenTheCalculatorIsCentredOverTheReceipt) {
  UseScreenOfSize(240, 320);
  StartReceipt();
  const Window calculator = OpenCalculator();
  ASSERT_TRUE(Eventually([&] { return WmState(calculator) == NormalState; }));
  const Rect receipt = ClientRect(main_), shown = ClientRect(calculator);
  // The window manager keeps the calculator, a little wider than the
  // receipt, on the screen: a pixel or two off centre across.
  EXPECT_NEAR(shown.x + shown.width / 2, receipt.x + receipt.width / 2, 3);
  EXPECT_NEAR(shown.y + shown.height / 2, receipt.y + receipt.height / 2, 1);
  CloseCalculator(calculator);
}

// The receipt window grows, at scale S: the window manager may size it down
// to the device layout and no smaller; a larger window moves the
// button row with the tape's bottom, and the next start opens as large.
class GrownReceipt : public ReceiptSession, public testing::WithParamInterface<int> {
protected:
  // The picture buttons' middles at a device window of 400 x 500: under the
  // menu bar, two pixels below a tape of 500 - 26 - 56.
  static constexpr int kRowMiddleY = 26 + 418 + 2 + 25, kCalculatorX = 25, kCloseX = 350 + 25;
};

TEST_P(GrownReceipt, TheUserResizesItDownToTheDeviceLayoutAndItKeepsTheSize) {
  const int s = GetParam();
  UseScreenOfSize(1920, 1080);
  SetVariable("TALLYSTRIP_SCALE", std::to_string(s));
  StartReceipt();
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(display_, main_, &hints, &supplied));
  EXPECT_EQ(hints.min_width, 238 * s);
  EXPECT_EQ(hints.min_height, 266 * s);
  EXPECT_TRUE(Eventually(
      [&] { return HasAtom(main_, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"); }));

  const auto sizedAs = [&](int width, int height) {
    return Eventually([&] {
      const Rect area = ClientRect(main_);
      return area.width == width && area.height == height;
    });
  };
  Xdotool("windowsize " + std::to_string(main_) + " 100 100");
  EXPECT_TRUE(sizedAs(238 * s, 266 * s));
  Xdotool("windowsize " + std::to_string(main_) + " " + std::to_string(400 * s) + " " +
          std::to_string(500 * s));
  ASSERT_TRUE(sizedAs(400 * s, 500 * s));
  ClickAt(main_, kCalculatorX * s, kRowMiddleY * s);
  const Window calculator = ShownWindow("Calculator");
  ASSERT_NE(calculator, 0u) << Output(program_);
  Type("12+3=");
  ClickAt(calculator, kOkX * s, kOkY * s);
  EXPECT_TRUE(Eventually([&] { return WindowsTitled("Calculator").empty(); }));
  const std::filesystem::path kept = folder_ / "state/tallystrip/window-size";
  EXPECT_TRUE(Eventually([&] {
    std::ifstream file(kept);
    std::string text;
    std::getline(file, text);
    return text == "400 500";
  }));
  ClickAt(main_, kCloseX * s, kRowMiddleY * s);
  EXPECT_EQ(ExitStatus(program_), 0);

  program_ = Start(kProgram);
  main_ = ShownWindow();
  ASSERT_NE(main_, 0u) << Output(program_);
  EXPECT_TRUE(sizedAs(400 * s, 500 * s));
}

INSTANTIATE_TEST_SUITE_P(Scales, GrownReceipt, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Scale" + std::to_string(info.param);
                         });

} // namespace
