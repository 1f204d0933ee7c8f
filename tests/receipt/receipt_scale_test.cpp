#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "receipt/receipt_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class ScaledReceipt : public testing::TestWithParam<double> {
protected:
  void SetUp() override { SetDisplayScale(GetParam()); }
  void TearDown() override { SetDisplayScale(1); }
};

TEST_P(ScaledReceipt, WindowIsDrawnAtTheDeviceSizeTimesTheScale) {
  Application->CreateForm(Form1);
  std::unique_ptr<TForm1> form(Form1);
  form->Show();
  WaitUntilShown(*form);
  const TDrawnSize drawn = DrawnSize(*form);
  EXPECT_NEAR(drawn.Width, std::lround(form->Width() * GetParam()), 1);
  EXPECT_NEAR(drawn.Height, std::lround(form->Height() * GetParam()), 1);
  EXPECT_EQ(form->Width(), 238); // the device layout is the same at every scale
}

// The device layout is the window's least size; a larger window widens and
// lengthens the tape, the button row two pixels below it and the close button
// flush right.
TEST_P(ScaledReceipt, AGrownWindowLaysTheDeviceLayoutOutAnew) {
  Application->CreateForm(Form1);
  std::unique_ptr<TForm1> form(Form1);
  form->Show();
  WaitUntilShown(*form);
  EXPECT_EQ(form->Constraints().MinWidth, 238);
  EXPECT_EQ(form->Constraints().MinHeight, 266);

  ResizeWindow(*form, std::lround(400 * GetParam()), std::lround(500 * GetParam()));
  EXPECT_EQ(form->Width(), 400);
  EXPECT_EQ(form->Height(), 500);
  EXPECT_EQ(form->Memo1->Width(), 400);
  EXPECT_EQ(form->Memo1->Height(), 500 - 26 - 56);
  const int lefts[] = {0, 54, 108, 350};
  TImage* images[] = {form->Image1, form->Image2, form->Image3, form->Image4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(images[i]->Left(), lefts[i]) << i;
    EXPECT_EQ(images[i]->Top(), form->Memo1->Height() + 2) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledReceipt, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return "Quarters" + std::to_string(std::lround(info.param * 4));
                         });

} // namespace
