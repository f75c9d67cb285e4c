#pragma once
// "Update Menu": the menu of the page being edited copied into every page of the
// site, and its sub-menu into the pages of its folder that share the sub-menu's Id,
// each page's own link marked. Paths and texts are Windows-1252 bytes.
#include <functional>
#include <string>

namespace quorrel {

inline constexpr int UpdateMenuHelp = 30900;

// What the dialog TMenuForm shows: its caption, the label InfoLab, the memo
// MiniMenu (lines joined by CR LF) and its scroll bars.
struct TMenuFormView {
  std::string caption;
  std::string info;
  std::string memo;
  bool verticalBar = false;  // the confirmation of a long menu
  bool bothBars = false;     // the results
};
// Shows the dialog modally; true when it closed with OK.
using TMenuFormShow = std::function<bool(const TMenuFormView& view)>;
void SetMenuForm(TMenuFormShow show);

// The confirmation view of a main menu block: a line break before every "<A" that
// follows ">", lines over 64 characters cut to 61 and "...", the vertical scroll
// bar from 21 lines.
TMenuFormView MenuConfirmation(const std::string& block);

// TWebForm.UpMenuClick (TMenuForm.DoUpMenu): the sub-menu run, then the main menu
// run over every "*.HTM*", "*.ASP*" and "*.PHP" page in and below the current
// folder. Each page is validated (with "Validate on Save") on a detached copy and
// written once, when a block changed, its previous text kept as ".Bak". However
// the run ends, the current document, "On-line" and the running command are as
// they were, and the document is reloaded from its file.
void UpMenuClick();

// Gives "Update Menu" its command.
void InstallUpdateMenuCommand();

// Back to a fresh program (no dialog installed).
void ResetUpdateMenu();

}  // namespace quorrel
