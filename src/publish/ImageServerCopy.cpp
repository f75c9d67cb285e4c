// An image of a page being uploaded, against its copy on the server: a missing or
// older server copy is offered for upload, a newer one for download.
#include "publish/ImageServerCopy.h"

#include "platform/ResetRegistry.h"
#include "publish/Connection.h"
#include "publish/Download.h"
#include "publish/ServerDates.h"
#include "publish/ServerPaths.h"
#include "publish/Transfers.h"
#include "shell/DBoxUnit.h"
#include "shell/FileRoutines.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/StatusBar.h"

namespace quorrel {

std::string ServerCheckedImages = "|";

namespace {
// The command that writes the pages of a slide show.
constexpr char SlideShowCommand[] = "Slides";
}  // namespace

void CompareImageWithServer(const std::string& path) {
  if (!OnlineChecked() || CurrentCommand == SlideShowCommand || !Uploading) return;
  if (ServerCheckedImages.find("|" + path + "|") != std::string::npos) return;
  ServerCheckedImages += path + "|";
  const std::string localPath = ToLocalPath(path);
  const std::string serverPath = ServerPathOf(localPath);
  if (serverPath.empty()) return;
  ShowStatus(serverPath);
  bool found = FtpFindFirst(serverPath);
  if (!found) {
    EnsureConnected();
    found = FtpFindFirst(serverPath);
  }
  if (!found) {
    if (AskYesNo(serverPath + "\rnot on server.  Upload it?")) UploadFile(localPath, serverPath);
    return;
  }
  DateSize(localPath);
  ReadServerFileDate();
  switch (CompareServerDate()) {
    case LocalNewerIcon:
      if (AskYesNo(serverPath + "\ris newer than version on server.  Upload it?")) {
        UploadFile(localPath, serverPath);
      }
      break;
    case ServerNewerIcon:
      if (AskYesNo(serverPath + "\rVersion on server is newer.  Download it?")) {
        DownloadFile(localPath);
      }
      break;
    default:
      break;
  }
}

namespace {
const TResetEntry resetServerCheckedImages([] { ServerCheckedImages.assign(1, '|'); });
}  // namespace

}  // namespace quorrel
