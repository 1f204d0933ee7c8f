// The receipt window at a scale too large for the screen.
#include "receipt_session.h"

#include <cmath>

namespace {

using ScreenFit = ReceiptSession;

// The receipt window's size in device pixels, its menu bar included.
constexpr int kReceiptWidth = 238, kReceiptHeight = 266;

TEST_F(ScreenFit, TheScaleIsLoweredInQuartersUntilTheFramedReceiptFitsTheScreen) {
  SetVariable("TALLYSTRIP_SCALE", "4");
  StartReceipt();
  const int screenWidth = DisplayWidth(display_, 0), screenHeight = DisplayHeight(display_, 0);
  const Rect frame = OuterRect(main_), client = ClientRect(main_);
  // Where the window manager puts the frame is its own choice; it has the room.
  EXPECT_LE(frame.width, screenWidth);
  EXPECT_LE(frame.height, screenHeight);
  // Drawn at a quarter step, and the next quarter up would not fit with this frame.
  double scale = 0;
  for (double quarter = 1; quarter <= 4; quarter += 0.25)
    if (std::lround(kReceiptHeight * quarter) == client.height)
      scale = quarter;
  ASSERT_GT(scale, 1) << client.width << "x" << client.height;
  EXPECT_EQ(client.width, std::lround(kReceiptWidth * scale));
  const long titleAndBorders = frame.height - client.height;
  EXPECT_GT(std::lround(kReceiptHeight * (scale + 0.25)) + titleAndBorders, screenHeight)
      << "scale " << scale;
  EXPECT_EQ(Output(program_), "");
}

} // namespace
