#pragma once
// Rename in the server window: a folder of the tree or a row of the list given a
// new name on the server (when it is there) and in the local site. Texts are
// Windows-1252 bytes.
#include <string>

namespace quorrel {

inline constexpr char RenameCommand[] = "Rename";

// What is renamed: the item's server folder ("a/b/", "" for the root), its name
// as shown (a leading outside-the-web-root mark is dropped) and whether the server
// holds it.
struct TRenameItem {
  std::string serverFolder;
  std::string name;
  bool onServer = false;
};

// The end of a name edit: the server item renamed within its folder when it is
// there (a refusal is shown and the local rename still runs), then the local item
// of the matching local folder, never over another item. A name that cannot be a
// file's name ("", "." "..", or one holding a slash, NUL or a control character)
// is refused before anything changes. True when something was renamed.
bool RenameServerItem(const TRenameItem& item, std::string newName);

}  // namespace quorrel
