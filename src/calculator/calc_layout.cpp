/*
 * Holds the geometry, captions and picture names of the keys in tables and builds buttons from
 * them. The tables are indexed by TCalcButtonKind and TCalculatorLayout values, so a change in the
 * order of either enum must be made here too. NewCalcButton takes position, size and caption from
 * the tables but does not test whether the layout has the key; HasButton answers that and has to
 * be asked first.
 */
#include "calculator/calc_layout.h"

#include "calculator/engine/number_format.h"
#include "platform/classlib/controls/panel.h"

#include <array>
#include <memory>
#include <string>

namespace {

struct TPosition {
  int Left, Top;
};

struct LayoutConstants {
  int ButtonWidth, ButtonHeight;
  TKeypadSize Keypad;
};

// clNormal, then clSimple. The normal keypad's last column ends at 199 + 36 = 235, past the preset
// width of 140, so it depends on its parent to widen it, as alBottom does in the calculator form.
// The simple one ends at 75 + 21 = 96, within its 98.
constexpr std::array<LayoutConstants, 2> kLayouts{{
    {36, 22, {140, 129}},
    {21, 21, {98, 124}},
}};

// Indexed by kind; a left of -1 means no button in that layout.
constexpr std::array<std::array<TPosition, 2>, kCalcButtonKindCount> kPositions{{
    {{{-1, -1}, {-1, -1}}},   // bkNone
    {{{47, 104}, {6, 75}}},   // bkDigit0
    {{{47, 80}, {6, 52}}},    // bkDigit1
    {{{85, 80}, {29, 52}}},   // bkDigit2
    {{{123, 80}, {52, 52}}},  // bkDigit3
    {{{47, 56}, {6, 29}}},    // bkDigit4
    {{{85, 56}, {29, 29}}},   // bkDigit5
    {{{123, 56}, {52, 29}}},  // bkDigit6
    {{{47, 32}, {6, 6}}},     // bkDigit7
    {{{85, 32}, {29, 6}}},    // bkDigit8
    {{{123, 32}, {52, 6}}},   // bkDigit9
    {{{85, 104}, {52, 75}}},  // bkSign
    {{{123, 104}, {29, 75}}}, // bkDecimal
    {{{161, 32}, {75, 6}}},   // bkDivide
    {{{161, 56}, {75, 29}}},  // bkMultiply
    {{{161, 80}, {75, 52}}},  // bkSubtract
    {{{161, 104}, {75, 75}}}, // bkAdd
    {{{199, 32}, {-1, -1}}},  // bkSquareRoot
    {{{199, 56}, {-1, -1}}},  // bkPercent
    {{{199, 80}, {-1, -1}}},  // bkReciprocal
    {{{199, 104}, {52, 98}}}, // bkEquals
    {{{145, 6}, {29, 98}}},   // bkBackspace
    {{{191, 6}, {6, 98}}},    // bkClear
    {{{5, 104}, {-1, -1}}},   // bkMemoryAdd
    {{{5, 80}, {-1, -1}}},    // bkMemoryStore
    {{{5, 56}, {-1, -1}}},    // bkMemoryRecall
    {{{5, 32}, {-1, -1}}},    // bkMemoryClear
    {{{47, 6}, {-1, -1}}},    // bkOk
    {{{85, 6}, {-1, -1}}},    // bkCancel
}};

// Captions of the kinds from bkSign on; digits show their tag, the decimal
// button the separator, OK and Cancel nothing.
constexpr std::array<const char*, kCalcButtonKindCount> kCaptions{
    "",  "",  "",     "",  "",    "",  "",   "",  "",   "",   "",   "\xC2\xB1", "", "/", "*",
    "-", "+", "sqrt", "%", "1/x", "=", "<-", "C", "MP", "MS", "MR", "MC",       "", ""};

// Indexed by kind: entry 11 is bkSign, 27 bkOk and 28 bkCancel. The last two have an empty
// caption, so the picture is all that marks them.
constexpr std::array<const char*, kCalcButtonKindCount> kPictures{
    nullptr, nullptr, nullptr,      nullptr,      nullptr,        nullptr,
    nullptr, nullptr, nullptr,      nullptr,      nullptr,        "btncalcpmin",
    nullptr, nullptr, "btncalcmul", "btncalcmin", "btncalcplus",  nullptr,
    nullptr, nullptr, nullptr,      nullptr,      nullptr,        nullptr,
    nullptr, nullptr, nullptr,      "btncalcok",  "btncalccancel"};

// Digits need the Tag the constructor has set. The separator is read once, when the button is
// made.
std::string CaptionOf(const TCalcButton& button) {
  if (button.Kind >= bkDigit0 && button.Kind <= bkDigit9)
    return std::to_string(button.Tag());
  if (button.Kind == bkDecimal)
    return std::string(1, DecimalSeparator());
  return kCaptions[button.Kind];
}

} // namespace

TKeypadSize KeypadSize(TCalculatorLayout layout) {
  return kLayouts[layout].Keypad;
}

bool HasButton(TCalculatorLayout layout, TCalcButtonKind kind) {
  // Placed buttons start at 5 or further right, so the sign of Left is enough; bkNone is absent
  // from both layouts.
  return kPositions[kind][layout].Left > 0;
}

// Takes no layout, so a key gives the same name for the simple keypad too; keeping pictures to the
// normal one is left to the caller.
const char* ButtonPictureName(TCalcButtonKind kind) {
  return kPictures[kind];
}

void ApplyCalculatorFont(TFont& font) {
  font.SetColor(clWindowText);
  font.SetName("MS Sans Serif");
  font.SetSize(8);
  font.SetStyle(fsBold);
}

TCalcButton* NewCalcButton(TPanel* parent, TCalcButtonKind kind, const TNotifyEvent& onClick,
                           TCalculatorLayout layout) {
  // Held here until every setting has succeeded, then released to the keypad that owns it. For
  // example, bkEquals lands at 199,104 sized 36 by 22 in the normal layout, and at 52,98 sized 21
  // by 21 in the simple one.
  auto button = std::make_unique<TCalcButton>(parent, kind);
  button->SetCaption(CaptionOf(*button));
  const TPosition at = kPositions[kind][layout];
  button->SetBounds(at.Left, at.Top, kLayouts[layout].ButtonWidth, kLayouts[layout].ButtonHeight);
  button->OnClick = onClick;
  button->Font().Assign(parent->Font());
  button->SetParent(parent);
  return button.release();
}
