/*
 * Sizes thumbnails and scales pictures with integer arithmetic. Runs maps each destination pixel
 * on one axis to a span of source pixels, and ShrinkBitmap averages the rectangle that the across
 * and down spans make.
 */
#include "sitebuild/Thumbnails.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorrel {

namespace {

// The source pixels that one destination pixel takes along one axis.
struct TRun {
  int start = 0;
  int length = 1;
};

// The runs of one axis: a source of `from` pixels cut into `to` runs.
std::vector<TRun> Runs(int from, int to) {
  std::vector<TRun> runs(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    TRun& run = runs[static_cast<size_t>(i)];
    if (to > from) {
      // Enlarging: the source pixel under the middle of the destination pixel.
      run.start = static_cast<int>((2LL * i + 1) * from / (2LL * to));
      run.length = 1;
    } else {
      // Example, 10 source pixels to 4: starts 0, 2, 5, 7 and ends 2, 5, 7, 10 give lengths 2, 3,
      // 2, 3, covering all ten. 64-bit products keep i × from from overflowing.
      run.start = static_cast<int>(static_cast<long long>(i) * from / to);
      const int end = static_cast<int>((static_cast<long long>(i) + 1) * from / to);
      run.length = std::max(1, end - run.start);
    }
  }
  return runs;
}

}  // namespace

TThumbSize ThumbnailSize(int width, int height, int size) {
  TThumbSize thumb;
  // Sizes below 1 count as 1. Example, 400 × 300 at 72: landscape, 72 wide and (300 × 73 − 1) ÷
  // 400 = 54 high. A square photo gives 'V' and (73 × w − 1) ÷ w = 72 both ways.
  const long long s = std::max(1, size);
  const long long w = std::max(1, width);
  const long long h = std::max(1, height);
  if (h < w) {
    thumb.boxClass = 'H';
    thumb.width = static_cast<int>(s);
    thumb.height = static_cast<int>((h * (s + 1) - 1) / w);
  } else {
    thumb.boxClass = 'V';
    thumb.height = static_cast<int>(s);
    thumb.width = static_cast<int>(((s + 1) * w - 1) / h);
  }
  thumb.width = std::max(1, thumb.width);
  thumb.height = std::max(1, thumb.height);
  return thumb;
}

int ThumbnailMargin(int size) {
  return size > 90 ? 4 : 2;
}

void ShrinkBitmap(const TRgbImage& source, TRgbImage& destination) {
  const int dw = std::max(1, destination.width);
  const int dh = std::max(1, destination.height);
  destination.width = dw;
  destination.height = dh;
  // The destination starts black, and a source with no pixels leaves it black.
  destination.pixels.assign(static_cast<size_t>(dw) * dh * 3, 0);
  if (source.width < 1 || source.height < 1) return;
  const std::vector<TRun> across = Runs(source.width, dw);
  const std::vector<TRun> down = Runs(source.height, dh);
  // Sums of each row's runs across, then of those down each run: the exact
  // average over the run's rectangle.
  std::vector<uint64_t> sums(static_cast<size_t>(dw) * 3);
  for (int y = 0; y < dh; ++y) {
    const TRun& rows = down[static_cast<size_t>(y)];
    std::fill(sums.begin(), sums.end(), 0);
    for (int sy = rows.start; sy < rows.start + rows.length; ++sy) {
      // Relies on a source row's pixels lying 3 bytes apart, starting from Pixel(0, sy).
      const uint8_t* line = source.Pixel(0, sy);
      for (int x = 0; x < dw; ++x) {
        const TRun& run = across[static_cast<size_t>(x)];
        uint32_t r = 0, g = 0, b = 0;
        const uint8_t* p = line + static_cast<size_t>(run.start) * 3;
        for (int i = 0; i < run.length; ++i, p += 3) {
          r += p[0];
          g += p[1];
          b += p[2];
        }
        // One row's run sum fits in 32 bits; the 64-bit sums gather all the rows of the down run.
        sums[static_cast<size_t>(x) * 3] += r;
        sums[static_cast<size_t>(x) * 3 + 1] += g;
        sums[static_cast<size_t>(x) * 3 + 2] += b;
      }
    }
    uint8_t* out = destination.Pixel(0, y);
    for (int x = 0; x < dw; ++x) {
      const uint64_t count =
          static_cast<uint64_t>(across[static_cast<size_t>(x)].length) * rows.length;
      for (int c = 0; c < 3; ++c) {
        // Rounded to nearest: a sum of 763 over a 2 × 3 run gives (763 + 3) ÷ 6 = 127.
        out[x * 3 + c] =
            static_cast<uint8_t>((sums[static_cast<size_t>(x) * 3 + c] + count / 2) / count);
      }
    }
  }
}

}  // namespace quorrel
