/*
 * Defines the site and server globals that the header declares, the root lookup that falls back to
 * the current folder, and the two reset routines.
 */
#include "shell/SiteState.h"

#include "platform/ResetRegistry.h"
#include "shell/ShellState.h"

namespace quorrel {

std::string ServerName;
std::string ServerStartDir;
std::string ServerUser;
std::string ServerPassword;
std::string SiteWebAddress;
std::string SiteWebRoot;
std::string WebRootPath;
std::string ServerSet = "1";
std::string DataFtpPath;
std::string DataFtpFolder;
std::string SiteFolder;
bool SiteHasServer = false;
bool CurrentFileReadOnly = false;
bool EntireRun = false;
std::set<std::string> ServerCheckedFiles;

std::string SiteBaseFolder;
std::string PageBuffer;

// With no known site folder, site-wide runs start in CurrentFolder.
std::string SiteRootFolder() {
  // "?" asks for the details to be read again: the site is not known yet.
  if (!SiteFolder.empty() && SiteFolder != "?") return SiteFolder;
  return CurrentFolder;
}

// ServerSet, SiteFolder and the page-builder state are kept; only the details of one server are
// dropped.
void ForgetServerDetails() {
  ServerName.clear();
  ServerStartDir.clear();
  ServerUser.clear();
  ServerPassword.clear();
  SiteWebAddress.clear();
  SiteWebRoot.clear();
  WebRootPath.clear();
  DataFtpPath.clear();
  DataFtpFolder.clear();
  SiteHasServer = false;
}

void ResetSiteState() {
  ForgetServerDetails();
  ServerSet.assign(1, '1');  // not = "1": GCC 12 wrongly warns of an overlapping copy
  SiteFolder.clear();
  CurrentFileReadOnly = false;
  EntireRun = false;
  ServerCheckedFiles.clear();
  SiteBaseFolder.clear();
  PageBuffer.clear();
}

namespace {
// A file-scope TResetEntry built from ResetSiteState ties this file's reset to the reset registry.
const TResetEntry resetSiteState(ResetSiteState);
}  // namespace

}  // namespace quorrel
