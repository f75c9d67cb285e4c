/*
 * Builds what the server window shows about one row of the shared ServerList. RowFileInfo looks
 * the row's file up on the server and locally and joins the two date-and-size strings. RowTip
 * gives the local path or a not-on-local notice and marks pictures for preview. Both take a row
 * index and give empty results for an index past the rows.
 */
#include "publish/ServerRowInfo.h"

#include "platform/Paths.h"
#include "publish/Connection.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/UpDown.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/ShellRoutines.h"

namespace quorrel {

namespace {

std::string WithoutMark(std::string name) {
  if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
  return name;
}

// Header rows and rows drawn with NoIcon stand for no file.
bool StandsForFile(const TServerRow& row) {
  return !row.header && row.icon != NoIcon;
}

}  // namespace

std::string RowFileInfo(size_t index) {
  if (index >= ServerList.rows.size() || !StandsForFile(ServerList.rows[index])) return "";
  const TServerRow& row = ServerList.rows[index];
  std::string server = "not found";
  // ReadServerFileDate must follow a successful FtpFindFirst, because it fills ServerFileDate and
  // ServerFileSize from that find.
  if (FtpFindFirst(RowFolder(index) + WithoutMark(row.name))) {
    ReadServerFileDate();
    server = FormatServerDate(ServerFileDate, 1) + FormatSize(ServerFileSize);
  }
  std::string local = "not found";
  const std::string path = RowLocalPathInSite(index);
  if (!path.empty()) {
    // Looking at a row says nothing about empty files: listings keep quiet too.
    TFlagScope quiet(InServerRun, true);
    const std::string dateSize = DateSize(path);
    // A zero LocalFileDate after DateSize means the file was not found, so "not found" stays.
    if (LocalFileDate != 0) local = dateSize;
  }
  return " Local: " + local + "  Server: " + server;
}

TRowTip RowTip(size_t index) {
  TRowTip tip;
  if (index >= ServerList.rows.size()) return tip;
  const TServerRow& row = ServerList.rows[index];
  tip.text = RowLocalPathInSite(index);
  // A server-only row replaces the local path with the notice and never gets a preview.
  if (row.icon == NotOnLocalIcon) {
    tip.text = "Not on local";
    return tip;
  }
  const std::string extension = UpperCaseLatin1(ExtractFileExt(WithoutMark(row.name)));
  // Header rows and rows without a local path get no preview. For example, "pic.jpeg" gives
  // ".JPEG", which is in the bar list.
  if (!row.header && !tip.text.empty() && InBarList(extension, "|.JPG|.JPEG|.GIF|.PNG|.ICO|") > 0) {
    tip.picture = tip.text;
  }
  return tip;
}

std::string PictureTip(int width, int height) {
  return "Width: " + std::to_string(width) + "  Height: " + std::to_string(height);
}

}  // namespace quorrel
