#pragma once
// Comparing the files of the current folder with those of the same name in a
// second folder: one button per file, live only where the two copies differ.
// Paths are Windows-1252 bytes with "/" separators.
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int FolderCompareHelp = 20380;

// One file of the folder as its button shows it.
struct TFoldButton {
  std::string name;
  int left = 0;
  int top = 0;
  // False when the second folder has no such file or both hold the same text.
  bool enabled = false;
};

// The buttons' size and layout: rows from the top left, a new row once a row has
// passed the right edge.
inline constexpr int FoldButtonWidth = 90;
inline constexpr int FoldButtonLeft = 12;
inline constexpr int FoldButtonTop = 50;
inline constexpr int FoldButtonStep = 95;
inline constexpr int FoldRowStep = 30;
inline constexpr int FoldRowEnd = 800;

// The regular files of folder in name order (sub-folders and binary kinds left
// out), each set against its namesake in secondFolder. Both folders end with "/".
std::vector<TFoldButton> FolderCompareButtons(const std::string& folder,
                                              const std::string& secondFolder);

// The compare program on one file: the second folder's copy first.
void CompareFolderFile(const std::string& folder, const std::string& secondFolder,
                       const std::string& name);

}  // namespace quorrel
