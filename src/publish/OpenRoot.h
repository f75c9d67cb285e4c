#pragma once
// The root box of the file-list form: its history of roots, what it offers while a
// root is typed, the check of the root the user leaves it with, and the removal of
// an entry. Paths are Windows-1252 bytes, folders end with "/".
#include <string>
#include <vector>

namespace quorrel {

// The roots listed before, newest first (at most 20), as the exit stores them in
// [Root]. Read from the settings file the first time it is asked for.
std::vector<std::string>& RootHistory();

// What the box offers for the text typed so far: the history entries that begin
// with it (letter case aside); when none does, the sub-folders of the folder typed
// whose names begin with the text after its last "/", or, for a text ending with
// "/", every sub-folder of that folder. Folders whose names begin with "." are
// hidden, as the scan never enters them; of a folder's sub-folders the first 500
// in name order are offered.
std::vector<std::string> RootOffers(const std::string& typed);

// Leaving the root box (Enter, the list, Open): the root checked as the list uses
// it (CheckOpenRoot) and put at the top of the history. A blank or missing root
// stops the command with its message; when the user leaves through Cancel the
// newest history entry ("" when there is none) is returned instead, silently.
std::string RootDirExit(const std::string& root, bool fromCancel = false);

// The root box's "Delete": the entry at index leaves the history.
void DelRootEntry(int index);

// At start: with no root yet, the newest root of the history.
void LoadRootHistory();

}  // namespace quorrel
