// Image sizes read from the first bytes of real Debian images and of images the
// tests write from them, against the sizes that file and webpinfo report.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/Installed.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "validate/ImageHeader.h"

namespace quorrel::test {
namespace {

using namespace std::string_literals;

const std::string XsltLogo = "/usr/share/doc/libxslt1-dev/html/Libxslt-Logo-180x168.gif";
const std::string HomePng = "/usr/share/doc/libxslt1-dev/html/html/home.png";
const std::string TkMessage = "/usr/share/doc/python3-doc/html/_images/tk_msg.png";
const std::string PathlibPng = "/usr/share/doc/python3-doc/html/_images/pathlib-inheritance.png";
const std::string SndfileJpeg = "/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg";
const std::string QtFooter = "/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg";

class ImageHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("image-header-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteFile(Path(name), bytes);
    return Path(name);
  }

  // The header of the file as the IMG step reads it.
  TImageHeader Read(const std::string& path, bool scanJpeg = true) {
    const std::string failure = buffer.Read(path);
    EXPECT_EQ(failure, "") << path;
    return ReadImageHeader(buffer.Bytes(), path, scanJpeg);
  }

  std::filesystem::path folder;
  TImageBuffer buffer;
};

TEST_F(ImageHeaderTest, RealImagesHaveTheSizesOtherProgramsRead) {
  for (const auto& [path, package] : {std::pair{XsltLogo, "libxslt1-dev"},
                                      {HomePng, "libxslt1-dev"},
                                      {TkMessage, "python3-doc"},
                                      {PathlibPng, "python3-doc"},
                                      {SndfileJpeg, "libsndfile1-dev"},
                                      {QtFooter, "qt6-base-dev"}}) {
    ASSERT_TRUE(Installed(path, package));
  }
  const std::string tk = Write("tk_msg.jpg", ProgressiveJpeg(TkMessage));
  const std::string pathlib = Write("pathlib.jpg", ProgressiveJpeg(PathlibPng));
  WriteWebP(HomePng, false, Path("home-lossy.webp"));    // with alpha: an extended (VP8X) file
  WriteWebP(HomePng, true, Path("home-lossless.webp"));  // VP8L
  WriteWebP(TkMessage, false, Path("tk.webp"));          // plain VP8

  struct Case {
    std::string path;
    TImageKind kind;
    TPixelSize size;  // as the other program reads it
    int frames;
  };
  const Case cases[] = {
      // The file's name says 168: its header says 68.
      {XsltLogo, TImageKind::Gif, {180, 68}, 0},
      {HomePng, TImageKind::Png, {24, 24}, 0},
      {tk, TImageKind::Jpeg, {978, 175}, 1},
      {pathlib, TImageKind::Jpeg, {538, 319}, 1},
      {SndfileJpeg, TImageKind::Jpeg, {367, 98}, 1},
      {QtFooter, TImageKind::Exif, {100, 100}, 1},
      {Path("home-lossy.webp"), TImageKind::WebP, {24, 24}, 0},
      {Path("home-lossless.webp"), TImageKind::WebP, {24, 24}, 0},
      {Path("tk.webp"), TImageKind::WebP, {978, 175}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(OracleSize(c.path), c.size);  // the oracle agrees with the table
    const TImageHeader header = Read(c.path);
    EXPECT_EQ(header.kind, c.kind);
    EXPECT_EQ((TPixelSize{static_cast<int>(header.width), static_cast<int>(header.height)}),
              c.size);
    EXPECT_EQ(header.frames, c.frames);
  }
}

// An Exif photo that is not measured keeps no size and counts no frame.
TEST_F(ImageHeaderTest, AnExifPhotoIsMeasuredOnlyWhenAsked) {
  ASSERT_TRUE(Installed(QtFooter, "qt6-base-dev"));
  const TImageHeader header = Read(QtFooter, false);
  EXPECT_EQ(header.kind, TImageKind::Exif);
  EXPECT_EQ(header.width, 0u);
  EXPECT_EQ(header.frames, 0);
}

// A JPEG with a long comment in front of its frame header, as a photo with a big
// Exif block has, then a small progressive strip: the strip's own bytes alone give
// its size, not the first file's frame header further on in the buffer.
TEST_F(ImageHeaderTest, ASmallImageAfterABigOneIsReadFromItsOwnBytes) {
  const std::string strip = ProgressiveJpeg(TkMessage, 40, 16);
  ASSERT_LT(strip.size(), 6000u);
  std::string big = InstalledFile(SndfileJpeg, "libsndfile1-dev");
  const std::string comment(8000, 'c');
  big.insert(2, std::string("\xFF\xFE", 2) + char((comment.size() + 2) >> 8) +
                    char((comment.size() + 2) & 0xFF) + comment);
  const TImageHeader first = Read(Write("big.jpg", big));
  ASSERT_GT(big.find("\xFF\xC0", 2), strip.size());
  EXPECT_EQ(first.width, 367u);
  EXPECT_EQ(first.frames, 1);

  const TImageHeader second = Read(Write("strip.jpg", strip));
  EXPECT_EQ(second.width, 978u);
  EXPECT_EQ(second.height, 16u);
  EXPECT_EQ(second.frames, 1);
}

// A thumbnail inside a JPEG (here in a comment, as cameras keep one in their Exif
// block) is a second frame header; the later one gives the size.
TEST_F(ImageHeaderTest, AThumbnailCountsAsASecondFrame) {
  const std::string thumbnail = ProgressiveJpeg(TkMessage, 0, 8);
  std::string photo = InstalledFile(SndfileJpeg, "libsndfile1-dev");
  photo.insert(2, std::string("\xFF\xFE", 2) + char((thumbnail.size() + 2) >> 8) +
                      char((thumbnail.size() + 2) & 0xFF) + thumbnail);
  const TImageHeader header = Read(Write("two.jpg", photo));
  EXPECT_EQ(header.frames, 2);
  EXPECT_EQ(header.width, 367u);
  EXPECT_EQ(header.height, 98u);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// Headers written byte by byte: what each kind is told by, and files cut short.
TEST(ImageHeaderBytesTest, KindsAndSizes) {
  const std::string vp8 = "RIFF\0\0\0\0WEBPVP8 \0\0\0\0\x30\x9f\x00"s +
                          Bytes({0x9D, 0x01, 0x2A, 0xD2, 0xC3, 0xAF, 0x42});
  struct Case {
    const char* what;
    std::string bytes;
    std::string path;
    TImageKind kind;
    uint32_t width;
    uint32_t height;
  };
  const Case cases[] = {
      {"GIF87a", "GIF87a" + Bytes({0x34, 0x12, 0x02, 0x01}), "a.gif", TImageKind::Gif, 0x1234,
       0x102},
      {"a GIF cut after its signature", "GIF89a", "a.gif", TImageKind::Gif, 0, 0},
      {"PNG cut inside its width", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0"s, "a.png", TImageKind::Png,
       0, 0},
      {"JPEG starting with its tables", Bytes({0xFF, 0xD8, 0xFF, 0xDB}), "a.jpg", TImageKind::Jpeg,
       0, 0},
      {"JPEG starting with a Huffman table", Bytes({0xFF, 0xD8, 0xFF, 0xC4}), "a.jpg",
       TImageKind::Jpeg, 0, 0},
      {"frame header in the last bytes read",
       Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}) + "JFIF" + std::string(10, '\0') +
           Bytes({0xFF, 0xC0, 0, 0x11, 8, 0, 0x20, 0}),
       "a.jpg", TImageKind::Jpeg, 0, 0},
      {"the icon by its name", "\0\0\1\0"s, "Favicon.ICO", TImageKind::NoSize, 0, 0},
      {"a vector image by its name", "<svg xmlns=", "Logo.Svg", TImageKind::NoSize, 0, 0},
      {"a PNG named .ico is a PNG",
       "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s + Bytes({0, 0, 0, 16, 0, 0, 0, 32}), "x.ico",
       TImageKind::Png, 16, 32},
      // The top two bits of a VP8 size are its scaling.
      {"VP8 with scaling bits", vp8, "a.webp", TImageKind::WebP, 0x3D2, 0x2AF},
      {"VP8L", "RIFF\0\0\0\0WEBPVP8L\0\0\0\0"s + Bytes({0x2F, 0x17, 0xC0, 0x05, 0x10}), "a.webp",
       TImageKind::WebP, 24, 24},
      {"VP8X", "RIFF\0\0\0\0WEBPVP8X\0\0\0\0\0\0\0\0"s + Bytes({0x3F, 0x42, 0x0F, 0xFF, 0, 0}),
       "a.webp", TImageKind::WebP, 1000000, 256},
      {"RIFF that is no image", "RIFF\0\0\0\0WAVEfmt "s, "a.wav", TImageKind::Unknown, 0, 0},
      {"VP8L without its signature byte", "RIFF\0\0\0\0WEBPVP8L\0\0\0\0\0"s, "a.webp",
       TImageKind::Unknown, 0, 0},
      {"a bitmap", "BM6\0\0\0"s, "a.bmp", TImageKind::Unknown, 0, 0},
      {"nothing", "", "a.png", TImageKind::Unknown, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exactly the bytes given, on the heap: a read past them is caught under ASan.
    const auto copy = std::make_unique<char[]>(c.bytes.size() + 1);
    std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
    const TImageHeader header = ReadImageHeader({copy.get(), c.bytes.size()}, c.path);
    EXPECT_EQ(header.kind, c.kind);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
  }
}

// Every first part of real files, each in memory of its own length.
TEST(ImageHeaderBytesTest, EveryLengthOfARealFileIsReadWithinIt) {
  for (const std::string& path : {SndfileJpeg, HomePng, QtFooter}) {
    SCOPED_TRACE(path);
    std::string bytes = InstalledFile(path, "its package");
    bytes.resize(std::min(bytes.size(), ImageHeaderBytes));
    for (size_t length = 0; length <= bytes.size(); length += length < 400 ? 1 : 97) {
      std::vector<char> copy(bytes.begin(), bytes.begin() + static_cast<long>(length));
      const TImageHeader header = ReadImageHeader({copy.data(), copy.size()}, path);
      EXPECT_LE(header.frames, 1);
    }
  }
}

TEST_F(ImageHeaderTest, ReadErrorsNameTheFile) {
  std::filesystem::create_directories(Path("folder.png"));
  EXPECT_EQ(buffer.Read(Path("none.png")), "Error 2 when reading image file\r" + Path("none.png"));
  EXPECT_EQ(buffer.Read(Path("folder.png")),
            "Error 5 when reading image file\r" + Path("folder.png"));
  EXPECT_EQ(buffer.Bytes().size(), 0u);
}

}  // namespace
}  // namespace quorrel::test
