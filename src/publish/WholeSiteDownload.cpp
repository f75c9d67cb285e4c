#include "publish/WholeSiteDownload.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/Abort.h"
#include "platform/Inet.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "publish/OpenChoices.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/ServerWindow.h"
#include "publish/SiteDetails.h"
#include "publish/SiteDetailsDialog.h"
#include "publish/SiteFileList.h"
#include "publish/Transfers.h"
#include "publish/UpDown.h"
#include "shell/ClassifyDocument.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/DocumentScope.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"

namespace quorrel {

namespace {

// Below this many rows the flat listing is taken for a failed one and made again.
constexpr size_t kFewRows = 5;

// The run's flags for its length, and the state it leaves behind however it ends.
class TEntireRun {
 public:
  TEntireRun() { EntireRun = true; }
  ~TEntireRun() {
    ShowStatusMessage("");
    FlatListing = false;
    if (TServerView* view = ServerView()) view->TickFlat(false);
    ReformatDownloads = true;
    EntireRun = false;
  }
  TEntireRun(const TEntireRun&) = delete;
  TEntireRun& operator=(const TEntireRun&) = delete;
};

// The nearest folder at or above folder that holds the details, if the user wants
// the site there; "" otherwise. The top of the file system is never taken.
std::string FolderWithDetails(std::string folder) {
  while (folder.size() > 1) {
    if (FileExists(folder + ServerDetailsFile)) {
      if (AskYesNo(std::string(ServerDetailsFile) + " found in folder " + folder +
                   "\rIs this where you want the website downloaded to?")) {
        return folder;
      }
      return "";
    }
    const size_t cut = folder.rfind('/', folder.size() - 2);
    if (cut == std::string::npos || cut == 0) break;
    folder.resize(cut + 1);
  }
  return "";
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home && *home ? PathFromNative(home) : "/";
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool FolderIsEmpty(const std::string& folder) {
  std::error_code error;
  return std::filesystem::is_empty(NativePath(folder), error) || error;
}

// With no web root known, the server's top level shows the folder it publishes:
// its local twin is made, so that reading the details finds it as the web root.
void ProbeWebRoot(const std::string& folder) {
  if (!WebRootPath.empty() || !CheckConnection(true)) return;
  std::vector<std::string> topFolders;
  const std::string top = ServerStartDir.empty() ? std::string() : ServerStartDir + "/";
  if (FtpFindFirst(top + "*.*")) {
    do {
      if (FtpFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        topFolders.push_back(CurrentFindName());
      }
    } while (FtpFind && InternetFindNextFileA(FtpFind, &FtpFindData));
  }
  if (FtpFind) InternetCloseHandle(FtpFind);
  FtpFind = nullptr;
  // As when the web root is guessed from local folders, a later name wins. A name
  // below the top ("www/html") cannot be seen from here.
  std::string webRoot;
  for (const std::string name : WebRootGuesses) {
    if (name.find('/') != std::string::npos) continue;
    if (std::find(topFolders.begin(), topFolders.end(), name) != topFolders.end()) webRoot = name;
  }
  if (webRoot.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(NativePath(folder + webRoot), error);
}

void SetUpAndRun(const std::string& root) {
  TEntireRun run;
  TCurrentDocumentScope document;
  // The site's details are read for a document in the chosen folder: an editor
  // nobody sees holds it, the user's documents stay as they are.
  std::unique_ptr<TMyRich> hidden = MainWindow() ? MainWindow()->NewHiddenEditor() : nullptr;
  if (hidden) hidden->SetText("    \r\n");
  CurrentEditor = hidden.get();
  SetCurrentDocument(-1);

  const std::string start = ResolveOpenRoot(root);
  const bool rootExists = !start.empty() && start != "/" && OpenRootExists(start);
  std::string folder = rootExists ? FolderWithDetails(start) : "";
  if (folder.empty()) {
    if (!UserDialogs().SelectFolder("Folder to download the website to",
                                    rootExists ? start : HomeFolder(), folder) ||
        folder.empty()) {
      Abort();
    }
    if (folder.back() != '/') folder += '/';
  }

  ReformatDownloads =
      AskYesNoHelp("Was this website created/updated using Quorrel?", EntireMadeHereHelp);
  if (ReformatDownloads) {
    MainMenu().SetChecked("Condense", true);
    MainMenu().SetChecked("DelBlanks", true);
  }

  const std::string details = folder + ServerDetailsFile;
  // The hidden document is the current one again after the details dialog, which
  // goes back to the active tab's.
  auto inFolder = [&] {
    CurrentEditor = hidden.get();
    SetCurrentDocument(-1);
    CurrentFileName = details;
    CurrentFolder = folder;
    ClassifyDocument();
    // The user chose this folder for the site, wherever it lies.
    NotInSite = false;
  };
  inFolder();
  SiteFolder = folder;
  SiteFileList.root = folder;
  LoadServerDetails(details);
  if (!FileExists(details) || FolderIsEmpty(folder)) {
    ForgetServerDetails();
    SiteFolder = folder;
    SDetsClick();
    inFolder();
    SiteFolder = "?";
    LoadServerDetails(details);
  }
  CurrentCommand = DownloadSiteCommand;
  SiteFolder = "?";
  SiteHasServer = LoadServerDetails(details);
  if (SiteHasServer) ProbeWebRoot(folder);
  SiteFolder = "?";
  SiteHasServer = LoadServerDetails(details);
  if (!SiteHasServer) return;
  ServerMClick(DownloadSiteCommand);
}

}  // namespace

void Entire(const std::string& root) {
  try {
    SetUpAndRun(root);
  } catch (...) {
    if (MainWindow() && MainWindow()->TabCount() == 0) OpenBySenderHook(NewTextCommand);
    throw;
  }
  // Back to the user's document, or to a new one when there is none.
  if (MainWindow() && MainWindow()->TabCount() == 0) OpenBySenderHook(NewTextCommand);
}

void EntireTimer() {
  TServerView* view = ServerView();
  if (!view) return;
  // The window closes however the run ends: the set-up waits for it.
  struct TCloseAfter {
    TServerView* view;
    ~TCloseAfter() {
      FlatListing = false;
      view->Close();
    }
  } closeAfter{view};
  if (!FlatListing) {
    FlatListing = true;
    ServerList.fileCount = 0;
    view->TickFlat(true);
  }
  ListServerWindow();
  if (ServerList.rows.size() < kFewRows) ListServerWindow();
  // Only the web root comes down: its folders, and its files newer on the server or
  // missing here. The folders beside it (marked files, their header rows) stay.
  for (TServerRow& row : ServerList.rows) {
    const bool outside = row.header ? !WebRootPath.empty() && !row.name.starts_with(WebRootPath)
                                    : row.name.starts_with(OutsideWebRootMark);
    row.selected = row.icon > SameDateIcon && !outside;
  }
  view->RowsChanged();
  UpDownClick(ServerDownloadCommand);
}

}  // namespace quorrel
