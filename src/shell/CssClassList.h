#pragma once
// The site's style-sheet selectors, gathered once per site by GetAllCSS
// (validate/SiteCss.h) and read by the tag checker, the site-menu copier and the
// table editor. Kept here, below the engines, so that saving a style sheet can
// clear it. Paths and names are Windows-1252 bytes.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorrel {

// One style sheet of the site: its full path and the id names ("#main") and class
// names (".note") it defines, in the order first met, each once in exact case.
struct TCssSheet {
  std::string path;
  std::vector<std::string> names;
};

// The sheets in the order they were scanned. Empty until filled, and after a fill
// was passed over (too many sheets, a system folder, a page with a base tag).
extern std::vector<TCssSheet> CssClassList;
// The site root the list belongs to ("/" ended); "" while the list is not filled.
// A list is filled when this is set, even when the site has no style sheet.
extern std::string CssClassRoot;
// A style sheet of the site, or the page the list was filled for, holds
// "empty-cells: show".
extern bool EmptyCellsShown;
// Cancel in a consistency warning silences the rest of them until the program ends.
extern bool CssConsistencyStopped;
// The consistency warnings shown for the present list, each pair of names once.
extern std::set<std::pair<std::string, std::string>> CssWarnedPairs;

// The list as pairs of lines, a sheet's path and then its "|"-joined names, each
// line ending CR LF.
std::string CssClassListText();

// Forgets the list, so that its next use fills it again (a style sheet was saved).
void ClearCssClassList();

// Back to a freshly started program.
void ResetCssClassList();

}  // namespace quorrel
