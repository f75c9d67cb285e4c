// The style sheets a page links: their paths, the first one's text kept while the
// program runs, the selectors they define, and where a selector stands in a sheet.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "shell/CommandNames.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/Hooks.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"
#include "shell/TextFiles.h"
#include "validate/HtmlText.h"
#include "validate/TagChecker.h"
#include "validate/TagRun.h"
#include "validate/ValUnit.h"

namespace quorrel {

std::string CachedStyleSheet;

namespace {

// Which file CachedStyleSheet holds, as it was when it was read.
struct TCachedSheet {
  std::string path;
  int64_t date = -1;
  int64_t size = -1;
} cached;

// The page's style sheet links ("Rel=stylesheet", quoted or not) in turn. Each form
// is looked for once per place it stands, not again from every link.
class TStyleSheetLinks {
 public:
  explicit TStyleSheetLinks(const std::string& text)
      : text_(text), bare_(Find(kBare, 0)), quoted_(Find(kQuoted, 0)) {}

  // The next link from the index: bare links first, as long as there are any.
  size_t Next(size_t from) {
    if (bare_ != std::string::npos && bare_ < from) bare_ = Find(kBare, from);
    if (bare_ != std::string::npos) return bare_;
    if (quoted_ != std::string::npos && quoted_ < from) quoted_ = Find(kQuoted, from);
    return quoted_;
  }

 private:
  static constexpr std::string_view kBare = "Rel=stylesheet";
  static constexpr std::string_view kQuoted = "Rel=\"stylesheet";
  size_t Find(std::string_view pattern, size_t from) const {
    return html::Find(text_, pattern, from);
  }
  const std::string& text_;
  size_t bare_;
  size_t quoted_;
};

// The local path of a sheet's Href value; "" for one on the web.
std::string SheetPath(const TTagRun& run, std::string value) {
  if (value.starts_with("//") || StartsWithNoCase(value, "http")) return "";
  if (StartsWithNoCase(value, "file:///")) {
    value.erase(0, 7);  // an absolute path keeps its "/"
  } else if (!(value.size() > 1 && value[1] == ':')) {
    // The page's folder as the validation took it (the site's for generated pages).
    const std::string& folder = ValidationBaseFolder.empty() ? CurrentFolder : ValidationBaseFolder;
    value = (run.dotPage ? SiteBaseFolder : folder) + value;
  }
  // (Normalised as ToLocalPath does, but a sheet outside the site is no reason to
  // stop the command: it is looked for like any other.)
  const std::string path =
      NormaliseSitePath(ReplaceAll(ReplaceChar(value, '\\', '/'), "%20", " ", true));
  const std::string found = ResolveNoCase(path);
  return found.empty() ? path : found;
}

// The page's local style sheets, in the order the links are visited.
void ListStyleSheets(TTagRun& run, std::vector<std::string>& sheets) {
  const std::string& text = run.text;
  TStyleSheetLinks links(text);
  for (size_t at = links.Next(0); at != std::string::npos; at = links.Next(at + 1)) {
    const size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    if (lineStart == std::string::npos) break;
    const size_t lineEnd = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + lineStart + 1, lineEnd - lineStart - 1);
    const size_t href = PosNoCase("Href=\"", line);
    if (href == 0) continue;
    const std::string_view rest = line.substr(href + 5);
    const size_t quote = rest.find('"');
    if (quote == 0 || quote == std::string_view::npos) continue;
    const std::string path = SheetPath(run, std::string(rest.substr(0, quote)));
    if (path.empty() || std::find(sheets.begin(), sheets.end(), path) != sheets.end()) continue;
    sheets.push_back(path);
    run.styleSheets += path + "\r\n";
  }
}

// The first sheet's text, read again only when the file changed.
void CacheStyleSheet(const std::string& path) {
  DateSize(path);
  if (cached.path == path && cached.date == LocalFileDate && cached.size == LocalFileSize) return;
  CachedStyleSheet = ReadTextFile(path);
  cached = {path, LocalFileDate, LocalFileSize};
}

bool PassedOver(const TTagRun& run, const std::string& path) {
  return run.php && (path.find("<?") != std::string::npos || path.find('$') != std::string::npos);
}

}  // namespace

bool ReadStyleSheets(TTagRun& run) {
  if (HasBaseTag) return true;
  std::vector<std::string> sheets;
  ListStyleSheets(run, sheets);
  if (sheets.empty() || PassedOver(run, sheets.front())) return true;
  const std::string& first = sheets.front();
  if (!ResolveNoCase(first).empty()) {
    CacheStyleSheet(first);
  } else if (CurrentCommand != ServerWindowCommand && CurrentCommand != UpdateMenuCommand &&
             run.inSite) {
    const std::string name = first.substr(first.rfind('/') + 1);
    const size_t at = html::Find(run.text, name);
    StopAt(run, at == std::string::npos ? 0 : at, "Style sheet not found:\n" + first);
    return false;
  }
  if (CheckOnly || !run.inSite) return true;
  const std::string definitions = CheckSelectorListHook(run.styleSheets);
  std::string_view list = definitions;
  while (!list.empty()) {
    const size_t bar = std::min(list.find('|'), list.size());
    if (bar > 0) run.definitions.emplace(list.substr(0, bar));
    list.remove_prefix(std::min(bar + 1, list.size()));
  }
  return true;
}

size_t FindCssSelector(std::string_view selector, std::string_view style) {
  if (selector.empty()) return std::string::npos;
  for (size_t at = PosNoCase(selector, style); at != 0; at = PosNoCase(selector, style, at + 1)) {
    const size_t i = at - 1;
    const bool starts = i == 0 || style[i - 1] == ' ' || style[i - 1] == '\n';
    const size_t after = i + selector.size();
    if (starts && after < style.size() && style[after] == ' ') return i;
  }
  return std::string::npos;
}

namespace {
const TResetEntry resetStyleSheetCache([] {
  CachedStyleSheet.clear();
  cached = {};
});
}  // namespace

}  // namespace quorrel
