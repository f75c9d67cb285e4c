/*
 * Makes and measures test images with outside code. libpng reads a PNG into RGB bytes, and libjpeg
 * writes a band of its rows as a progressive JPEG in memory. cwebp converts a PNG to WebP, and
 * webpinfo or file reports an image's size. Quoted single-quotes every path handed to the shell.
 */
#include "support/TestImages.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <regex>
#include <stdexcept>
#include <vector>

#include "support/ProgramOutput.h"

namespace quorrel::test {

namespace {

std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so it's.png becomes
  // 'it'\''s.png'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ProgressiveJpeg(const std::string& pngPath, int first, int rows) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, pngPath.c_str())) {
    throw std::runtime_error("cannot read " + pngPath);
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("cannot decode " + pngPath);
  }
  const int height = static_cast<int>(png.height);
  // A negative or too large count is cut to the rows left: with a 100-row PNG and first 40, rows
  // -1 and rows 80 both give 60.
  if (rows < 0 || first + rows > height) rows = height - first;

  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&jpeg, &out, &size);
  jpeg.image_width = png.width;
  jpeg.image_height = static_cast<JDIMENSION>(rows);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 80, TRUE);
  jpeg_simple_progression(&jpeg);
  jpeg_start_compress(&jpeg, TRUE);
  // Three bytes a pixel, the RGB format set above; each source row is first plus the scanline
  // libjpeg asks for next.
  const size_t stride = png.width * 3;
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW row = pixels.data() + (first + jpeg.next_scanline) * stride;
    jpeg_write_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_compress(&jpeg);
  // The bytes are copied out before the buffer that jpeg_mem_dest filled is freed.
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&jpeg);
  free(out);
  return bytes;
}

void WriteWebP(const std::string& png, bool lossless, const std::string& path) {
  ProgramOutput("cwebp -quiet " + std::string(lossless ? "-lossless " : "") + Quoted(png) + " -o " +
                Quoted(path));
}

TPixelSize OracleSize(const std::string& path) {
  std::smatch m;
  const std::string info = ProgramOutput("webpinfo " + Quoted(path) + " 2>/dev/null");
  static const std::regex canvas(R"(Canvas size (\d+) x (\d+))");
  static const std::regex frame(R"(Width: (\d+)\s+Height: (\d+))");
  // The canvas size is tried first, then the first frame's width and height.
  if (std::regex_search(info, m, canvas) || std::regex_search(info, m, frame)) {
    return {std::stoi(m[1]), std::stoi(m[2])};
  }
  // file names the size last, after densities and the like.
  const std::string described = ProgramOutput("file -b " + Quoted(path));
  static const std::regex size(R"((\d+) ?x ?(\d+))");
  TPixelSize found;
  // Each match overwrites the one before, so the last "W x H" in file's description wins; with
  // none the result stays -1 by -1.
  for (auto it = std::sregex_iterator(described.begin(), described.end(), size);
       it != std::sregex_iterator(); ++it) {
    found = {std::stoi((*it)[1]), std::stoi((*it)[2])};
  }
  return found;
}

}  // namespace quorrel::test
