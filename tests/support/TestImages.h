#pragma once
// Images for the tests of image sizes: written from Debian's PNGs with libjpeg and
// cwebp, and measured by programs of their own (file, webpinfo).
#include <string>

namespace quorrel::test {

struct TPixelSize {
  int width = -1;
  int height = -1;
  bool operator==(const TPixelSize&) const = default;
};

// A progressive JPEG of the PNG's rows from `first`, `rows` of them (-1: to the end).
std::string ProgressiveJpeg(const std::string& png, int first = 0, int rows = -1);

// The PNG as WebP written by cwebp, lossless or lossy, into the path.
void WriteWebP(const std::string& png, bool lossless, const std::string& path);

// The size of an image as `file` (WebP: `webpinfo`) reports it; -1 by -1 when it
// reports none.
TPixelSize OracleSize(const std::string& path);

}  // namespace quorrel::test
