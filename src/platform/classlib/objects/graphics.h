// Colours and fonts as the class library's controls describe them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// 0x00BBGGRR for plain colours; values with the top bit set name a system colour.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnText = 0x80000012;

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A control's font. The control listens to OnChange and applies the font to its widget.
class TFont {
public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Point size; the pixel height follows from the screen's 96 pixels per inch.
  int Size() const { return size_; }
  void SetSize(int size);
  // Pixel height, negative as the class library writes a cell-less height.
  int Height() const { return -(size_ * 96 + 36) / 72; }
  void SetHeight(int height);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // Takes name, size, style and colour from another font; listeners stay.
  void Assign(const TFont& other);

  std::function<void()> OnChange;

private:
  void Changed();

  std::string name_ = "Tahoma";
  int size_ = 8;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
};
