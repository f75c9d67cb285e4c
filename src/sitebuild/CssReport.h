#pragma once
// "Validate HTML against CSS" and "CSS used": every page in and below a folder
// compared with the selectors of the site's style sheets (CssClassList) and of its
// own style blocks. Paths, names and texts are Windows-1252 bytes.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorrel {

// Help contexts of the two commands.
inline constexpr int ValidateCssHelp = 31750;
inline constexpr int CssUsedHelp = 31755;
// The HTML report's work file in TempFolder.
inline constexpr char CssUsedFileName[] = "Quorrel.htm";

// A class (".note") or id ("#main") a page uses, and the 1-based line it is on.
struct TSelectorUse {
  std::string name;
  size_t line = 0;
};

// The classes and ids of a page's tags, in the order they stand; a class attribute
// gives one name per blank-separated word. Comments, scripts and style blocks are
// passed over, and so are server blocks except in ASP pages, where markup in their
// strings counts too (its attributes may be quoted "" as in VBScript).
std::vector<TSelectorUse> SelectorsUsedInPage(const std::string& text, bool asp);
// The text of a page's own "<style" blocks (each ending at "</style>", or at
// "<\/style>" when a script writes it).
std::string PageStyleText(const std::string& text);
// A page whose "<Head" does not start a line has been condensed.
bool IsCondensedPage(const std::string& text);

// What a run found: the report's text, and for "CSS used" every selector with the
// pages (relative to the folder) that use it.
struct TCssReport {
  std::string text;
  std::map<std::string, std::set<std::string>> usedIn;
};

// The check of every "*.HTM*", "*.ASP*", "*.ASCX" and "*.PHP" page in and below the
// folder (ending with "/") against CssClassList. A condensed page is reported in a
// message and the report, and skipped. Closing the program stops the run.
TCssReport ValidateCssAgainstHtml(const std::string& folder);

// The "CSS used" page: a table of every selector, sorted, with the pages using it;
// names and paths written as HTML text.
std::string CssUsedPage(const TCssReport& report);

}  // namespace quorrel
