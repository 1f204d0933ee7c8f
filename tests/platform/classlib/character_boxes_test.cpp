// Where a label and an edit draw their characters, as a screen reader asks for
// them: the ink of the text lies in the characters' boxes, each character's
// box holds ink, and the character at a box's middle is that character.
#include "platform/classlib/controls/edit.h"
#include "platform/classlib/controls/label.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/form.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

bool Inside(const TCharacterBox& box, int x, int y) {
  return x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
}

// Dark text on a light ground: a pixel of a glyph's body, not of its smoothed edge.
bool Ink(const TPixels& shot, int x, int y) {
  const uint8_t* pixel = &shot.Rgba[4 * (static_cast<size_t>(y) * shot.Width + x)];
  return pixel[0] < 100 && pixel[1] < 100 && pixel[2] < 100;
}

// The boxes of the characters in view, checked against what the control shows
// inside `inner` (from its corner).
template <class Control>
std::vector<TCharacterBox> CheckedBoxes(Control& control, const std::string& text,
                                        const TCharacterBox& inner) {
  Fl::flush();
  const TPixels shot = Snapshot(control);
  std::vector<TCharacterBox> boxes;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::optional<TCharacterBox> box = control.RangeBox(i, i + 1);
    if (!box)
      continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(control.CharacterAt(box->X + box->Width / 2, box->Y + box->Height / 2), i);
    bool inked = false;
    for (int y = box->Y; y < box->Y + box->Height; ++y)
      for (int x = box->X; x < box->X + box->Width; ++x)
        inked = inked || Ink(shot, x, y);
    EXPECT_TRUE(inked || text[i] == ' ');
    boxes.push_back(*box);
  }
  int stray = 0;
  for (int y = inner.Y; y < inner.Y + inner.Height; ++y)
    for (int x = inner.X; x < inner.X + inner.Width; ++x)
      if (Ink(shot, x, y) &&
          std::none_of(boxes.begin(), boxes.end(),
                       [&](const TCharacterBox& box) { return Inside(box, x, y); }))
        ++stray;
  EXPECT_EQ(stray, 0);
  return boxes;
}

class CharacterBoxes : public ::testing::Test {
protected:
  void SetUp() override {
    form.SetBounds(0, 0, 220, 120);
    label->SetParent(&form);
    label->SetBounds(10, 10, 120, 60);
    edit->SetParent(&form);
    edit->SetBounds(10, 80, 80, 22);
    form.Show();
    WaitUntilShown(form);
  }

  TCharacterBox Whole(const TControl& control) const {
    return {0, 0, control.Width(), control.Height()};
  }

  TForm form{nullptr};
  TLabel* label = new TLabel(&form);
  TEdit* edit = new TEdit(&form);
};

TEST_F(CharacterBoxes, ALabelsLinesAreRowsOfBoxesAlignedAsTheLabelIs) {
  const std::string caption = "12\n345";
  label->SetCaption(caption);
  for (const TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
    SCOPED_TRACE(alignment);
    label->SetAlignment(alignment);
    const std::vector<TCharacterBox> boxes = CheckedBoxes(*label, caption, Whole(*label));
    ASSERT_EQ(boxes.size(), 5u); // the line feed has none
    const TCharacterBox first = boxes[0], lineEnd = boxes[1], second = boxes[2], last = boxes[4];
    EXPECT_GE(second.Y, first.Y + first.Height);
    for (size_t i = 0; i + 1 < boxes.size(); ++i) {
      if (boxes[i].Y == boxes[i + 1].Y) {
        EXPECT_EQ(boxes[i].X + boxes[i].Width, boxes[i + 1].X) << i;
      }
    }
    const int firstRight = lineEnd.X + lineEnd.Width, secondRight = last.X + last.Width;
    if (alignment == taLeftJustify)
      EXPECT_EQ(first.X, second.X);
    else if (alignment == taRightJustify)
      EXPECT_EQ(firstRight, secondRight);
    else
      EXPECT_LE(std::abs((first.X + firstRight) - (second.X + secondRight)), 2);
    // A range over both lines spans their boxes.
    const std::optional<TCharacterBox> both = label->RangeBox(0, caption.size());
    ASSERT_TRUE(both);
    for (const TCharacterBox& box : boxes) {
      EXPECT_TRUE(Inside(*both, box.X, box.Y));
      EXPECT_TRUE(Inside(*both, box.X + box.Width - 1, box.Y + box.Height - 1));
    }
  }
}

TEST_F(CharacterBoxes, AWrappingLabelsWordsAreBoxedOnTheLinesTheyAreDrawnOn) {
  const std::string caption = "seven plus five makes twelve on the tape";
  label->SetWordWrap(true);
  label->SetCaption(caption);
  const std::vector<TCharacterBox> boxes = CheckedBoxes(*label, caption, Whole(*label));
  EXPECT_GE(boxes.size(), caption.size() - 8);
  EXPECT_GT(boxes.back().Y, boxes.front().Y);
}

TEST_F(CharacterBoxes, AnEditScrolledToItsEndHasBoxesForTheCharactersInView) {
  const std::string text = "receipts/2026/december/tape.txt";
  edit->SetText(text);
  // Without the focus: the text cursor is not a character.
  Fl::focus(nullptr);
  edit->Widget().redraw();
  const TCharacterBox inside{3, 3, edit->Width() - 6, edit->Height() - 6};
  const std::vector<TCharacterBox> boxes = CheckedBoxes(*edit, text, inside);
  ASSERT_GE(boxes.size(), 5u);
  EXPECT_LT(boxes.size(), text.size());
  EXPECT_FALSE(edit->RangeBox(0, 1));
  EXPECT_TRUE(edit->RangeBox(text.size() - 1, text.size()));
  for (size_t i = 0; i + 1 < boxes.size(); ++i)
    EXPECT_EQ(boxes[i].X + boxes[i].Width, boxes[i + 1].X) << i;
}

} // namespace
