// Image sizes from file headers. Every byte is read through At(), which gives 0
// past the end of what was read: a file cut short reads as sizes of 0, never as
// the bytes of some other file.
#include "validate/ImageHeader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"
#include "shell/FastStrings.h"
#include "shell/ShellRoutines.h"

namespace quorrel {

namespace {

class TBytes {
 public:
  explicit TBytes(std::string_view bytes) : bytes_(bytes) {}
  uint32_t At(size_t i) const {
    return i < bytes_.size() ? static_cast<unsigned char>(bytes_[i]) : 0u;
  }
  uint32_t Little16(size_t i) const { return At(i) | At(i + 1) << 8; }
  uint32_t Big16(size_t i) const { return At(i) << 8 | At(i + 1); }
  uint32_t Little24(size_t i) const { return Little16(i) | At(i + 2) << 16; }
  bool Holds(size_t i, std::string_view text) const {
    return i <= bytes_.size() && bytes_.substr(i, text.size()) == text;
  }
  size_t Size() const { return bytes_.size(); }
  size_t Find(std::string_view text, size_t from) const { return bytes_.find(text, from); }

 private:
  std::string_view bytes_;
};

bool HasExtension(std::string_view path, std::string_view extension) {
  return path.size() >= extension.size() &&
         ContainsNoCase(path.substr(path.size() - extension.size()), extension);
}

// The frame headers of a baseline (C0) or progressive (C2) JPEG: each sets the size,
// the last one found wins, and each is counted.
void ScanJpegFrames(const TBytes& b, TImageHeader& header) {
  for (size_t i = 10; i + 9 <= b.Size(); ++i) {
    if (b.At(i) == 0xFF && (b.At(i + 1) == 0xC0 || b.At(i + 1) == 0xC2) && b.At(i + 2) == 0) {
      header.height = b.Big16(i + 5);
      header.width = b.Big16(i + 7);
      ++header.frames;
    }
  }
}

// A RIFF file's image: the WebP kinds by their chunk, else the first VP8 start code.
bool ReadWebP(const TBytes& b, TImageHeader& header) {
  if (b.Holds(8, "WEBP") && b.Holds(12, "VP8L")) {
    if (b.At(20) != 0x2F) return false;
    const uint32_t bits = b.Little16(21) | b.Little16(23) << 16;
    header.width = (bits & 0x3FFF) + 1;
    header.height = (bits >> 14 & 0x3FFF) + 1;
    return true;
  }
  if (b.Holds(8, "WEBP") && b.Holds(12, "VP8X")) {
    header.width = b.Little24(24) + 1;
    header.height = b.Little24(27) + 1;
    return true;
  }
  const size_t start = b.Find("\x9D\x01\x2A", 0);
  if (start == std::string_view::npos) return false;
  // The top two bits of each field are the scaling, not the size.
  header.width = b.Little16(start + 3) & 0x3FFF;
  header.height = b.Little16(start + 5) & 0x3FFF;
  return true;
}

}  // namespace

TImageHeader ReadImageHeader(std::string_view bytes, std::string_view path, bool scanJpeg) {
  const TBytes b(bytes);
  TImageHeader header;
  if (b.Holds(0, "GIF87a") || b.Holds(0, "GIF89a")) {
    header.kind = TImageKind::Gif;
    header.width = b.Little16(6);
    header.height = b.Little16(8);
  } else if (b.Holds(6, "JFIF") || b.Holds(6, "Exif") || b.Holds(0, "\xFF\xD8\xFF")) {
    header.kind = b.Holds(6, "Exif") ? TImageKind::Exif : TImageKind::Jpeg;
    if (header.kind == TImageKind::Jpeg || scanJpeg) ScanJpegFrames(b, header);
  } else if (b.Holds(1, "PNG")) {
    header.kind = TImageKind::Png;
    header.width = b.Big16(18);
    header.height = b.Big16(22);
  } else if (HasExtension(path, ".ico") || HasExtension(path, ".svg") ||
             HasExtension(path, ".svgz")) {
    header.kind = TImageKind::NoSize;
  } else if (b.Holds(0, "RIFF") && ReadWebP(b, header)) {
    header.kind = TImageKind::WebP;
  }
  return header;
}

std::string TImageBuffer::Read(const std::string& path) {
  length_ = 0;
  const int file = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  int error = file < 0 ? errno : 0;
  while (error == 0 && length_ < bytes_.size()) {
    const ssize_t got = ::read(file, bytes_.data() + length_, bytes_.size() - length_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    length_ += static_cast<size_t>(got);
  }
  if (file >= 0) ::close(file);
  if (error == 0) return "";
  length_ = 0;
  // A folder cannot be read as a file: Windows calls that access denied.
  const int code = WindowsErrorCode(error == EISDIR ? EACCES : error);
  if (code == 2 || code == 5 || code == 32) {
    return "Error " + std::to_string(code) + " when reading image file\r" + path;
  }
  return std::string(std::strerror(error)) + "\r\r" + path;
}

}  // namespace quorrel
