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

INSTANTIATE_TEST_SUITE_P(Scales, ScaledReceipt, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                           return "Quarters" + std::to_string(std::lround(info.param * 4));
                         });

} // namespace
