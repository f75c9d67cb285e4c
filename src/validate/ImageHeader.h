#pragma once
// The width and height of an image, read from the first bytes of its file: GIF,
// JPEG, PNG and WebP, and the vector and icon formats whose sizes the page leaves
// to the browser. Reading the file is separate from reading its bytes, so that the
// reader can be given any bytes at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorrel {

// How much of an image file is read.
inline constexpr size_t ImageHeaderBytes = 12010;

enum class TImageKind {
  Gif,
  Jpeg,
  Exif,  // a JPEG whose header says Exif
  Png,
  WebP,    // any RIFF file with a size in it
  NoSize,  // ".ico" and ".svg": no size is read
  Unknown,
};

struct TImageHeader {
  TImageKind kind = TImageKind::Unknown;
  uint32_t width = 0;
  uint32_t height = 0;
  int frames = 0;  // JPEG frame headers found (each sets the sizes again)
};

// The type and size in the bytes read of the file at the path (whose extension tells
// the icons and vector images). With scanJpeg false an Exif JPEG's frames are not
// looked for (its size stays 0 by 0). Only the bytes given are ever read.
TImageHeader ReadImageHeader(std::string_view bytes, std::string_view path, bool scanJpeg = true);

// The first ImageHeaderBytes of image files, one after the other, into one buffer.
class TImageBuffer {
 public:
  // Reads the file's first bytes; "" when it was read, else the message that ends
  // the check ("Error " + n + " when reading image file\r" + path, with n the
  // system's error as Windows numbers it, or the system's own text).
  std::string Read(const std::string& path);
  // The bytes the last read gave: only this image's, however long the one before.
  std::string_view Bytes() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, ImageHeaderBytes> bytes_{};
  size_t length_ = 0;
};

}  // namespace quorrel
