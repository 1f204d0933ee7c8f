// What is on the virtual screen, read back from the X server: a rectangle's
// pixels, and the whole screen saved as a PNG for a person to look at.
#pragma once

#include "png_file.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <filesystem>
#include <vector>

struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba; // rows top to bottom, alpha always 255

  bool operator==(const ScreenPixels&) const = default;
};

// The screen's pixels in a rectangle of the root window; empty when it
// cannot be read. The test display is a 24-bit TrueColor screen.
inline ScreenPixels ReadScreen(Display* display, int x, int y, int width, int height) {
  ScreenPixels pixels;
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image)
    return pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.reserve(static_cast<size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      pixels.rgba.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
      pixels.rgba.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
      pixels.rgba.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
      pixels.rgba.push_back(255);
    }
  XDestroyImage(image);
  return pixels;
}

inline void SaveScreenshot(Display* display, const std::filesystem::path& file) {
  const Screen* screen = DefaultScreenOfDisplay(display);
  const ScreenPixels pixels = ReadScreen(display, 0, 0, screen->width, screen->height);
  if (!pixels.rgba.empty())
    WritePngRgba(file, pixels.width, pixels.height, pixels.rgba);
}
