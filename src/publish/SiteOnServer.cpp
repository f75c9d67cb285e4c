/*
 * Builds on the current site's server details, which LoadServerDetails reads. GetSite makes sure a
 * web address exists, asking for it in the Server Details dialog when it is missing. WebAddressOf
 * maps a local file to its address, and CompareWithServer fetches a file's server copy for
 * comparison.
 */
#include "publish/SiteOnServer.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "publish/Download.h"
#include "publish/SiteDetails.h"
#include "publish/SiteDetailsDialog.h"
#include "publish/ValidationReplies.h"
#include "shell/CompareProgram.h"
#include "shell/DBoxUnit.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"

namespace quorrel {

void GetSite(bool mustBeOnline) {
  const std::string file = CurrentFileName;
  SiteHasServer = LoadServerDetails(file);
  if (!SiteHasServer) {
    if (mustBeOnline) ShowErrorAndAbort("Server not available for \r" + file);
    return;
  }
  if (!SiteWebAddress.empty()) return;
  ShowMsg("Please enter website address and then save server details...");
  // A cancelled dialog ends the command here.
  SDetsClick();
  // "?" makes LoadServerDetails read the details file again rather than keep the details it cached
  // before the dialog saved.
  SiteFolder = "?";
  SiteHasServer = LoadServerDetails(file);
  if (SiteWebAddress.empty()) ShowErrorAndAbort("No website address specified");
}

std::string WebAddressOf(const std::string& localPath) {
  if (SiteWebAddress.empty() || SiteFolder.empty() || SiteFolder == "?") return "";
  const std::string path = NormaliseSitePath(localPath);
  if (!path.starts_with(SiteFolder)) return "";
  // A file outside the web root keeps its whole path below the site folder.
  std::string relative = path.substr(SiteFolder.size());
  const std::string webRoot = SiteWebRoot.empty() ? "" : AddBackslash(SiteWebRoot);
  if (!webRoot.empty() && relative.starts_with(webRoot)) relative.erase(0, webRoot.size());
  return AddSlash(SiteWebAddress) + EncodeUrlPath(AnsiToUtf8(relative));
}

void CompareWithServer(const std::string& path) {
  SiteHasServer = LoadServerDetails(path);
  if (!SiteHasServer) ShowErrorAndAbort("You first need to set up your server details.");
  const std::string copy = TempFolder() + ExtractFileName(path);
  // When the download fails, no compare is run.
  if (!DownloadFile(path, copy)) return;
  RunExamDiff(copy, path);
}

}  // namespace quorrel
