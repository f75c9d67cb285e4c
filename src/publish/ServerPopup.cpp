#include "publish/ServerPopup.h"

#include "platform/Paths.h"
#include "publish/ServerDates.h"
#include "shell/FastStrings.h"

namespace quorrel {

TServerPopupState ServerPopupState(bool onTree, bool folderChosen,
                                   const std::vector<TServerRow>& rows, bool otherBrowserSet) {
  const TServerRow* first = nullptr;
  for (const TServerRow& row : rows) {
    if (row.selected) {
      first = &row;
      break;
    }
  }
  TServerPopupState state;
  // On the tree the folder commands work on the chosen folder, whatever rows the
  // list still has selected: right after a click on a folder none are.
  const bool chosen = onTree ? folderChosen : first != nullptr;
  state.upload = state.download = state.downloadTo = state.rename = state.remove = state.unarchive =
      chosen;
  // Restore trades a file with its back-up: it needs a row wherever the menu opened.
  state.restore = first != nullptr;
  if (onTree || !first) return state;
  state.compare = state.clipName = true;
  // A server-only file can only be run from the server: only pages can.
  state.editRun = first->icon != NotOnLocalIcon || ContainsNoCase(first->name, ".htm");
  state.playBrowser = otherBrowserSet && UpperCaseLatin1(ExtractFileExt(first->name)) == ".MP3";
  return state;
}

}  // namespace quorrel
