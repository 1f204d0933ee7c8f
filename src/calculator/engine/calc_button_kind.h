// The kinds of calculator buttons and the key character each of the first 22
// kinds stands for.
#pragma once

#include <cstdint>

enum TCalcButtonKind : uint8_t {
  bkNone,
  bkDigit0,
  bkDigit1,
  bkDigit2,
  bkDigit3,
  bkDigit4,
  bkDigit5,
  bkDigit6,
  bkDigit7,
  bkDigit8,
  bkDigit9,
  bkSign,
  bkDecimal,
  bkDivide,
  bkMultiply,
  bkSubtract,
  bkAdd,
  bkSquareRoot,
  bkPercent,
  bkReciprocal,
  bkEquals,
  bkBackspace,
  bkClear,
  bkMemoryAdd,
  bkMemoryStore,
  bkMemoryRecall,
  bkMemoryClear,
  bkOk,
  bkCancel,
};

constexpr int kCalcButtonKindCount = bkCancel + 1;

// Indexed by a button's Tag (its kind minus 1, for kinds 1 to 22); code 8 is backspace.
inline constexpr char KeyButtonChars[] = "0123456789_./*-+Q%R=\bC";
constexpr int kKeyButtonCharCount = sizeof KeyButtonChars - 1;
