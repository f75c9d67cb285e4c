#pragma once
// Thumbnails of photos: their sizes and box class, and the area-averaging
// downscale that makes them.
#include <string>

#include "platform/JpegFile.h"

namespace quorrel {

// The thumbnails' JPEG quality.
constexpr int ThumbnailQuality = 60;
// The long side of a thumbnail when none is given, and always in square boxes.
constexpr int DefaultThumbnailSize = 72;

struct TThumbSize {
  int width = 0;
  int height = 0;
  char boxClass = 'V';  // 'H' landscape, 'V' portrait (a square photo too)
};

// The thumbnail of a width × height photo with long side S: landscape ("H")
// photos S wide and (h × (S + 1) − 1) div w high, the others S high and
// ((S + 1) × w − 1) div h wide; never less than one pixel either way.
TThumbSize ThumbnailSize(int width, int height, int size);

// The margin the thumbnails get in the style: 4 pixels above 90, else 2.
int ThumbnailMargin(int size);

// Scales source into destination (whose width and height are set): per axis the
// source is cut into one run per destination pixel, the runs covering it exactly
// and differing by at most one pixel; each destination pixel is the channel
// average of its run's pixels. A destination larger than the source along an axis
// takes the source pixel nearest to each of its pixels there.
void ShrinkBitmap(const TRgbImage& source, TRgbImage& destination);

}  // namespace quorrel
