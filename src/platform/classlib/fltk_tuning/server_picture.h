// An opaque picture kept by the X server at one size, drawn by copying: its
// pixels are sent once, a band at a time, and the program keeps no copy of
// them at that size. There for bench/run's "Memory with the window shown" rows.
#pragma once

#include "platform/classlib/pictures/picture_codecs.h"

class TServerPicture {
public:
  // Scales `pixels` to width × height host pixels and sends them.
  TServerPicture(const TPixels& pixels, int width, int height);
  ~TServerPicture();
  TServerPicture(const TServerPicture&) = delete;
  TServerPicture& operator=(const TServerPicture&) = delete;

  // Into the current FLTK drawing surface, within its clip.
  void Draw(int x, int y) const;

private:
  unsigned long pixmap_;
  int width_, height_;
};
