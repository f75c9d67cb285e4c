#pragma once
// Delete in the server window: a folder chosen in the tree (on the server with all
// it holds, and locally), or the selected rows on either side; the local files go
// to the desktop's trash. Texts are Windows-1252 bytes; tree folders are given as
// the names below "[Root]".
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

inline constexpr char ServerDeleteCommand[] = "ServDelete";
// Deleting this many files of one server folder run asks whether to stop.
constexpr int ManyServerDeletes = 200;

// A local file to the trash; false when it could not go.
bool RecycleLocalFile(const std::string& path);
// A local folder with everything in it, links removed, never followed. False when
// something stayed.
bool DeleteLocalFolder(const std::string& path);

// DeleteServerFolder: its sub-folders depth first, then its files (a link is
// removed as a file, never entered), then the folder itself. The run's files are
// counted, and at the 200th the user may stop; the question comes once a run.
void DeleteServerFolder(const std::string& folder);

// TServForm.DeleteClick: on the folder chosen in the tree when treeNode is given
// ("[Root]" is never deleted), else on the selected rows. True when something
// may have gone (the window is then listed again).
bool DeleteClick(const std::optional<std::vector<std::string>>& treeNode);

}  // namespace quorrel
