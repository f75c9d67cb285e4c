// Thumbnails: their sizes, the area-averaging downscale on small bitmaps, and real
// JPEGs from Debian packages made into thumbnails that jpeginfo accepts and that
// carry libjpeg's standard tables scaled for quality 60.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

extern "C" {
#include <jpeglib.h>
}

#include "platform/JpegFile.h"
#include "sitebuild/Thumbnails.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Each grey value becomes one RGB pixel of bytes grey, grey+1 and grey+2, so the three channels
// differ and a mix-up between them shows in the result; pixels are packed row by row in the order
// given.
TRgbImage Bitmap(int width, int height, const std::vector<int>& greys) {
  TRgbImage image;
  image.width = width;
  image.height = height;
  for (int grey : greys) {
    for (int c = 0; c < 3; ++c) image.pixels.push_back(static_cast<uint8_t>(grey + c));
  }
  return image;
}
// Reads back only the first byte of each three-byte pixel, which is the grey value Bitmap was
// given.
std::vector<int> Greys(const TRgbImage& image) {
  std::vector<int> greys;
  for (size_t i = 0; i < image.pixels.size(); i += 3) greys.push_back(image.pixels[i]);
  return greys;
}

// The expected sizes keep the photo's proportions on the longer side, e.g. 400 x 300 at 72 gives
// 300 * 72 / 400 = 54, and 367 x 98 at 72 gives 7056 / 367 = 19.2, shown as 19.
TEST(ThumbnailsTest, SizesAndBoxClass) {
  struct Case {
    int width, height, size;
    int thumbWidth, thumbHeight;
    char boxClass;
  };
  const Case cases[] = {
      {400, 300, 72, 72, 54, 'H'},
      {300, 400, 72, 54, 72, 'V'},
      // A square photo counts as portrait.
      {100, 100, 72, 72, 72, 'V'},
      {100, 100, 120, 120, 120, 'V'},
      {367, 98, 72, 72, 19, 'H'},
      {978, 175, 72, 72, 13, 'H'},
      // The formula gives no row, or no column: one pixel is the least.
      {978, 175, 2, 2, 1, 'H'},
      {493, 58, 5, 5, 1, 'H'},
      {1, 1000, 10, 1, 10, 'V'},
  };
  for (const Case& c : cases) {
    const TThumbSize size = ThumbnailSize(c.width, c.height, c.size);
    EXPECT_EQ(size.width, c.thumbWidth) << c.width << "x" << c.height << " at " << c.size;
    EXPECT_EQ(size.height, c.thumbHeight) << c.width << "x" << c.height << " at " << c.size;
    EXPECT_EQ(size.boxClass, c.boxClass) << c.width << "x" << c.height;
  }
  // These two calls pin where the margin steps up, between sizes 90 and 91.
  EXPECT_EQ(ThumbnailMargin(90), 2);
  EXPECT_EQ(ThumbnailMargin(91), 4);
}

TEST(ThumbnailsTest, ShrinkAveragesRunsThatCoverTheSource) {
  struct Case {
    const char* what;
    TRgbImage source;
    int width, height;
    std::vector<int> greys;
  };
  // In the first case (10+20+30+41)/4 is 25.25 and 25 is expected, so the fraction is dropped. In
  // the 5 x 3 case the last output pixel averages columns 2 to 4 of rows 1 and 2: (3*100 +
  // 3*200)/6 = 150. The last case shrinks across and enlarges down at once: (30+60+90)/3 = 60,
  // repeated on both rows.
  const std::vector<Case> cases = {
      {"2 x 2 to 1 x 1", Bitmap(2, 2, {10, 20, 30, 41}), 1, 1, {25}},
      // Runs across: 2 and 3 pixels; down: 1 and 2 rows.
      {"5 x 3 to 2 x 2",
       Bitmap(5, 3, {0, 10, 20, 30, 40, 100, 100, 100, 100, 100, 50, 50, 200, 200, 200}),
       2,
       2,
       {5, 30, 75, 150}},
      {"same size", Bitmap(2, 1, {7, 9}), 2, 1, {7, 9}},
      // Enlarging takes the nearest pixel.
      {"2 x 1 to 4 x 1", Bitmap(2, 1, {10, 90}), 4, 1, {10, 10, 90, 90}},
      {"1 x 1 to 3 x 2", Bitmap(1, 1, {42}), 3, 2, {42, 42, 42, 42, 42, 42}},
      {"3 x 1 to 1 x 2", Bitmap(3, 1, {30, 60, 90}), 1, 2, {60, 60}},
  };
  for (const Case& c : cases) {
    // The target's width and height are the only input besides the source; thumb starts with no
    // pixels, so every byte read below was written by ShrinkBitmap.
    TRgbImage thumb;
    thumb.width = c.width;
    thumb.height = c.height;
    ShrinkBitmap(c.source, thumb);
    EXPECT_EQ(Greys(thumb), c.greys) << c.what;
    // Each channel on its own: the green channel is the grey plus one.
    EXPECT_EQ(thumb.pixels[1], thumb.pixels[0] + 1) << c.what;
  }
}

