/*
 * Draws each arrow button into a 24 by 24 grid of palette indices and writes it as a transparent
 * GIF89a through giflib. Draw picks the shapes by name, WriteGif encodes one grid, and
 * WriteMissingArrowImages writes only the images that the folder lacks.
 */
#include "sitebuild/ArrowImages.h"

#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/Paths.h"

namespace quorrel {

namespace {

constexpr int kSide = 24;
// Palette: 0 the background (transparent), 1 the arrow, 2 a greyed arrow.
constexpr GifColorType kColours[4] = {{255, 255, 255}, {40, 70, 140}, {190, 190, 190}, {0, 0, 0}};

using TPixels = std::vector<GifPixelType>;

// A triangle pointing right (dx 1), left (-1) or up (dy -1), in the given colour.
void Triangle(TPixels& pixels, int dx, int dy, GifPixelType colour) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Along the arrow: 0 at its base, 1 at its tip; across: the distance from the axis.
      double along, across;
      if (dy != 0) {
        along = (kSide - 1 - y) / double(kSide - 1);
        across = std::abs(x - (kSide - 1) / 2.0) / (kSide / 2.0);
      } else {
        along = (dx > 0 ? x : kSide - 1 - x) / double(kSide - 1);
        across = std::abs(y - (kSide - 1) / 2.0) / (kSide / 2.0);
      }
      // The width allowed across the axis falls linearly from 0.8 at along 0.15 to 0 at along 0.9,
      // which forms the point. For a right arrow at x 12, along is 12/23, about 0.52, and the
      // limit is about 0.41, so rows 7 to 16 are filled.
      if (along >= 0.15 && along <= 0.9 && across <= 0.8 * (0.9 - along) / 0.75) {
        pixels[static_cast<size_t>(y) * kSide + x] = colour;
      }
    }
  }
}

// Pause: two bars four pixels wide, in columns 6 to 9 and 14 to 17, over rows 4 to 19.
void Bars(TPixels& pixels) {
  for (int y = 4; y < kSide - 4; ++y) {
    for (int x : {6, 7, 8, 9, 14, 15, 16, 17}) pixels[static_cast<size_t>(y) * kSide + x] = 1;
  }
}

TPixels Draw(const std::string& name) {
  // Every pixel starts as index 0, the transparent background, so "Pad" and any untested name give
  // a blank image.
  TPixels pixels(static_cast<size_t>(kSide) * kSide, 0);
  if (name == "Up") Triangle(pixels, 0, -1, 1);
  if (name == "Next" || name == "Play") Triangle(pixels, 1, 0, 1);
  if (name == "NextX") Triangle(pixels, 1, 0, 2);
  if (name == "Previous") Triangle(pixels, -1, 0, 1);
  if (name == "PrevX") Triangle(pixels, -1, 0, 2);
  if (name == "Pause") Bars(pixels);
  if (name == "Play") {
    // A play button: the arrow in a ring, told from "Next" at a glance.
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double d = std::hypot(x - 11.5, y - 11.5);
        // Distances just above 10.5 and up to 11.8 from the centre form a ring about one pixel
        // thick.
        if (d > 10.5 && d <= 11.8) pixels[static_cast<size_t>(y) * kSide + x] = 1;
      }
    }
  }
  return pixels;
}

bool WriteGif(const std::string& path, const TPixels& pixels) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  // GIF89a: the transparency needs its extension block.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(4, kColours);
  bool ok = map && EGifPutScreenDesc(gif, kSide, kSide, 2, 0, map) == GIF_OK;
  // The background shows through.
  const GifByteType control[4] = {1, 0, 0, 0};
  // The control bytes set the transparency flag, a zero delay and transparent index 0.
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < kSide; ++y) {
    ok = EGifPutLine(gif, const_cast<GifPixelType*>(&pixels[static_cast<size_t>(y) * kSide]),
                     kSide) == GIF_OK;
  }
  if (map) GifFreeMapObject(map);
  // The file is closed even after a failure. A partly written file is deleted, so the next run
  // sees it as missing and draws it again.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

const std::vector<std::string>& ArrowImageNames() {
  static const std::vector<std::string> names = {"Up",    "Next", "NextX",    "Pad",
                                                 "Pause", "Play", "Previous", "PrevX"};
  return names;
}

bool WriteMissingArrowImages(const std::string& folder) {
  for (const std::string& name : ArrowImageNames()) {
    const std::string path = folder + name + ".gif";
    if (!ResolveNoCase(path).empty()) continue;
    // The first failure ends the loop; images written before it stay.
    if (!WriteGif(NativePath(path), Draw(name))) return false;
  }
  return true;
}

}  // namespace quorrel
