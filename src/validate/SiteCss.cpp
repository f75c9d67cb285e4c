#include "validate/SiteCss.h"

#include <map>
#include <string_view>
#include <unordered_set>

#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteFiles.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// What may follow the "#" or "." of a name, and what a name is made of. A digit
// cannot start one, so "1.5em" and "#333" in a declaration are no names.
bool NameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '\\' ||
         c >= 0x80;
}
bool NameChar(unsigned char c) {
  return NameStart(c) || (c >= '0' && c <= '9');
}

// Tokens of a selector line are separated by blanks, "," and "{".
bool TokenEnd(char c) {
  return IsBlank(c) || c == ',' || c == '{';
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && PosNoCase(start, text.substr(0, start.size())) == 1;
}

// Moves past a comment that a line continues; false when it does not end on it.
bool LeaveComment(std::string_view line, size_t& i, bool& inComment) {
  if (!inComment) return true;
  const size_t end = line.find("*/", i);
  if (end == std::string_view::npos) {
    i = line.size();
    return false;
  }
  i = end + 2;
  inComment = false;
  return true;
}

// Follows comments over a line whose names are not read, so that one opened
// there is not taken for rules on the lines that follow.
void FollowComments(std::string_view line, bool& inComment) {
  size_t i = 0;
  while (i < line.size()) {
    if (!LeaveComment(line, i, inComment)) return;
    const size_t open = line.find("/*", i);
    if (open == std::string_view::npos) return;
    inComment = true;
    i = open + 2;
  }
}

// The braces a line opens and does not close, comments left out.
int OpenBraces(std::string_view line) {
  int depth = 0;
  bool inComment = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!LeaveComment(line, i, inComment)) break;
    if (i >= line.size()) break;
    if (line.compare(i, 2, "/*") == 0) {
      inComment = true;
      ++i;
    } else if (line[i] == '{') {
      ++depth;
    } else if (line[i] == '}') {
      --depth;
    }
  }
  return depth;
}

