#include "publish/SessionPage.h"

#include <algorithm>
#include <cstdio>

#include "platform/EachLine.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "publish/SiteScan.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellState.h"

namespace quorrel {

std::string SessionPageName = AspSessionPageName;

namespace {

constexpr std::string_view kReference = "Session(\"";
// After a reference the search goes on this many characters further on.
constexpr size_t kSearchStep = 10;
constexpr char kSessionMask[] = "*.asp";

// Pages written while the program runs, deleted at exit: the name may change
// between runs of the scan.
std::vector<std::string> writtenPages;

const TResetEntry resetWritten([] { writtenPages.clear(); });

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether an entry's list of files already names the file: a whole item of the
// list, so that "sub/ a.asp" is not taken for " a.asp" or "asub/ a.asp".
bool ListsFile(const std::string& entry, const std::string& file) {
  const size_t bar = entry.find('|');
  const std::string items = ", " + entry.substr(bar + 1);
  return ContainsNoCase(items, ", " + file + ", ");
}

void Record(TSessionList& list, const std::string& name, const std::string& file) {
  const std::string key = UpperCaseAnsi(name + "|");
  for (std::string& entry : list) {
    if (UpperCaseAnsi(entry.substr(0, key.size())) != key) continue;
    if (!ListsFile(entry, file)) entry += file + ", ";
    return;
  }
  list.push_back(name + "|" + file + ", ");
}

void CollectLine(TSessionList& list, std::string_view line, const std::string& entry) {
  const size_t quote = line.find('\'');
  const size_t bound = quote == std::string_view::npos ? line.size() : quote;
  size_t from = 1;
  for (;;) {
    const size_t at = PosNoCase(kReference, line, from);
    if (at == 0 || at - 1 >= bound) return;
    const size_t start = at - 1;  // 0-based
    // "MySession(" or "x_Session(" is another function: the line is left there.
    if (start > 0 && IsNameChar(line[start - 1])) return;
    const size_t nameStart = start + kReference.size();
    const size_t close = line.find('"', nameStart);
    if (close == nameStart) {
      ShowMsg("Blank session variable in " + entry);
    } else if (close != std::string_view::npos && close + 1 < line.size() &&
               line[close + 1] == ')') {
      Record(list, std::string(line.substr(nameStart, close - nameStart)), entry);
    }
    from = at + kSearchStep;
  }
}

bool WritePage(const std::string& path, const std::string& text) {
  if (ReplaceFile(path, text, false) == TReplaceResult::Replaced) return true;
  ShowMsg("Unable to create file " + path);
  return false;
}

}  // namespace

void CollectSessionNames(TSessionList& list, const std::string& text, const std::string& entry) {
  ForEachLine(text, [&](std::string_view line) { CollectLine(list, line, entry); });
}

void SortSessionList(TSessionList& list) {
  auto name = [](const std::string& entry) {
    return UpperCaseAnsi(entry.substr(0, entry.find('|')));
  };
  std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
    return name(a) < name(b);
  });
}

std::string SessionScan(const std::string& root, const std::string& currentExt,
                        TScanObserver* observer,
                        const std::function<void(const std::string&)>& scanning) {
  // Without a folder to write into there is no point in reading the site.
  if (LocalServerRoot.empty()) {
    AskOkHelpCancel(NoScriptsRootMessage, ScriptsRootHelp);
    return "";
  }
  const std::string serverRoot = AddBackslash(LocalServerRoot);
  if (!DirectoryExists(serverRoot)) {
    ShowMsg(serverRoot + " does not exist.\rThe session variable page cannot be written.");
    return "";
  }
  // The name follows the document on every run: an ASP site after a PHP page
  // gets its ASP page again.
  const bool php = UpperCaseAnsi(currentExt) == ".PHP";
  SessionPageName = php ? PhpSessionPageName : AspSessionPageName;

  TSessionList list;
  int listed = 0;
  TScanRequest request;
  request.root = AddBackslash(root);
  request.mask = kSessionMask;
  request.session = true;
  request.sessionFile = [&](const std::string& path, const std::string& text) {
    ++listed;
    const std::string relative = path.substr(request.root.size());
    if (scanning && relative.find('/') == std::string::npos) {
      scanning("Scanning...  " + std::to_string(listed));
    }
    // Our own pages, whichever name they had, are no part of the site.
    const std::string name = ExtractFileName(path);
    if (ContainsNoCase(name, AspSessionPageName) || ContainsNoCase(name, PhpSessionPageName)) {
      return;
    }
    CollectSessionNames(list, text, ScanEntry(relative, ""));
  };
  bool completed = false;
  request.sessionDone = [&] { completed = true; };
  DoScan(request, observer);
  if (!completed) return "";

  SortSessionList(list);
  const std::string page = serverRoot + SessionPageName;
  const std::string shownRoot = request.root;
  if (!WritePage(page, php ? PhpSessionPage(shownRoot) : AspSessionPage(list, shownRoot))) {
    return "";
  }
  if (std::find(writtenPages.begin(), writtenPages.end(), page) == writtenPages.end()) {
    writtenPages.push_back(page);
  }
  return page;
}

void DeleteSessionPage() {
  if (!LocalServerRoot.empty()) {
    std::remove(NativePath(AddBackslash(LocalServerRoot) + SessionPageName).c_str());
  }
  for (const std::string& page : writtenPages) std::remove(NativePath(page).c_str());
  writtenPages.clear();
}

void ResetSessionPage() {
  SessionPageName = AspSessionPageName;
}

}  // namespace quorrel
