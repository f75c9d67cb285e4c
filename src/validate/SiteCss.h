#pragma once
// The site's style-sheet selectors: gathered from every style sheet in and below
// the site's root into CssClassList (shell/CssClassList.h), checked for names that
// are not sensible together, and handed to the checks that compare pages with them.
// Paths, names and texts are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

// The help topic of the "Sensible CSS" option and of its warnings.
inline constexpr int SensibleCssHelp = 101540;
// The option that turns the consistency warnings on.
inline constexpr char SensibleCssOption[] = "Sensible";
// A site with this many style sheets or more is scanned only when the user asks.
inline constexpr size_t MaxUnaskedStyleSheets = 20;

// The selectors a style text defines: every id ("#main") and class (".note") name
// of its rules, in the order first met, each once in exact case. Lines starting
// with a blank or "}" hold declarations and are passed over; inside an "@media"
// block each line first loses its two-character indent, and the block ends at a
// line starting "}". A name runs from its "#" or "." to the next character that
// cannot be part of a name (a blank, "#", ",", ".", ":" among them); a token holding
// ";" is a declaration, text between "{" and "}" on a line is one too, and
// comments and attribute selectors in square brackets are passed over.
std::vector<std::string> CssSelectorNames(const std::string& css);
// Whether a style text holds "empty-cells: show" (any case, any blanks around ":").
bool ShowsEmptyCells(const std::string& css);

// Whether the site scan leaves a root alone: none known, the file system's root,
// the system's folders and the program's own temporary folder.
bool IsSystemRoot(const std::string& root);

// TWebForm.GetAllCSS: fills CssClassList from the "*.CSS" files in and below the
// site's root (SiteRootFolder; workFolder when it lies outside that) unless it is filled for that
// root already; a list of another site is dropped first. Nothing is scanned for a system root or
// while the current page has a "<Base" tag. When asked and workFolder is not the root, "Scan CSS
// from ... rather than top of website?" may move the scan there; a site with MaxUnaskedStyleSheets
// sheets or more is scanned only when asked. With "Sensible CSS" each sheet's names are checked
// against the others'; with "Debug" the list is shown as a text document.
void GetAllCSS(bool ask, const std::string& workFolder);
void GetAllCSS(bool ask);  // workFolder = CurrentFolder

// CheckSelectorList: with "All", every sheet's names joined by "|"; otherwise the
// names of each sheet the list names (full paths, one a line), joined by "|". A
// sheet the list does not hold is warned about. With "Sensible CSS" the names
// returned are checked for letter-case twins and for an id and a class of the same
// word. Fills CssClassList first when it is not filled for the site; when the site
// is not scanned, returns "" (nothing to compare against).
std::string CheckSelectorList(const std::string& list);

// The consistency warnings over a set of sheets' names: a name defined again in
// other letter case, and an id also defined as a class of the same word. Each pair
// is shown once per filling of the list, as an OK/Help/Cancel box; Cancel stops them
// until the program ends.
void CheckSelectorConsistency(const std::vector<std::string>& names);

}  // namespace quorrel
