/*
 * Shows the calculator form at several display scales and checks its drawn size and where its keys
 * respond to clicks. The fixture sets the scale before a form is built and puts it back to 1
 * afterwards, so that later tests run unscaled. Layout values stay in device pixels throughout; a
 * test multiplies by the scale just where it meets the drawn window.
 */
#include "calculator/calc_button.h"
#include "calculator/calculator_form.h"
#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/testing/test_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The calculator drawn at a display scale: laid out in the device's pixels,
// shown S times larger, and pressed where it is drawn.
class ScaledCalculator : public testing::TestWithParam<double> {
protected:
  void SetUp() override { SetDisplayScale(GetParam()); }
  void TearDown() override { SetDisplayScale(1); }

  int Scaled(int devicePixels) const {
    // Rounds to the nearest pixel, halves upwards for these sizes: 159 at scale 1.5 is 238.5 and
    // gives 239.
    return static_cast<int>(std::lround(devicePixels * GetParam()));
  }
};

std::vector<TCalcButton*> KeysOf(TCalculatorPanel& keypad) {
  std::vector<TCalcButton*> keys;
  for (int i = 0; i < keypad.ControlCount(); ++i)
    if (auto* key = dynamic_cast<TCalcButton*>(keypad.Controls(i)))
      keys.push_back(key);
  return keys;
}

// The middle of a control in the device's pixels of its window.
void CentreInForm(const TControl& control, double& x, double& y) {
  x = control.Width() / 2.0;
  y = control.Height() / 2.0;
  // Adds up the offsets from the control outwards and stops at the form, whose own position is not
  // part of its window. A key at left 47 and 36 wide, in a keypad at left 1, has its middle at 18
  // + 47 + 1 = 66.
  for (const TControl* c = &control; c && !dynamic_cast<const TCustomForm*>(c); c = c->Parent())
    x += c->Left(), y += c->Top();
}

TEST_P(ScaledCalculator, WindowIsDrawnAtTheDeviceSizeTimesTheScale) {
  TCalculatorForm form(nullptr);
  form.Show();
  WaitUntilShown(form);
  EXPECT_EQ(form.ClientWidth(), 242);
  EXPECT_EQ(form.ClientHeight(), 159);
  const TDrawnSize drawn = DrawnSize(form);
  EXPECT_NEAR(drawn.Width, Scaled(242), 1);
  EXPECT_NEAR(drawn.Height, Scaled(159), 1);
}

TEST_P(ScaledCalculator, AClickAtTheScaledCentreOfEachKeyPressesThatKey) {
  for (TCalculatorLayout layout : {clNormal, clSimple}) {
    TCalculatorForm form(nullptr, layout);
    TObject* pressed = nullptr;
    const std::vector<TCalcButton*> keys = KeysOf(*form.Keypad);
    // The smaller layout has 19 keys; without this check an empty list would let the loops below
    // pass.
    ASSERT_GE(keys.size(), 19u);
    for (TCalcButton* key : keys)
      key->OnClick = [&pressed](TObject* sender) { pressed = sender; };
    form.Show();
    WaitUntilShown(form);
    for (TCalcButton* key : keys) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << ", kind " << key->Kind);
      double x, y;
      CentreInForm(*key, x, y);
      // Cleared before each click, so a click that misses cannot pass on the key left from an
      // earlier one.
      pressed = nullptr;
      ClickWindowAt(form, static_cast<int>(x * GetParam()), static_cast<int>(y * GetParam()));
      EXPECT_EQ(pressed, key);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledCalculator, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                           // Test names may not contain a point, so the scale is named in
                           // quarters: 1.5 becomes Quarters6.
                           return "Quarters" + std::to_string(std::lround(info.param * 4));
                         });

} // namespace
