/*
 * Handles three commands of the server window through the shared ServerList and ServerView state.
 * Filter asks for a file type and stores it normalised in ServerList.nameFilter. List files joins
 * the list's file rows into one text of local paths or web addresses and hands it to OpenTextHook.
 * Exit forgets the server dates, sets StopAfterThis and closes the window.
 */
#include "publish/ServerLists.h"

#include "platform/UserDialogs.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/UpDown.h"
#include "shell/DBoxUnit.h"
#include "shell/Hooks.h"
#include "shell/SiteState.h"

namespace quorrel {

std::string NormaliseFilter(const std::string& typed) {
  std::string filter;
  // Only the bytes A to Z are lowered and every other byte passes unchanged. For example, "HTML"
  // becomes ".html" and ".Js" becomes ".js".
  for (char c : typed) filter += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // An empty answer stays "", so clearing the text clears the filter.
  if (!filter.empty() && filter.front() != '.') filter = "." + filter;
  return filter;
}

bool FilterClick() {
  std::string typed = ServerList.nameFilter;
  // The current filter is the starting text, and a cancel returns before nameFilter is touched.
  if (!UserDialogs().InputQuery("Enter file type to filter on, such as \"html\"", "File type",
                                typed, false)) {
    return false;
  }
  ServerList.nameFilter = NormaliseFilter(typed);
  return true;
}

void ListFilesClick() {
  std::string prefix = ServerList.folder;
  if (AskYesNo("List server URLs rather than local?")) {
    std::string folder = ServerList.folder;
    // Only the web-root part of the folder is dropped before the site address goes in front. For
    // example, WebRootPath "www/" and folder "www/img/" give SiteWebAddress + "img/".
    if (!WebRootPath.empty() && folder.starts_with(WebRootPath))
      folder.erase(0, WebRootPath.size());
    prefix = SiteWebAddress + folder;
  }
  const bool selectedOnly = AskYesNo("List selected files only?");
  std::string text;
  for (const TServerRow& row : ServerList.rows) {
    if (row.header || (selectedOnly && !row.selected)) continue;
    std::string name = row.name;
    // Drops the outside-web-root mark so that the bare name is written.
    if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
    text += prefix + name + "\r";
  }
  // The window closes before the text opens.
  if (TServerView* view = ServerView()) view->Close();
  OpenTextHook(text);
}

void ServerExitClick() {
  ForgetServerFileDates();
  StopAfterThis = true;
  if (TServerView* view = ServerView()) view->Close();
}

}  // namespace quorrel
