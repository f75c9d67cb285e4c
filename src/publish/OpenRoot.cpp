#include "publish/OpenRoot.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "publish/OpenChoices.h"
#include "publish/SiteFileList.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/Settings.h"

namespace quorrel {

namespace {

constexpr char kRootSection[] = "Root";
// A drop-down of more folders than this helps nobody, and filling it would hold up
// typing in a folder of many thousands.
constexpr size_t kMaxFolderOffers = 500;

std::optional<std::vector<std::string>> history;

bool StartsNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         UpperCaseLatin1(text.substr(0, start.size())) == UpperCaseLatin1(start);
}

// The folders below folder (links to folders too: a root may be reached through
// one) whose names begin with start, letter case aside, as full paths.
std::vector<std::string> SubFoldersStarting(const std::string& folder, const std::string& start) {
  std::vector<std::string> offers;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(NativePath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code statusError;
    if (!it->is_directory(statusError)) continue;
    const std::string name = PathFromNative(it->path().filename().string());
    if (name.empty() || name[0] == '.' || !StartsNoCase(name, start)) continue;
    offers.push_back(folder + name);
  }
  // As a file manager sorts them: letter case aside first.
  std::sort(offers.begin(), offers.end(), [](const std::string& a, const std::string& b) {
    const std::string upperA = UpperCaseLatin1(a), upperB = UpperCaseLatin1(b);
    return upperA != upperB ? upperA < upperB : a < b;
  });
  if (offers.size() > kMaxFolderOffers) offers.resize(kMaxFolderOffers);
  return offers;
}

void ResetRootHistory() {
  history.reset();
}

const TResetEntry resetRootHistory(ResetRootHistory);

}  // namespace

std::vector<std::string>& RootHistory() {
  if (!history) history = LoadComboHistory(kRootSection);
  return *history;
}

std::vector<std::string> RootOffers(const std::string& typed) {
  std::vector<std::string> offers;
  for (const std::string& entry : RootHistory()) {
    if (StartsNoCase(entry, typed)) offers.push_back(entry);
  }
  const size_t slash = typed.rfind('/');
  // A text without "/" names no folder to look in.
  if (slash == std::string::npos) return offers;
  if (slash + 1 == typed.size()) {
    // A folder typed whole: its sub-folders join what the history offers.
    for (std::string& folder : SubFoldersStarting(typed, "")) {
      const bool offered = std::any_of(offers.begin(), offers.end(), [&](const std::string& o) {
        return o == folder || o == folder + "/";
      });
      if (!offered) offers.push_back(std::move(folder));
    }
    return offers;
  }
  if (!offers.empty()) return offers;
  return SubFoldersStarting(typed.substr(0, slash + 1), typed.substr(slash + 1));
}

std::string RootDirExit(const std::string& root, bool fromCancel) {
  if (fromCancel) {
    // Leaving the form puts the last good root back, without a word.
    const std::string folder = ResolveOpenRoot(root);
    if (!OpenRootExists(folder)) {
      return RootHistory().empty() ? std::string() : RootHistory().front();
    }
    AnyExit(RootHistory(), folder);
    return folder;
  }
  const std::string folder = CheckOpenRoot(root);
  AnyExit(RootHistory(), folder);
  return folder;
}

void DelRootEntry(int index) {
  std::vector<std::string>& roots = RootHistory();
  if (index < 0 || index >= static_cast<int>(roots.size())) return;
  roots.erase(roots.begin() + index);
}

void LoadRootHistory() {
  if (SiteFileList.root.empty() && !RootHistory().empty()) {
    SiteFileList.root = RootHistory().front();
  }
}

}  // namespace quorrel
