/*
 * Handles the Script menu for play scripts. ScriptClick and CompactClick keep the "Compact" tick
 * in step with IsCompactScript. The report commands read the editor text through ScriptText, write
 * the result to the shared temporary report page and open it in the default program. The scene
 * page is opened only once per run; a later rebuild simply rewrites the file. The status wait is
 * injectable so tests can avoid real delays. ResetScriptCommands is registered with the reset
 * registry.
 */
#include "commands/ScriptCommands.h"

#include <chrono>
#include <thread>

#include "commands/ReportTab.h"
#include "commands/ValidateCommands.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RtfView.h"
#include "shell/Saving.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "sitebuild/ScriptTools.h"
#include "validate/ValidateRtf.h"

namespace quorrel {

namespace {

// Whether this run of the program has opened the scene page: its refresh then
// shows the page as rewritten, and it is not opened again.
bool scenePageOpened = false;

// The status message stays this long, the screen live meanwhile.
void WaitKeepingScreenLive(int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Polls every 20 ms and processes messages between sleeps, so the window still repaints and
  // responds during the wait.
  while (std::chrono::steady_clock::now() < until) {
    UserDialogs().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Replaceable through SetScriptStatusWait; a null function restores the real wait.
std::function<void(int)> statusWait = WaitKeepingScreenLive;

std::string ReportPagePath() {
  return TempFolder() + ScriptReportPage;
}

void WritePage(const std::string& page) {
  WriteTextFile(ReportPagePath(), page);
}

// The plain text the tools read; a script shown as RTF codes is read formatted.
std::string ScriptText() {
  GetEditorText();
  return CurrentText;
}

}  // namespace

void ScriptClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor || !IsScript) return;
  // A plain-text view can be classified from its source directly; in the RTF view the tick follows
  // whatever IsCompactScript holds after GetRtfSource.
  if (editor->PlainText()) {
    IsCompactScript = IsCompactScriptSource(editor->GetText());
  } else {
    GetRtfSource(*editor);
  }
  MainMenu().SetChecked("Compact", IsCompactScript);
}

void CompactClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor || !IsScript) return;
  // The plain-text view is left first, so validation runs on the RTF view.
  if (editor->PlainText()) RawClick();
  ValidateClick(CompactSender);
  PCChange();
  // CurrentEditor is read again because validation and PCChange may have changed which editor is
  // current.
  if (CurrentEditor) GetRtfSource(*CurrentEditor);
  MainMenu().SetChecked("Compact", IsCompactScript);
}

void LyricsClick() {
  if (!CurrentEditor || !IsScript) return;
  const TLyricsBooklet booklet = LyricsBooklet(ScriptText());
  WritePage(booklet.page);
  ShowStatus("Running browser...");
  if (!ShellOpen(ReportPagePath())) ShowMsg("Could not start the browser for " + ReportPagePath());
  if (!booklet.warnings.empty()) {
    std::string report;
    // Warnings are joined with "\r". pop_back removes only the last separator, which is safe
    // because the list is known to be non-empty.
    for (const std::string& warning : booklet.warnings) report += warning + "\r";
    report.pop_back();
    ShowMsg(report);
  }
}

void LineGuideClick() {
  if (!CurrentEditor || !IsScript) return;
  TMyRich* script = CurrentEditor;
  const TLineGuide guide = LineGuide(ScriptText());
  if (guide.error) ShowErrorAndAbort(*guide.error);
  ShowReport(guide.report, script);
}

void WhoWhereClick(const std::string& item) {
  if (!CurrentEditor || !IsScript) return;
  const bool cards = item == "SceneCards";
  const TMenuItem* menuItem = MainMenu().Find(item);
  // The first read only rejects a blank script. The text is read again after saving, so the page
  // is built from what was saved.
  if (ScriptText().empty()) ShowErrorAndAbort(BlankScriptMessage);
  if (CurrentEditor->Modified()) SaveClick();
  // "Debug" is switched off before the page is built.
  MainMenu().SetChecked("Debug", false);
  const TScenePage page =
      WhoWherePage(ScriptText(), menuItem ? menuItem->caption : std::string(), cards);
  if (page.error) ShowErrorAndAbort(*page.error);
  WritePage(page.page);
  ShowStatus("Running browser...");
  if (!scenePageOpened) {
    // The flag is set only when the browser starts, so a failed start is tried again on the next
    // click.
    if (!ShellOpen(ReportPagePath())) {
      ShowMsg("Could not start the browser for " + ReportPagePath());
    } else {
      scenePageOpened = true;
    }
  }
  statusWait(RunningBrowserMs);
  ShowStatus("");
}

void SetScriptStatusWait(std::function<void(int)> wait) {
  // An empty function would throw when called, so the default wait is put back instead.
  statusWait = wait ? std::move(wait) : WaitKeepingScreenLive;
}

void ResetScriptCommands() {
  scenePageOpened = false;
}

void InstallScriptCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler("ScriptMenu", [](const TMenuItem&) { ScriptClick(); });
  menu.SetHandler("Compact", [](const TMenuItem&) { CompactClick(); });
  menu.SetHandler("Lyrics", [](const TMenuItem&) { LyricsClick(); });
  menu.SetHandler("LineGuide", [](const TMenuItem&) { LineGuideClick(); });
  menu.SetHandler("WhoWhere", [](const TMenuItem& item) { WhoWhereClick(item.name); });
  menu.SetHandler("SceneCards", [](const TMenuItem& item) { WhoWhereClick(item.name); });
}

namespace {
const TResetEntry resetScriptCommands(ResetScriptCommands);
}  // namespace

}  // namespace quorrel
