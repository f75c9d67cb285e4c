// Times the slide show's thumbnails (libjpeg decode, area-averaging shrink, JPEG at
// quality 60) on 50 camera-sized photos of 4000 x 3000, against ImageMagick's
// "convert -scale" at the same quality on the same photos in the same run.
#include "sitebuild/Thumbnails.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/JpegFile.h"

namespace fs = std::filesystem;
using quorrel::TRgbImage;

namespace {

// A 4000 x 3000 photo is 12 million pixels, 36,000,000 bytes of RGB.
constexpr int kPhotos = 50;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photo-like picture: smooth gradients with fine noise, so that the encoder and
// the decoder have real detail to work on.
TRgbImage MakePhoto(unsigned seed) {
  TRgbImage image;
  image.width = kWidth;
  image.height = kHeight;
  // Three bytes per pixel, red, green, blue; the product is taken in size_t.
  image.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 3);
  // Seeded with the photo's number, so each photo differs from the next but is the same from run
  // to run.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* p = image.Pixel(0, y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      // Red rises from left to right: at x = 2000 it is 2000 * 255 / 4000 = 127 before noise of
      // -12 to 12, clamped to 0..255.
      p[0] = static_cast<uint8_t>(std::clamp((x * 255) / kWidth + noise(random), 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp((y * 255) / kHeight + noise(random), 0, 255));
      // Blue repeats every 256 steps along the diagonal, shifted by seed * 97 so each photo has
      // its own pattern.
      p[2] = static_cast<uint8_t>(
          std::clamp(((x + y + static_cast<int>(seed) * 97) % 256) + noise(random), 0, 255));
    }
  }
  return image;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  // The process number in the name keeps simultaneous runs out of each other's folders.
  const std::string folder =
      fs::temp_directory_path().string() + "/quorrel-thumbs-" + std::to_string(getpid()) + "/";
  fs::create_directories(folder + "ours");
  fs::create_directories(folder + "magick");
  std::printf("Making %d photos of %d x %d...\n", kPhotos, kWidth, kHeight);
  std::string error;
  // The photos are made and written at quality 90 before any timing, so their making is not in
  // either figure.
  for (int i = 0; i < kPhotos; ++i) {
    const TRgbImage photo = MakePhoto(static_cast<unsigned>(i));
    if (!quorrel::WriteJpeg(folder + "photo" + std::to_string(i) + ".jpg", photo, 90, error)) {
      std::fprintf(stderr, "cannot write a photo: %s\n", error.c_str());
      return 1;
    }
  }

  // The timed loop covers reading, sizing, shrinking and writing each thumbnail.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPhotos; ++i) {
    const std::string name = "photo" + std::to_string(i) + ".jpg";
    TRgbImage photo;
    if (!quorrel::ReadJpeg(folder + name, photo, error)) return 1;
    const quorrel::TThumbSize size = quorrel::ThumbnailSize(photo.width, photo.height, 72);
    TRgbImage thumb;
    thumb.width = size.width;
    thumb.height = size.height;
    // thumb carries only the target width and height; ShrinkBitmap works from those.
    quorrel::ShrinkBitmap(photo, thumb);
    if (!quorrel::WriteJpeg(folder + "ours/" + name, thumb, quorrel::ThumbnailQuality, error)) {
      return 1;
    }
  }
  const double ours = Seconds(start);

  start = std::chrono::steady_clock::now();
  // convert runs as a process of its own for each photo, so its figure includes starting 50
  // processes.
  for (int i = 0; i < kPhotos; ++i) {
    const std::string name = "photo" + std::to_string(i) + ".jpg";
    // 72x54 is 72 wide in the photos' 4:3 proportion: 72 * 3000 / 4000 = 54.
    const std::string command = "convert '" + folder + name + "' -scale 72x54 -quality 60 '" +
                                folder + "magick/" + name + "'";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "convert failed (imagemagick)\n");
      return 1;
    }
  }
  const double magick = Seconds(start);

  std::printf(
      "thumbnails of %d photos: ours %.2f s (%.0f ms each), convert -scale %.2f s "
      "(%.0f ms each)\n",
      kPhotos, ours, 1000 * ours / kPhotos, magick, 1000 * magick / kPhotos);
  fs::remove_all(folder);
  return 0;
}
