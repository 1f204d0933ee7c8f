// Enlarges a picture for a display drawn at more than the device's scale.
#pragma once

#include "platform/classlib/picture_codecs.h"

// Bilinear, weighted by each pixel's opacity, so the colour of a transparent
// pixel never bleeds into the edge of what is drawn: a smooth edge rather
// than the jagged steps of repeated pixels.
TPixels ScalePixels(const TPixels& source, int width, int height);
