#pragma once
// JPEG photos read into 24-bit RGB and written back, through libjpeg. Paths are
// file-system bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace quorrel {

// A 24-bit bitmap: rows from the top, three bytes (red, green, blue) a pixel.
struct TRgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint8_t* Pixel(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
  const uint8_t* Pixel(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 3];
  }
};

// Reads a JPEG of any colour space (grey, YCbCr, RGB, CMYK, YCCK) into RGB. The
// orientation the camera recorded is not applied. False, with libjpeg's reason in
// error, when the file cannot be read or is not a whole JPEG.
bool ReadJpeg(const std::string& path, TRgbImage& image, std::string& error);

// Writes the bitmap as a baseline JPEG with libjpeg's standard tables scaled to the
// quality (1 to 100). The file is replaced only when it was written whole. False,
// with the reason in error, when it could not be.
bool WriteJpeg(const std::string& path, const TRgbImage& image, int quality, std::string& error);

}  // namespace quorrel
