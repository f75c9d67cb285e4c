#pragma once
// Which entries of the server window's pop-up menu are enabled when it opens. The
// menu works on the folder chosen in the tree or on the list's rows; the entries
// that need a file are greyed without one. Entries not named here stay enabled.
#include <vector>

#include "publish/ServerListing.h"

namespace quorrel {

struct TServerPopupState {
  bool upload = false;
  bool download = false;
  bool downloadTo = false;
  bool restore = false;
  bool rename = false;
  bool remove = false;  // Delete
  bool unarchive = false;
  bool compare = false;
  bool editRun = false;
  bool clipName = false;
  bool playBrowser = false;

  bool operator==(const TServerPopupState&) const = default;
};

// onTree: the menu works on the tree (opened over it, or the tree was clicked
// last); folderChosen: the tree has a chosen folder. rows hold the list's
// selection; otherBrowserSet: a program for Play in browser is set.
TServerPopupState ServerPopupState(bool onTree, bool folderChosen,
                                   const std::vector<TServerRow>& rows, bool otherBrowserSet);

}  // namespace quorrel
