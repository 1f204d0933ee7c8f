// Enlarges a picture for a display drawn at more than the device's scale.
#pragma once

#include "platform/classlib/pictures/picture_codecs.h"

// Bilinear, weighted by each pixel's opacity, so the colour of a transparent
// pixel never bleeds into the edge of what is drawn: a smooth edge rather
// than the jagged steps of repeated pixels.
TPixels ScalePixels(const TPixels& source, int width, int height);

// Rows [firstRow, firstRow + rowCount) of the source scaled to width × height,
// as ScalePixels gives them, into `target` (rowCount × width × 4 bytes): a
// large picture can be scaled a band at a time.
void ScaleRows(const TPixels& source, int width, int height, int firstRow, int rowCount,
               uint8_t* target);
