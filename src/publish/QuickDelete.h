#pragma once
// Quick delete: back-up files (".Bak", names holding ".~") and thumbnail caches
// ("Thumbs.db", "PhotoThumb.db") removed from a folder tree, depth first. The walk
// never follows a symbolic link and stays on the file system it starts on.
// Paths are Windows-1252 bytes.
#include <string>

namespace quorrel {

// Component names of the File menu's QDel items.
inline constexpr char QDelAllCommand[] = "QDelAll";
inline constexpr char QDelOneCommand[] = "QDelOne";
inline constexpr char QDelSpecificCommand[] = "QDelSpecific";

// Whether quick delete removes a file of this name.
bool IsQuickDeleteName(const std::string& name);

// The IOError code a folder that cannot be entered reports: access denied is 5,
// a missing folder 3, anything else the system's own number.
int IoErrorCode(int error);

// Deletes in and below folder; firstLevelLabel shows each folder directly below it
// on the main window's label. False when the user stopped the walk.
bool QuickDeleteTree(const std::string& folder, bool firstLevelLabel);

// The QuickDelete menu command, by its sender's component name: the delete-all item
// walks the home folder, the others the current folder. Ends with its status.
void QuickDelete(const std::string& sender);

// The folder tree of the site (for "/Q"): the quick delete of the site's folder.
void QuickDeleteSite(const std::string& folder);

void InstallQuickDeleteCommands();

}  // namespace quorrel
