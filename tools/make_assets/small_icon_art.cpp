/*
 * Keeps the smallest icons as text pictures and paints the one asked for onto a transparent
 * canvas. The size selects a table entry, and each letter of its rows is looked up as a colour.
 */
#include "small_icon_art.h"

#include "icon_colours.h"

#include <array>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// One string per row; '.' is transparent.
constexpr std::array<const char*, 16> kArt16 = {
    ".....eeeeee.....", //
    ".....eppppe.....", //
    ".....eprrre.....", //
    ".....eppppe.....", //
    ".....eprrre.....", //
    "..oooeppppeooo..", //
    "..olsssssssslo..", //
    "..otddddddddto..", //
    ".ottddddgggdtto.", //
    ".ottddddddddtto.", //
    ".otttttttttttto.", //
    "ottkktkktkktkkto", //
    "otttttttttttttto", //
    "otkktkktkktkktto", //
    "otttttttttttttto", //
    "oooooooooooooooo", //
};

// Keys are two rows deep here, k above its shade K, where the 16-pixel art has room for one.
constexpr std::array<const char*, 22> kArt22 = {
    ".......eeeeeeee.......", //
    ".......eppppppe.......", //
    ".......epprrrre.......", //
    ".......eppppppe.......", //
    ".......eprrrrre.......", //
    ".......eppppppe.......", //
    ".......eppprrre.......", //
    "...ooooeppppppeoooo...", //
    "...olsssssssssssslo...", //
    "...otttttttttttttto...", //
    "..ottddddddddddddtto..", //
    "..ottddddddgggggdtto..", //
    "..ottddddddddddddtto..", //
    "..otttttttttttttttto..", //
    ".otttttttttttttttttto.", //
    ".ottkktkktkktkktkktto.", //
    ".ottKKtKKtKKtKKtKKtto.", //
    ".otttttttttttttttttto.", //
    "ottkktkktkktkktkktttto", //
    "ottKKtKKtKKtKKtKKtttto", //
    "otttttttttttttttttttto", //
    "oooooooooooooooooooooo", //
};

struct SmallIcon {
  // Must equal the art's side plus twice the margin, as in 22 + 2 * 1 = 24.
  int size;
  // Themes draw their 24-pixel icons as the 22-pixel ones with a pixel of room.
  int margin;
  std::span<const char* const> rows;
};

constexpr SmallIcon kSmallIcons[] = {
    {16, 0, kArt16},
    {22, 0, kArt22},
    {24, 1, kArt22},
};

// Letters are case-sensitive: k and K are different colours.
struct ArtColour {
  char cell;
  Rgb colour;
};

constexpr ArtColour kArtColours[] = {
    {'.', kIconClear},    {'o', kIconOutline},   {'t', kIconTeal},    {'l', kIconTealLight},
    {'s', kIconSlot},     {'d', kIconDisplay},   {'g', kIconReading}, {'k', kIconKey},
    {'K', kIconKeyShade}, {'e', kIconPaperEdge}, {'p', kIconPaper},   {'r', kIconPrint},
};

Rgb ColourOf(char cell) {
  for (const ArtColour& entry : kArtColours)
    if (entry.cell == cell)
      return entry.colour;
  // A mistyped letter in the art stops the run instead of leaving a wrong pixel.
  throw std::logic_error(std::string("no icon colour for '") + cell + "'");
}

} // namespace

std::optional<Canvas> SmallIconArt(int size) {
  for (const SmallIcon& icon : kSmallIcons) {
    if (icon.size != size)
      continue;
    // Starting out clear keeps the margin transparent, since the art never reaches it.
    Canvas canvas(size, size, kIconClear);
    for (int y = 0; y < static_cast<int>(icon.rows.size()); ++y)
      for (int x = 0; icon.rows[y][x] != '\0'; ++x)
        canvas.Set(icon.margin + x, icon.margin + y, ColourOf(icon.rows[y][x]));
    return canvas;
  }
  // Tells WriteDesktopIcon to fall back on the scaled drawing.
  return std::nullopt;
}
