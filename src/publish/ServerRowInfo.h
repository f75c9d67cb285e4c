#pragma once
// What the server window tells about one row: the file-information line of a row
// selected alone, and the tip of the row under the mouse. Texts are Windows-1252
// bytes.
#include <cstddef>
#include <string>

namespace quorrel {

// " Local: " + date and size (or "not found") + "  Server: " + date and size (or
// "not found"), from the local file and the server's entry of the row's file. ""
// for a row that stands for no file (a folder header, "[NO FILES]").
std::string RowFileInfo(size_t row);

// The tip of a row: its local path, or "Not on local" for a server-only file; a
// picture (".jpg", ".jpeg", ".gif", ".png", ".ico") also names the file to
// preview, whose size then becomes the tip.
struct TRowTip {
  std::string text;
  std::string picture;
};
TRowTip RowTip(size_t row);

// The tip of a picture that was read.
std::string PictureTip(int width, int height);

}  // namespace quorrel
