#pragma once
// Deleting and renaming a site file, from the main menu (the current document) or
// from the file-list form (its selected entry), and the renaming of a file with the
// links to it: the help project beside the folder and the pages of the folder.
// Paths are Windows-1252 bytes, folders end with "/".
#include <string>

namespace quorrel {

// Whether a typed name may become a file's new name in its folder: not empty, not
// "." or "..", and without "/" or a control character.
bool ValidNewFileName(const std::string& name);

// Renames folder + oldName to folder + newName and updates the links to it. An
// existing new name is overwritten only after the user agreed. The first "*.hhp" in
// the folder's parent, and its ".hhc" and ".hhk", are rewritten where they name the
// file (each only when it held the old text); for a page the user may have every
// "*.htm*" of the folder link to the new name. False when nothing was renamed.
bool RenameWithLinks(const std::string& folder, const std::string& oldName,
                     const std::string& newName);

// What DelRenClick works on: the current document (main menu) or the form's entry.
enum class TDelRenSource { MainMenu, OpenForm };

// Deletes (to the trash, then the server copy on request) or renames a file. From
// the main menu the file is the current document, which is marked unmodified once
// it is deleted; a renamed current document keeps its edits and follows its file.
// From the form the file is path ("" = no entry selected: nothing happens). The form
// lists afresh when it next shows. True when the file was deleted or renamed.
bool DelRenClick(bool rename, TDelRenSource source, const std::string& path = "");

}  // namespace quorrel