class TNameList {
 public:
  void Add(std::string name) {
    if (seen_.insert(name).second) names_.push_back(std::move(name));
  }
  std::vector<std::string> Take() { return std::move(names_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> names_;
};

// The names of one selector line; declarations between braces are passed over.
void ReadSelectorLine(std::string_view line, bool& inComment, TNameList& names) {
  int depth = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (!LeaveComment(line, i, inComment)) return;
    if (i >= line.size()) return;
    const char c = line[i];
    if (line.compare(i, 2, "/*") == 0) {
      inComment = true;
      i += 2;
    } else if (c == '{') {
      ++depth;
      ++i;
    } else if (c == '}') {
      if (depth > 0) --depth;
      ++i;
    } else if (depth > 0) {
      ++i;
    } else if (c == '[' || c == '"' || c == '\'') {
      // An attribute selector, or a string, goes whole: its "." is no class.
      const size_t close = line.find(c == '[' ? ']' : c, i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else if ((c == '#' || c == '.') && i + 1 < line.size() &&
               NameStart(static_cast<unsigned char>(line[i + 1]))) {
      size_t end = i + 1;
      while (end < line.size() && NameChar(static_cast<unsigned char>(line[end]))) {
        end += line[end] == '\\' && end + 1 < line.size() ? 2 : 1;
      }
      size_t tokenStart = i;
      while (tokenStart > 0 && !TokenEnd(line[tokenStart - 1])) --tokenStart;
      size_t tokenEnd = end;
      while (tokenEnd < line.size() && !TokenEnd(line[tokenEnd])) ++tokenEnd;
      // A token with ";" belongs to a declaration written at the line's start.
      if (line.substr(tokenStart, tokenEnd - tokenStart).find(';') == std::string_view::npos) {
        names.Add(std::string(line.substr(i, end - i)));
      }
      i = end;
    } else {
      ++i;
    }
  }
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

// Blocks whose lines are rules of their own, indented by two.
bool OpensRuleBlock(std::string_view line) {
  return StartsWithNoCase(line, "@media") || StartsWithNoCase(line, "@supports");
}

std::string ScannedFiles() {
  std::string files;
  for (const TCssSheet& sheet : CssClassList) files += sheet.path + "\r";
  return files;
}

// Shows one warning of the pair unless it was shown already; false after Cancel.
bool WarnOnce(const std::string& a, const std::string& b, const std::string& message) {
  const auto pair = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  if (!CssWarnedPairs.insert(pair).second) return true;
  const std::string text =
      message + "\rThis is not sensible!\r\rCSS files scanned:\r" + ScannedFiles();
  if (AskOkHelpCancel(text, SensibleCssHelp) == mrCancel) {
    CssConsistencyStopped = true;
    return false;
  }
  return true;
}

// A sheet a page links (the site's scan may not have reached it: it started below
// it, or the site was too big to scan unasked): read when first linked, and again
// only when the file changes.
struct TLinkedSheet {
  int64_t date = -1;
  int64_t size = -1;
  TCssSheet sheet;
};
std::map<std::string, TLinkedSheet> linkedSheets;

const TCssSheet* LinkedSheet(const std::string& path) {
  const std::string found = ResolveNoCase(path);
  if (found.empty() || !FileExists(found)) return nullptr;
  DateSize(found);
  TLinkedSheet& linked = linkedSheets[found];
  if (linked.date != LocalFileDate || linked.size != LocalFileSize) {
    linked = {LocalFileDate, LocalFileSize, {found, CssSelectorNames(ReadTextFile(found))}};
  }
  return &linked.sheet;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += '|';
    joined += name;
  }
  return joined;
}

}  // namespace

std::vector<std::string> CssSelectorNames(const std::string& css) {
  TNameList names;
  bool inMedia = false;
  bool inComment = false;
  for (std::string_view line : Lines(css)) {
    if (inMedia && !inComment) {
      if (!line.empty() && line[0] == '}') {
        inMedia = false;
        continue;
      }
      line.remove_prefix(std::min<size_t>(2, line.size()));
    }
    if (!inComment) {
      const bool declaration = line.empty() || IsBlank(line[0]) || line[0] == '}';
      const bool atRule = !line.empty() && line[0] == '@';
      // The block's "{" may stand on the next line.
      if (atRule && OpensRuleBlock(line) &&
          (OpenBraces(line) > 0 || line.find('{') == std::string_view::npos)) {
        inMedia = true;
      }
      if (declaration || atRule) {
        FollowComments(line, inComment);
        continue;
      }
    }
    ReadSelectorLine(line, inComment, names);
  }
  return names.Take();
}

bool ShowsEmptyCells(const std::string& css) {
  size_t at = PosNoCase("empty-cells", css);
  while (at > 0) {
    size_t i = at - 1 + 11;
    while (i < css.size() && IsBlank(css[i])) ++i;
    if (i < css.size() && css[i] == ':') {
      ++i;
      while (i < css.size() && IsBlank(css[i])) ++i;
      if (StartsWithNoCase(std::string_view(css).substr(i), "show")) return true;
    }
    at = PosNoCase("empty-cells", css, at + 1);
  }
  return false;
}

bool IsSystemRoot(const std::string& root) {
  if (root.empty() || root == "/") return true;
  const std::string folder = AddBackslash(root);
  for (const char* system :
       {"/usr/", "/etc/", "/proc/", "/sys/", "/dev/", "/boot/", "/bin/", "/sbin/", "/lib/"}) {
    if (folder.starts_with(system)) return true;
  }
  return InTempFolder(folder);
}

void GetAllCSS(bool ask) {
  GetAllCSS(ask, CurrentFolder);
}

void GetAllCSS(bool ask, const std::string& workFolder) {
  const std::string work = workFolder.empty() ? "" : AddBackslash(workFolder);
  // A folder outside the current site is a site of its own.
  std::string root = SiteRootFolder();
  if (root.empty() || (!work.empty() && !IsWithinFolder(work, AddBackslash(root)))) root = work;
  if (root.empty()) return;
  root = AddBackslash(root);
  // The list belongs to one site: another site's selectors would be wrong here.
  if (!CssClassRoot.empty() && CssClassRoot != root) ClearCssClassList();
  if (!CssClassRoot.empty() || IsSystemRoot(root) || HasBaseTag) return;

  ShowStatus("Scanning CSS files");
  std::string from = root;
  if (ask && !work.empty() && work != root &&
      AskYesNo("Scan CSS from " + work + " rather than top of website?")) {
    from = work;
  }
  const std::vector<std::string> sheets = SiteFilePaths(from, "*.CSS", true);
  if (sheets.size() >= MaxUnaskedStyleSheets && !ask) return;

  ClearCssClassList();
  try {
    bool emptyCells = ShowsEmptyCells(CurrentText);
    std::vector<std::string> all;
    for (const std::string& relative : sheets) {
      const std::string path = from + relative;
      const std::string css = ReadTextFile(path);
      emptyCells = emptyCells || ShowsEmptyCells(css);
      CssClassList.push_back({path, CssSelectorNames(css)});
      all.insert(all.end(), CssClassList.back().names.begin(), CssClassList.back().names.end());
      CheckSelectorConsistency(all);
    }
    EmptyCellsShown = emptyCells;
    CssClassRoot = root;
  } catch (...) {
    // A sheet that could not be read leaves no half list behind.
    ClearCssClassList();
    throw;
  }
  if (MainMenu().Checked("Debug")) OpenTextHook(CssClassListText());
}

void CheckSelectorConsistency(const std::vector<std::string>& names) {
  if (CssConsistencyStopped || !MainMenu().Checked(SensibleCssOption)) return;
  std::map<std::string, std::string> byUpper;  // first spelling of each name
  for (const std::string& name : names) {
    const auto [it, added] = byUpper.emplace(UpperCaseAnsi(name), name);
    if (!added && it->second != name &&
        !WarnOnce(name, it->second,
                  "The CSS selector " + name + " is also defined as " + it->second + ".")) {
      return;
    }
  }
  for (const std::string& name : names) {
    if (name.empty() || name[0] != '#') continue;
    const auto it = byUpper.find(UpperCaseAnsi("." + name.substr(1)));
    if (it != byUpper.end() &&
        !WarnOnce(name, it->second,
                  "CSS selectors " + name + " and " + it->second + " both specified.")) {
      return;
    }
  }
}

std::string CheckSelectorList(const std::string& list) {
  GetAllCSS(false);
  std::vector<std::string> names;
  auto take = [&](const TCssSheet& sheet) {
    names.insert(names.end(), sheet.names.begin(), sheet.names.end());
  };
  if (list == "All") {
    if (CssClassRoot.empty()) return "";
    for (const TCssSheet& sheet : CssClassList) take(sheet);
  } else {
    // Every sheet the page links counts as the disk has it now, whether the site's
    // scan reached it or not.
    for (const std::string& path : GrabLines(list)) {
      if (const TCssSheet* sheet = LinkedSheet(path)) {
        take(*sheet);
      } else if (CssClassRoot.empty()) {
        continue;  // (no list to name)
      } else if (CssClassList.empty()) {
        ShowMsg("Warning: Style-sheet " + path + " is not referenced by any web page.");
      } else {
        ShowMsg("Warning: " + path + " not recognised.  CSS Names are:\r" + ScannedFiles());
      }
    }
  }
  CheckSelectorConsistency(names);
  return JoinNames(names);
}

}  // namespace quorrel

namespace quorrel {
namespace {
const TResetEntry resetLinkedSheets([] { linkedSheets.clear(); });
}  // namespace
}  // namespace quorrel
