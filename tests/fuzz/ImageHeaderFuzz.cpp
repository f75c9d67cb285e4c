// libFuzzer target: the image header reader on any bytes, and on every first part
// of them, each in memory of exactly its length, reads nothing beyond them and
// gives sizes only for the kinds that have them. Built and run by scripts/fuzz,
// outside the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "validate/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorrel;
  size = std::min(size, ImageHeaderBytes);
  // The first byte chooses the name, whose extension tells icons and vector images.
  const char* names[] = {"a.png", "a.ICO", "a.svg", "a.webp"};
  const char* name = size > 0 ? names[data[0] % 4] : names[0];
  for (size_t length = 0; length <= size; ++length) {
    const auto copy = std::make_unique<char[]>(length);
    if (length > 0) std::memcpy(copy.get(), data, length);
    const TImageHeader header = ReadImageHeader({copy.get(), length}, name);
    const bool sized = header.kind != TImageKind::NoSize && header.kind != TImageKind::Unknown;
    if (!sized && (header.width != 0 || header.height != 0)) std::abort();
    if (header.frames < 0) std::abort();
  }
  return 0;
}
