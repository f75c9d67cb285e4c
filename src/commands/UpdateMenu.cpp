/*
 * Copies the menu of the page being edited into the pages of the site, after first copying its
 * sub-menu into the pages that share the sub-menu's Id. UpMenuClick opens a TMenuRunScope that
 * snapshots the program's globals, then runs DoSubMenu over "*.HTM*" pages. Next it confirms the
 * main menu, saves the current document and sends each HTM, ASP and PHP page through
 * UpdatePageMenus. Pages are optionally validated and written only when changed. Every dialog goes
 * through the function installed by SetMenuForm, and with none installed each confirmation counts
 * as cancelled.
 */
#include "commands/UpdateMenu.h"

#include <memory>
#include <vector>

#include "commands/HiddenValidation.h"
#include "commands/OpenCommand.h"
#include "commands/ValidateCurrentFile.h"
#include "platform/Abort.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "publish/Connection.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/DocumentScope.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/SaveText.h"
#include "shell/Saving.h"
#include "shell/ShellState.h"
#include "shell/SiteFiles.h"
#include "shell/SiteState.h"
#include "shell/TextFiles.h"
#include "sitebuild/MenuBlocks.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

constexpr char kNoMenu[] = "No <Menu>, <Div Class=Menu>, <Div Id=Menu> or <Nav found.";
// Each result line pads or cuts the page name to 45 characters, so the verdicts line up in one
// column.
constexpr int kNameWidth = 45;
// A confirmation line longer than 64 characters is cut to 61 and given "...". For example, a
// 70-character line becomes 61 + 3 = 64 characters.
constexpr size_t kLongLine = 64;
constexpr size_t kCutLine = 61;
// The confirmation gets its vertical scroll bar from 21 lines.
constexpr size_t kLinesWithoutBar = 21;

// Holds the installed dialog. It stays empty until SetMenuForm is called, and ResetUpdateMenu
// empties it again.
TMenuFormShow& MenuForm() {
  static TMenuFormShow show;
  return show;
}

// With no dialog installed this returns false, exactly as if the user had cancelled.
bool ShowMenuForm(const TMenuFormView& view) {
  return MenuForm() && MenuForm()(view);
}

// Pages are handled with LF line ends, so block offsets and the text comparisons do not depend on
// CR characters.
std::string Lf(const std::string& text) {
  return ReplaceAll(text, "\r\n", "\n", true);
}

// Example: "index.htm" is padded to 45 characters, then "  Updated" and CR LF are appended.
std::string ResultLine(const std::string& name, const std::string& report) {
  return PadRightOrCut(name, kNameWidth) + report + "\r\n";
}

// What the run changes in the program, put back however it ends: "On-line", the
// current file's name, the running command, the base folder of site pages; and
// the current document read again from its file once pages have been written.
class TMenuRunScope {
 public:
  TMenuRunScope()
      : online_(OnlineChecked()),
        fileName_(CurrentFileName),
        command_(CurrentCommand),
        siteBase_(SiteBaseFolder),
        pageName_(CurrentPageName) {}
  // Restores every snapshot value, calling SetOnline only when the setting differs. The reload
  // happens only after ReloadAtEnd, and only for an unmodified editor, so unsaved edits are never
  // overwritten. A destructor must not throw, so any failure in the reload is swallowed.
  ~TMenuRunScope() {
    SiteBaseFolder = siteBase_;
    CurrentPageName = pageName_;
    CurrentFileName = fileName_;
    CurrentCommand = command_;
    if (OnlineChecked() != online_) SetOnline(online_);
    if (!reload_ || !CurrentEditor || CurrentEditor->Modified()) return;
    try {
      OpenClick(ReloadCommand);
    } catch (...) {
      // A document that cannot be read again stays as it was shown.
    }
    // OpenClick may change the running command, so the command is restored again after it.
    CurrentCommand = command_;
  }
  TMenuRunScope(const TMenuRunScope&) = delete;
  TMenuRunScope& operator=(const TMenuRunScope&) = delete;
  // Called once the current page has been saved, because only after that point can pages on disk
  // change.
  void ReloadAtEnd() { reload_ = true; }

 private:
  bool online_;
  std::string fileName_, command_, siteBase_, pageName_;
  bool reload_ = false;
};

