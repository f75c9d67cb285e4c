/*
 * Keeps the program's one site file list and works on it. ScanSiteFileList fills the entries
 * through DoScan over root, with the open form as observer. The other functions read, trim or step
 * through those entries. Each entry is a display line, and ListEntryPath recovers its relative
 * path, so selection, hints, grabbing and stepping all rest on it. Every scan resets selected to
 * -1. SiteFileListNext moves it forward and hands ChosenPath and FileListEnded to the caller.
 */
#include "publish/SiteFileList.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "publish/OpenUnit.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"

namespace quorrel {

TSiteFileList SiteFileList;

namespace {

constexpr char kTooDeep[] = "Error - too many directory levels - some files not scanned.";
// The end of the list, between three bullets on each side.
constexpr char kListEnded[] = "\x95\x95\x95 End of file list \x95\x95\x95";
constexpr char kShowTitlesItem[] = "ShowTitles";
constexpr char kSubDirsItem[] = "SubDirs";

// The busy cursor while the tree is walked.
class TBusyCursor {
 public:
  TBusyCursor() {
    if (TMainWindow* w = MainWindow()) w->SetBusyCursor(true);
  }
  ~TBusyCursor() {
    if (TMainWindow* w = MainWindow()) w->SetBusyCursor(false);
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

bool ScanSiteFileList(const TListing& listing) {
  TSiteFileList& list = SiteFileList;
  // An empty root falls back to CurrentFolder. If that is empty too, the list stays empty with its
  // "Scanning..." counter and the scan counts as done.
  if (list.root.empty()) list.root = CurrentFolder;
  if (!list.root.empty() && list.root.back() != '/') list.root += '/';
  list.entries.clear();
  list.selected = -1;
  list.counter = "Scanning...";
  if (list.root.empty()) return true;
  // The Find dialog's choice of sub-folders is the form's from now on.
  if (listing.find) MainMenu().SetChecked(kSubDirsItem, list.subFolders);

  TScanRequest request;
  request.root = list.root;
  request.mask = list.fileMask;
  request.subFolders = list.subFolders;
  request.showTitles = MainMenu().Checked(kShowTitlesItem);
  request.regenerate = listing.regenerate;
  request.find = listing.find;
  TScanResult result;
  {
    // The inner scope drops the busy cursor as soon as the walk ends, before any message is shown,
    // and also when DoScan leaves by an exception.
    const TBusyCursor busy;
    result = DoScan(request, OpenFormObserver());
  }
  list.entries = std::move(result.entries);
  list.counter = result.counter;
  // On Cancel the entries found so far and the interrupted counter stay shown, and rescanOnShow is
  // left as it was.
  if (result.interrupted) return false;
  if (result.tooDeep) ShowMsg(kTooDeep);
  if (CurrentCommand != ValidateCssCommand) ShowStatus("");
  // A regeneration that finds no pages leaves its counter alone, since no form shows it.
  if (list.entries.empty() && !listing.regenerate) {
    list.counter = "Not found";
    if (listing.find) ShowStatus("\"" + listing.find->shownText + "\" not found in any file");
  }
  list.rescanOnShow = false;
  return true;
}

std::vector<std::string> RegenerationPages(const std::string& root, const std::string& mask) {
  // ScanSiteFileList works only on the global list, so the whole list is copied and put back below
  // whatever the scan returned.
  const TSiteFileList kept = SiteFileList;
  SiteFileList.root = root;
  SiteFileList.fileMask = mask;
  SiteFileList.subFolders = true;
  TListing listing;
  listing.regenerate = true;
  std::vector<std::string> pages;
  if (!root.empty() && ScanSiteFileList(listing)) {
    for (const std::string& entry : SiteFileList.entries) pages.push_back(ListEntryPath(entry));
  }
  SiteFileList = kept;
  return pages;
}

bool IsErrorLine(const std::string& entry) {
  return !entry.empty() && entry[0] == ErrorLineMark;
}

std::string ListEntryPath(const std::string& entry) {
  // For "sub/ page.htm" the last "/" is at 3 and the blank at 4, giving "sub/page.htm". For "
  // index.htm" the blank at 0 is dropped, giving "index.htm".
  const std::string line = entry.substr(0, entry.find(TitleMark));
  const size_t slash = line.rfind('/');
  const size_t blank = line.find(' ', slash == std::string::npos ? 0 : slash);
  if (blank == std::string::npos) return "";
  return line.substr(0, blank) + line.substr(blank + 1);
}

void KeepEntriesStartingWith(const std::string& typed) {
  const std::string wanted = UpperCaseLatin1(typed);
  std::vector<std::string>& entries = SiteFileList.entries;
  // An entry stays if its file name or its title, the text after TitleMark, begins with the typed
  // text. Typing "in" keeps " index.htm".
  std::erase_if(entries, [&](const std::string& entry) {
    const size_t mark = entry.find(TitleMark);
    const std::string title =
        mark == std::string::npos ? "" : entry.substr(mark + std::string_view(TitleMark).size());
    return !UpperCaseLatin1(ExtractFileName(ListEntryPath(entry))).starts_with(wanted) &&
           !UpperCaseLatin1(title).starts_with(wanted);
  });
  SiteFileList.selected = entries.empty() ? -1 : 0;
}

std::string ListEntryHint(const std::string& entry) {
  const std::string path = ListEntryPath(entry);
  // Error lines still hold a slash and a blank, so ListEntryPath gives them a non-empty path; only
  // the mark tells them apart.
  if (path.empty() || IsErrorLine(entry)) return "";
  const std::string full = SiteFileList.root + path;
  std::error_code error;
  const auto size = std::filesystem::file_size(NativePath(full), error);
  const int64_t age = FileAge(full);
  // A file age of 0 counts as a missing file, like a failed size.
  if (error || age == 0) return "";
  return " " + path + ":  " + FormatFileDate(age) + FormatSize(static_cast<int64_t>(size));
}

int CurrentFileEntry() {
  const std::vector<std::string>& entries = SiteFileList.entries;
  if (entries.empty()) return -1;
  if (CurrentCommand == ReplaceCommand) return 0;
  const std::string name = ExtractFileName(CurrentFileName);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Only file names are compared, so a file of the same name in an earlier sub-folder wins.
    if (!name.empty() && ExtractFileName(ListEntryPath(entries[i])) == name) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

std::string SelectedEntryPath() {
  const TSiteFileList& list = SiteFileList;
  if (list.selected < 0 || static_cast<size_t>(list.selected) >= list.entries.size()) return "";
  return list.root + ListEntryPath(list.entries[static_cast<size_t>(list.selected)]);
}

std::string GrabList() {
  std::string text;
  // An entry without the blank adds an empty line.
  for (const std::string& entry : SiteFileList.entries) text += ListEntryPath(entry) + "\r\n";
  return text;
}

void SiteFileListNext() {
  TSiteFileList& list = SiteFileList;
  // The lines that report unreadable files name no file to open.
  size_t next = static_cast<size_t>(list.selected + 1);
  while (next < list.entries.size() && IsErrorLine(list.entries[next])) ++next;
  // With selected -1 the search starts at entry 0. Running past the end leaves selected and
  // ChosenPath as they were.
  if (next >= list.entries.size()) {
    FileListEnded = true;
    ShowStatus(kListEnded);
    return;
  }
  list.selected = static_cast<int>(next);
  ChosenPath = SelectedEntryPath();
  FileListEnded = false;
}

void ResetSiteFileList() {
  SiteFileList = TSiteFileList{};
}

namespace {
// Registers the reset so a fresh program starts with an empty list.
const TResetEntry resetSiteFileList(ResetSiteFileList);
}  // namespace

}  // namespace quorrel
