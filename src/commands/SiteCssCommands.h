#pragma once
// The Validate site sub-menu's style-sheet commands: "Validate HTML against CSS"
// and "CSS used". Paths and texts are Windows-1252 bytes.
#include <string>

namespace quorrel {

// The component name of "CSS used" ("ValCSS" is ValidateCssCommand).
inline constexpr char CssUsedCommand[] = "CSSUsed";

// TWebForm.ValCSSClick: the pages in and below a chosen folder checked against the
// site's style sheets; the report goes to a new document ("ValCSS") or, as a table
// of the selectors and the pages using them, to the browser ("CSSUsed"). A folder
// run while it lasts, over on every way out.
void ValCSSClick(const std::string& sender);

// Gives the two items their command.
void InstallSiteCssCommands();

}  // namespace quorrel
