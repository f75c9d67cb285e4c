/*
 * Stores the site's style-sheet selector list and the flags that go with it, writes the list out
 * as text, and forgets it on demand. The reset entry makes a program reset clear it too.
 */
#include "shell/CssClassList.h"

#include "platform/ResetRegistry.h"

namespace quorrel {

std::vector<TCssSheet> CssClassList;
std::string CssClassRoot;
bool EmptyCellsShown = false;
bool CssConsistencyStopped = false;
std::set<std::pair<std::string, std::string>> CssWarnedPairs;

std::string CssClassListText() {
  std::string text;
  for (const TCssSheet& sheet : CssClassList) {
    text += sheet.path + "\r\n";
    for (size_t i = 0; i < sheet.names.size(); ++i) {
      if (i > 0) text += '|';
      text += sheet.names[i];
    }
    text += "\r\n";
  }
  return text;
}

void ClearCssClassList() {
  CssClassList.clear();
  CssClassRoot.clear();
  EmptyCellsShown = false;
  CssWarnedPairs.clear();
}

void ResetCssClassList() {
  // Only a full reset lifts the Cancel silence. ClearCssClassList keeps it, so saving a style
  // sheet does not bring back warnings the user cancelled.
  ClearCssClassList();
  CssConsistencyStopped = false;
}

namespace {
const TResetEntry resetCssClassList(ResetCssClassList);
}  // namespace

}  // namespace quorrel