// The page's text as the validator checks and lays it out for the menu update.
std::string ValidatedPage(const std::string& path, const std::string& text) {
  // The callback sets the running command to Update Menu. ValidateCurrentFile treats that command
  // as check-only and takes the HTML from HandOverText.
  return ValidatedInHiddenEditor(path, text, [] { CurrentCommand = UpdateMenuCommand; });
}

// The check state of the "ValSave" menu item is read again for each page.
bool ValidatesPages() {
  return MainMenu().Checked("ValSave");
}

// The page written whole, the text it had kept as ".Bak"; HTML with LF line ends.
void WritePage(const std::string& path, const std::string& text) {
  // Any result other than Replaced ends the run with an error, and the scope still restores the
  // program's state.
  if (ReplaceFile(path, TextForDisk(text, true, false), true) != TReplaceResult::Replaced) {
    ShowErrorAndAbort("Unable to create file " + path);
  }
}

// If the current page has no sub-menu, this returns at once. A cancel here does not stop the main
// menu run that follows.
void DoSubMenu(const std::string& markerClass) {
  const std::optional<TSubMenuBlock> current = FindSubMenuBlock(CurrentText);
  if (!current) return;
  const std::string shown = CurrentText.substr(current->start, current->length);
  TMenuFormView confirm;
  confirm.caption = "Confirm update to sub-menu with " +
                    (current->id.empty() ? std::string("no Id") : "Id=" + current->id) +
                    " in all pages in and below " + CurrentFolder;
  confirm.info = "Copy this to all relevant files?";
  confirm.memo = ReplaceAll(shown, "\n", "\r\n", true);
  if (!ShowMenuForm(confirm)) return;

  const std::string source = StripMenuMarkers(shown);
  // The names returned by DoGrab are relative to this folder. Their own folder part is the page's
  // depth, which is used to rebase the links.
  const std::string root = AddBackslash(CurrentFolder);
  const std::string pageName = CurrentPageName;
  std::string results;
  for (const std::string& name : GrabLines(DoGrab("*.HTM*"))) {
    const std::string path = root + name;
    // ValidateCurrentFile takes SiteBaseFolder as its base folder when validating check-only, so
    // each page is checked against its own folder.
    SiteBaseFolder = ExtractFilePath(path);
    CurrentPageName = name;  // named under the run's messages
    std::string text = Lf(ReadTextFile(path));
    const std::optional<TSubMenuBlock> block = FindSubMenuBlock(text);
    // Ids are compared case-insensitively. Pages with no sub-menu, or with another Id, are skipped
    // and get no result line.
    if (!block || UpperCaseAnsi(block->id) != UpperCaseAnsi(current->id)) continue;
    const std::string marked = MarkSubMenuOwnLink(source, name, markerClass, current->quoted);
    const std::string fresh = RebaseMenuLinks(marked, "", ExtractFilePath(name));
    const std::string old = text.substr(block->start, block->length);
    text.replace(block->start, block->length, fresh);
    if (ValidatesPages()) text = ValidatedPage(path, text);
    // The blocks are compared with "../" removed. For example, old "../a.htm" against fresh
    // "a.htm" counts as "Not changed", and the page is not written.
    const bool changed = ReplaceAll(old, "../", "", true) != ReplaceAll(fresh, "../", "", true);
    if (changed) WritePage(path, text);
    results += ResultLine(name, changed ? "  Updated" : "  Not changed");
  }
  CurrentPageName = pageName;  // the main menu's messages are about the current page
  TMenuFormView done;
  done.caption = "Files containing sub-menu " + current->id;
  done.memo = results;
  done.bothBars = true;
  ShowMenuForm(done);
}

}  // namespace

void SetMenuForm(TMenuFormShow show) {
  MenuForm() = std::move(show);
}

// Every '\n' starts a new line and CR characters are dropped. The vector starts with one empty
// line, so an empty block yields an empty memo and no scroll bar.
TMenuFormView MenuConfirmation(const std::string& block) {
  // The block's own lines, each broken again before a link that follows a tag.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < block.size(); ++i) {
    if (block[i] == '\n') {
      lines.emplace_back();
      continue;
    }
    // Breaks before "<A" or "<a" that follows '>', unless the line is still empty. Example: "<A
    // href=a>A</A><A href=b>B</A>" gives two lines.
    if (i > 0 && block[i - 1] == '>' && !lines.back().empty() &&
        (block.compare(i, 2, "<A") == 0 || block.compare(i, 2, "<a") == 0)) {
      lines.emplace_back();
    }
    if (block[i] != '\r') lines.back() += block[i];
  }
  TMenuFormView view;
  view.caption = "Confirm update to main menu";
  view.info = "Copy this menu to all files?";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    if (line.size() > kLongLine) line = line.substr(0, kCutLine) + "...";
    view.memo += (i > 0 ? "\r\n" : "") + line;
  }
  // Blocks of 21 lines or more get the vertical bar.
  view.verticalBar = lines.size() >= kLinesWithoutBar;
  return view;
}

