// While one is held, copies drawn from pixmaps the X server keeps ask for no
// exposure report. The server otherwise answers each copy with a NoExpose
// event that the program must read, though a pixmap never has a part hidden.
// There for bench/run's "Calculator open" row. Private to platform/classlib.
#pragma once

class TQuietCopies {
public:
  TQuietCopies();
  ~TQuietCopies();
  TQuietCopies(const TQuietCopies&) = delete;
  TQuietCopies& operator=(const TQuietCopies&) = delete;
};
