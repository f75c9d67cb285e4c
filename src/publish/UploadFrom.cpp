/*
 * Sends a local file, chosen in an open dialog, to the server under a name the user types. It goes
 * into the server folder that matches the first selected row, or else the listed folder, and is
 * then downloaded back to the matching local path. The dialog's starting folder is remembered
 * between calls until reset.
 */
#include "publish/UploadFrom.h"

#include "platform/InetListing.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "publish/Download.h"
#include "publish/ServerFileCommands.h"
#include "publish/ServerListing.h"
#include "publish/ServerPaths.h"
#include "publish/Transfers.h"
#include "publish/UpDown.h"
#include "shell/DBoxUnit.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

// The folder the open dialog chose from last.
std::string lastFolder;

// The local folder of the first selected row, else of the folder listed.
std::string ChosenLocalFolder() {
  // Only the first selected row decides the folder; any later selections are ignored.
  for (size_t i = 0; i < ServerList.rows.size(); ++i) {
    if (ServerList.rows[i].selected) return LocalFolderOf(RowFolder(i));
  }
  return LocalFolderOf(ServerList.folder);
}

}  // namespace

std::string UploadName(const std::string& answer, const std::string& chosenFile) {
  if (!inet::IsAcceptableServerName(answer)) return "";
  // An answer holding any dot is kept whole; the answer "index" for the chosen file "page.htm"
  // becomes "index.htm".
  if (answer.find('.') != std::string::npos) return answer;
  return answer + ExtractFileExt(chosenFile);
}

bool UpFromClick() {
  if (!CheckConnection(false)) return false;
  const std::string folder = ChosenLocalFolder();
  if (folder.empty()) return false;
  std::string file;
  if (!ShowFileDialog("All files|*.*", lastFolder.empty() ? folder : lastFolder, false, file,
                      "Local file to be uploaded")) {
    return false;
  }
  if (!FileExists(file)) ShowErrorAndAbort(file + " not found.");
  lastFolder = ExtractFilePath(file);
  std::string answer = ExtractFileName(file);
  // Cancel, or an emptied name, ends the command before anything is sent.
  if (!UserDialogs().InputQuery("Quorrel", "Name for server", answer, false) || answer.empty())
    return false;
  const std::string name = UploadName(answer, file);
  if (name.empty()) ShowErrorAndAbort("\"" + answer + "\" cannot be the name of a file.");
  // This path can differ from the chosen file, and the final download writes the server copy here.
  const std::string target = folder + name;
  const std::string serverPath = ServerPathOf(target);
  ShowServerCaption("Uploading " + file + "  as  " + serverPath);
  // Not re-dated: the local copy comes back from the server with its date.
  UploadFile(file, serverPath, false);
  DownloadFile(target);
  return true;
}

void ResetUploadFrom() {
  lastFolder.clear();
}

}  // namespace quorrel