// libjpeg's standard luminance and chrominance tables (natural order) at quality
// 60: scaled by 80 per cent, rounded, at least 1.
std::vector<int> Quality60(const int* table) {
  std::vector<int> scaled;
  // An entry of 10 gives (800+50)/100 = 8; an entry too small to survive scaling rounds to 0 and
  // is raised to 1.
  for (int i = 0; i < 64; ++i) scaled.push_back(std::clamp((table[i] * 80 + 50) / 100, 1, 255));
  return scaled;
}
constexpr int kLuminance[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
constexpr int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The quantisation tables of a JPEG file in natural order, by table number.
std::map<int, std::vector<int>> QuantTables(const std::string& path) {
  // jpeg_read_header fills quant_tbl_ptrs from the file's tables; empty slots stay null and are
  // skipped, so the map has one key per table present.
  std::map<int, std::vector<int>> tables;
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened yields an empty map, which fails the two-table check in
  // ExpectSoundThumbnail.
  if (!file) return tables;
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
    if (!info.quant_tbl_ptrs[t]) continue;
    for (int i = 0; i < 64; ++i) tables[t].push_back(info.quant_tbl_ptrs[t]->quantval[i]);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return tables;
}

// Writes a JPEG of the bitmap, progressive or baseline, with libjpeg.
void WriteTestJpeg(const std::string& path, const TRgbImage& image, bool progressive) {
  // Quality 90 differs from the 60 the thumbnails are checked for, so tables found in a thumbnail
  // cannot simply have been carried over from this source.
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must follow the two lines above; the quality and
  // progression settings must follow it, or the defaults would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // One packed RGB row is handed over per call, starting at the row's first pixel; libjpeg's row
    // type is not const, hence the cast.
    JSAMPROW row = const_cast<JSAMPLE*>(image.Pixel(0, static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

TRgbImage ReadPng(const std::string& path) {
  TRgbImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // The format is set after the header is read, so libpng converts whatever the file holds to
  // three-byte RGB; PNG_IMAGE_SIZE depends on it and must come after.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A failed read returns an empty image, which the caller's size assertions catch.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return {};
  return image;
}

// A thumbnail made as the slide show makes it.
TRgbImage Thumbnail(const std::string& photo, int size, const std::string& out) {
  // Follows the same chain as the slide show: decode, size, shrink into a bitmap of that size,
  // then encode at ThumbnailQuality.
  TRgbImage image;
  std::string error;
  EXPECT_TRUE(ReadJpeg(photo, image, error)) << photo << ": " << error;
  const TThumbSize thumbSize = ThumbnailSize(image.width, image.height, size);
  TRgbImage thumb;
  thumb.width = thumbSize.width;
  thumb.height = thumbSize.height;
  ShrinkBitmap(image, thumb);
  EXPECT_TRUE(WriteJpeg(out, thumb, ThumbnailQuality, error)) << error;
  return thumb;
}

void ExpectSoundThumbnail(const std::string& path, int width, int height) {
  SCOPED_TRACE(path);
  // jpeginfo pads its columns: the words alone are compared.
  std::string check;
  // jpeginfo prints the path first, so it is cut off; then runs of spaces are squeezed to one and
  // leading spaces dropped, e.g. "  72 x   19  24bit" becomes "72 x 19 24bit".
  for (char c : ProgramOutput("jpeginfo -c '" + path + "'").substr(path.size())) {
    if (c == ' ' && (check.empty() || check.back() == ' ')) continue;
    check += c;
  }
  EXPECT_TRUE(check.starts_with(std::to_string(width) + " x " + std::to_string(height) + " 24bit"))
      << check;
  EXPECT_NE(check.find(" OK"), std::string::npos) << check;
  const std::map<int, std::vector<int>> tables = QuantTables(path);
  // Exactly two tables are expected: slot 0 compared with luminance and slot 1 with chrominance.
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables.at(0), Quality60(kLuminance));
  EXPECT_EQ(tables.at(1), Quality60(kChrominance));
}

class RealThumbnailsTest : public ::testing::Test {
 protected:
  // Each test starts from an empty folder, and needs jpeginfo to check its output.
  void SetUp() override {
    folder = TestHome() + "thumbs/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(Installed("/usr/bin/jpeginfo", "jpeginfo"));
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string folder;
};

TEST_F(RealThumbnailsTest, DebianPhotosGiveSoundThumbnails) {
  struct Case {
    const char* path;
    const char* package;
    int size, width, height;
  };
  const Case cases[] = {
      {"/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg", "qt6-base-dev", 72, 72, 72},
      // Enlarged: the photo is smaller than the thumbnail.
      {"/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg", "qt6-base-dev", 120, 120, 120},
      {"/usr/share/qt6/doc/global/template/images/Qt-header-bg.jpg", "qt6-base-dev", 120, 120, 120},
      {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", "libsndfile1-dev", 72, 72, 19},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Installed(c.path, c.package));
    // The output name depends only on the size, so a later case of the same size overwrites an
    // earlier one after it has been checked.
    const std::string out = folder + "thumb" + std::to_string(c.size) + ".jpg";
    Thumbnail(c.path, c.size, out);
    ExpectSoundThumbnail(out, c.width, c.height);
  }
}

TEST_F(RealThumbnailsTest, ProgressiveAndBaselinePhotosGiveTheSameSizes) {
  const std::string png = "/usr/share/doc/python3-doc/html/_images/tk_msg.png";
  ASSERT_TRUE(Installed(png, "python3-doc"));
  // The expected 978 x 175 makes the sizes below the same as the 978 x 175 cases of
  // SizesAndBoxClass: 2 x 1 at size 2 and 72 x 13 at size 72.
  const TRgbImage image = ReadPng(png);
  ASSERT_EQ(image.width, 978);
  ASSERT_EQ(image.height, 175);
  for (bool progressive : {false, true}) {
    const std::string photo = folder + (progressive ? "progressive.jpg" : "baseline.jpg");
    WriteTestJpeg(photo, image, progressive);
    for (const auto& [size, width, height] : {std::tuple{2, 2, 1}, std::tuple{72, 72, 13}}) {
      const std::string out = folder + "t" + std::to_string(size) + ".jpg";
      Thumbnail(photo, size, out);
      ExpectSoundThumbnail(out, width, height);
    }
  }
}

TEST_F(RealThumbnailsTest, DamagedPhotoIsReportedNotShrunk) {
  const std::string photo = "/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg";
  ASSERT_TRUE(Installed(photo, "libsndfile1-dev"));
  std::ifstream in(photo, std::ios::binary);
  // The whole photo is read into memory so the first case can cut it to half its length.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut in half", bytes.substr(0, bytes.size() / 2)},
      {"not a JPEG", "GIF89a not a photo"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "damaged.jpg";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // ReadJpeg opens the file.
    std::ofstream(path, std::ios::binary) << c.bytes;
    TRgbImage image;
    std::string error;
    // Each damaged input must be refused with a non-empty error rather than decoded into a bitmap.
    EXPECT_FALSE(ReadJpeg(path, image, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace quorrel::test
