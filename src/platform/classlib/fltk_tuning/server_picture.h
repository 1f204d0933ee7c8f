// An opaque picture kept by the X server at one size, drawn by copying: its
// pixels are sent once, a band at a time, and the program keeps no copy of
// them at that size. There for bench/run's "Memory with the window shown" rows.
#pragma once

#include <cstdint>
#include <functional>

class TServerPicture {
public:
  // Fills rows [firstRow, firstRow + rowCount) of the picture as straight
  // RGBA into `target` (rowCount × width × 4 bytes).
  using TBandSource = std::function<void(int firstRow, int rowCount, uint8_t* target)>;

  // Takes the width × height host pixels from `bands` a band at a time and sends them.
  TServerPicture(int width, int height, const TBandSource& bands);
  ~TServerPicture();
  TServerPicture(const TServerPicture&) = delete;
  TServerPicture& operator=(const TServerPicture&) = delete;

  // Into the current FLTK drawing surface, within its clip.
  void Draw(int x, int y) const;

private:
  unsigned long pixmap_;
  int width_, height_;
};
