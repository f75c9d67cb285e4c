#include "publish/FolderCompare.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "shell/CompareProgram.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

// Only plain files are compared: a named pipe would never finish reading.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(path), ec);
}

// Whether the two files hold the same text as the editor reads it (line ends of
// either kind alike). A file that cannot be read is never taken as equal: the
// compare program may still show it.
bool SameText(const std::string& a, const std::string& b) {
  std::string first, second;
  if (!FileBytes(a, first) || !FileBytes(b, second)) return false;
  return LoadedText(std::move(first)) == LoadedText(std::move(second));
}

}  // namespace

std::vector<TFoldButton> FolderCompareButtons(const std::string& folder,
                                              const std::string& secondFolder) {
  std::vector<TFoldButton> buttons;
  int left = FoldButtonLeft;
  int top = FoldButtonTop;
  for (const std::string& name : ListFiles(folder, "*.*")) {
    if (IsBinaryExtension(ExtractFileExt(name)) || !IsRegularFile(folder + name)) continue;
    TFoldButton button;
    button.name = name;
    button.left = left;
    button.top = top;
    const std::string other = secondFolder + name;
    button.enabled = IsRegularFile(other) && !SameText(folder + name, other);
    buttons.push_back(std::move(button));
    left += FoldButtonStep;
    if (left > FoldRowEnd) {
      left = FoldButtonLeft;
      top += FoldRowStep;
    }
  }
  return buttons;
}

void CompareFolderFile(const std::string& folder, const std::string& secondFolder,
                       const std::string& name) {
  RunExamDiff(secondFolder + name, folder + name);
}

}  // namespace quorrel