void UpMenuClick() {
  TMenuRunScope scope;
  // The blocks are taken from the page as the editor shows it now.
  GetEditorText();
  // The marker class comes from the site's CSS class list and is used for both runs.
  GetAllCSS(false);
  const std::string marker = MarkerClass(CssClassListText());
  DoSubMenu(marker);

  CurrentCommand = UpdateMenuCommand;
  const std::optional<TMenuBlock> block = FindMenuBlock(CurrentText, 0);
  // A page with no main menu ends the run here, before anything has been written.
  if (!block) ShowErrorAndAbort(kNoMenu);
  const std::string root = AddBackslash(CurrentFolder);
  const std::string site = AddBackslash(SiteRootFolder());
  // Outside the site root the user must confirm, and answering No returns with nothing changed.
  if (root != site && !AskYesNo("You are in folder " + CurrentFolder +
                                "\rrather than the root folder\r" + SiteRootFolder() +
                                "\rAre you sure you want to update all the menus from this one?")) {
    return;
  }
  const std::string source = StripMenuMarkers(CurrentText.substr(block->start, block->length));
  const bool quoted = block->pattern == 7;
  // On-line is switched off for the run, and the scope switches it back if it was on.
  SetOnline(false);
  // A cancel aborts while ReloadAtEnd has not yet been called, so the document is left as it is
  // shown.
  if (!ShowMenuForm(MenuConfirmation(source))) Abort();
  // Pages are read from their files, and the document is reloaded from its file at the end.
  // Unsaved edits are therefore saved first, and the run aborts if the save leaves the document
  // modified.
  if (CurrentEditor && CurrentEditor->Modified()) {
    SaveClick();
    if (CurrentEditor && CurrentEditor->Modified()) Abort();
  }
  CurrentCommand = UpdateMenuCommand;
  scope.ReloadAtEnd();

  std::string results;
  for (const char* mask : {"*.HTM*", "*.ASP*", "*.PHP"}) {
    for (const std::string& name : GrabLines(DoGrab(mask))) {
      const std::string path = root + name;
      SiteBaseFolder = ExtractFilePath(path);
      CurrentPageName = name;  // named under the run's messages
      TMenuUpdate update =
          UpdatePageMenus(Lf(ReadTextFile(path)), name, source, "", marker, quoted);
      // Pages without a menu block are listed as "No menu" and never written.
      if (update.blocks == 0) {
        results += ResultLine(name, "  No menu");
        continue;
      }
      // Only ".HTM*" pages are validated; ASP and PHP pages are written as updated.
      if (ValidatesPages() && UpperCaseAnsi(ExtractFileExt(name)).starts_with(".HTM")) {
        update.text = ValidatedPage(path, update.text);
      }
      if (update.changed) WritePage(path, update.text);
      // A line for each block, as each was processed.
      for (int i = 0; i < update.blocks; ++i) {
        // Every block on a page gets the page's single verdict. For example, two blocks in a
        // changed page give two "Updated" lines.
        results += ResultLine(name, update.changed ? "  Updated" : "  Not changed");
      }
    }
  }
  // The command is cleared while the results are shown, and the scope then restores the one from
  // before.
  CurrentCommand.clear();
  TMenuFormView done;
  done.caption = "Files processed";
  done.memo = results;
  done.bothBars = true;
  ShowMenuForm(done);
}

void InstallUpdateMenuCommand() {
  MainMenu().SetHandler(UpdateMenuCommand, [](const TMenuItem&) { UpMenuClick(); });
}

void ResetUpdateMenu() {
  MenuForm() = nullptr;
}

namespace {
// Built during static initialisation, so a reset of the program also clears the installed dialog.
const TResetEntry resetUpdateMenu(ResetUpdateMenu);
}  // namespace

}  // namespace quorrel
