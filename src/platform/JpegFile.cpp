/*
 * Decodes a JPEG file into a TRgbImage of three bytes a pixel, and encodes one back, through
 * libjpeg's stdio source and destination. Each function installs a TJpegError whose ErrorExit
 * jumps back to that function's setjmp branch, where the library object is destroyed and the
 * library's message becomes the error. Reading passes CMYK and YCCK rows through CmykToRgb and
 * copies other rows as they come; writing goes to a ".part" file renamed over the path only after
 * a clean flush.
 */
#include "platform/JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace quorrel {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it
// jumps back to the call with the library's message.
struct TJpegError {
  // Must stay the first member: ErrorExit casts info->err, which points here, back to the whole
  // TJpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

void ErrorExit(j_common_ptr info) {
  TJpegError* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  // Lands in the caller's setjmp with 1, so its error branch runs.
  std::longjmp(error->jump, 1);
}

// Warnings (a truncated file's "premature end") are taken as errors: a photo
// that is not whole makes no thumbnail.
void EmitMessage(j_common_ptr info, int level) {
  // libjpeg gives warnings level -1; levels 0 and up are trace messages and are ignored.
  if (level < 0) ErrorExit(info);
}

struct TFileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

// CMYK as libjpeg gives it (Adobe's files store it inverted) to RGB.
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, int count, bool inverted) {
  for (int i = 0; i < count; ++i, cmyk += 4, rgb += 3) {
    // Example: a plain file stores c=0, k=0, which flips to 255, 255, giving red 255*255/255 =
    // 255. The product is at most 65025, well inside int.
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    }
    rgb[0] = static_cast<uint8_t>(c * k / 255);
    rgb[1] = static_cast<uint8_t>(m * k / 255);
    rgb[2] = static_cast<uint8_t>(y * k / 255);
  }
}

}  // namespace

bool ReadJpeg(const std::string& path, TRgbImage& image, std::string& error) {
  TFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  jpeg_decompress_struct info;
  TJpegError jpegError;
  info.err = jpeg_std_error(&jpegError.manager);
  jpegError.manager.error_exit = ErrorExit;
  jpegError.manager.emit_message = EmitMessage;
  // Everything the library holds goes before the jump back returns.
  std::vector<uint8_t> row;
  if (setjmp(jpegError.jump)) {
    jpeg_destroy_decompress(&info);
    error = jpegError.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  // Zero-filled to width*height*3 so every row Pixel(0, y) addresses exists before it is written.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  // The library returns 4 bytes a pixel for CMYK and 3 for RGB.
  row.resize(static_cast<size_t>(image.width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    // Taken before jpeg_read_scanlines, which advances output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) {
      CmykToRgb(row.data(), image.Pixel(0, y), image.width, info.saw_Adobe_marker);
    } else {
      std::memcpy(image.Pixel(0, y), row.data(), static_cast<size_t>(image.width) * 3);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool WriteJpeg(const std::string& path, const TRgbImage& image, int quality, std::string& error) {
  if (image.width < 1 || image.height < 1) {
    error = "empty image";
    return false;
  }
  // Any failure removes this file, so a file already at path stays as it was.
  const std::string work = path + ".part";
  TFile file(std::fopen(work.c_str(), "wb"));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  jpeg_compress_struct info;
  TJpegError jpegError;
  info.err = jpeg_std_error(&jpegError.manager);
  jpegError.manager.error_exit = ErrorExit;
  if (setjmp(jpegError.jump)) {
    jpeg_destroy_compress(&info);
    // Closed before removal.
    file.reset();
    std::remove(work.c_str());
    error = jpegError.message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(image.Pixel(0, static_cast<int>(info.next_scanline)))};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Pushes stdio's buffer out now, so a short write such as a full disk shows up before the
  // rename.
  const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
  file.reset();
  if (!flushed || std::rename(work.c_str(), path.c_str()) != 0) {
    // errno here comes from the failed fflush or rename.
    error = std::strerror(errno);
    std::remove(work.c_str());
    return false;
  }
  return true;
}

}  // namespace quorrel
