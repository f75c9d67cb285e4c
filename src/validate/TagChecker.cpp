// The tag checker's run: what it reads once at the start, its walk, and what
// becomes of an error: the corrected page in the editor with the caret at it.
#include "validate/TagChecker.h"

#include <algorithm>
#include <cstring>

#include "platform/Abort.h"
#include "platform/ResetRegistry.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "validate/HtmlRun.h"
#include "validate/HtmlShow.h"
#include "validate/HtmlSteps.h"
#include "validate/LinkChecker.h"
#include "validate/ScriptDelimiters.h"
#include "validate/TagRun.h"
#include "validate/ValUnit.h"

namespace quorrel {

bool TagsPassed = false;

namespace {

bool HasHtmlTag(const std::string& text) {
  for (size_t at = PosNoCase("<HTML", text); at != 0; at = PosNoCase("<HTML", text, at + 1)) {
    const char next = at - 1 + 5 < text.size() ? text[at - 1 + 5] : '>';
    if (next == '>' || static_cast<unsigned char>(next) <= ' ') return true;
  }
  return false;
}

void StartRun(TTagRun& run, const THtmlRun& html) {
  run.xhtml = html.xhtml;
  run.utf8 = html.utf8;
  run.viewState = html.viewState;
  run.htmlTag = HasHtmlTag(run.text);
  run.serverPage = IsServerPage;
  run.php = IsPhp;
  run.dotPage = IsDotPage;
  run.inSite = !NotInSite;
  run.asax = CurrentExt == ".ASAX";
  run.noRefs = PosNoCase("NoRefs", run.text) != 0;
  ScriptDelimiters();
  run.serverStart = ServerScriptStart;
  run.serverEnd = ServerScriptEnd;

  run.validateAll = CurrentCommand == ValidateAllCommand || CurrentCommand == ValidateAllOneCommand;
  run.serverCheck = CurrentCommand == ServerWindowCommand;
  run.download = CurrentCommand == DownloadCommand;
  run.buildAll = CurrentCommand == BuildAllCommand;
  run.checkAmp = MainMenu().Ticked("CheckAmp");
  run.leaveAlone = MainMenu().Ticked("LeaveAlone");
  run.toNDash = MainMenu().Ticked("ToNDash");
  run.mixedCase = MainMenu().Ticked("MixedCase");
  run.checkRefs = MainMenu().Ticked("CheckRefs");
  run.upMenu = CurrentCommand == UpdateMenuCommand;
  run.pass = ValidationPass;
  LinkCheckNoRefs = run.noRefs;
  LinkBackslashesToFix = false;
}

// The editor's place of an index into the page: the editor reads each line end out
// as CR LF, and OffsetToPos counts it as one place again.
size_t EditorPlace(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  // Line ends found by memchr: a line is tens of characters, which it passes at once.
  size_t lineEnds = 0;
  const char* p = text.data();
  const char* const end = p + at;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
    ++lineEnds;
    ++p;
  }
  return CurrentEditor->OffsetToPos(at + lineEnds);
}

// After an error: the editor (a report tab when the run only checks) holds the page
// as far as it was corrected, with the caret at the error.
void ShowCheckedPage(const THtmlRun& html, const TTagRun& run) {
  const std::string& page = html.out;
  if (run.serverCheck || run.download) Abort();
  if (TableFormOpen && !CheckOnly && !run.dotPage) RefuseTableSource(html, run.fatal);
  if (CheckOnly) {
    ShowInTextTab(page, false);
    if (CurrentEditor) CurrentEditor->SetModified(false);
  } else if (CurrentEditor) {
    WriteHtmlBack(html, page);
  }
  if (CurrentEditor) ScrollToPos(EditorPlace(page, run.errorAt), false);
  if (run.dotPage) {
    if (!run.fatal.empty()) ShowMsg(run.fatal);
    if (CurrentEditor) CurrentEditor->SetModified(false);
    CurrentCommand.clear();
    Abort();
  }
}

}  // namespace

bool PassInSilence(TTagRun& run) {
  if (!run.serverCheck && IdleReady) return false;
  TagsPassed = true;
  run.stopped = true;
  return true;
}

void CheckerError(TTagRun& run, const std::string& message) {
  if (PassInSilence(run)) return;
  ShowMsg(run.dotPage ? message + "\rwhen generating page " + CurrentPageName : message);
}

void StopAt(TTagRun& run, size_t at, const std::string& message) {
  run.errorAt = OutPlace(run, at);
  if (!message.empty()) CheckerError(run, message);
  run.stopped = true;
}

void CheckHtmlTags(THtmlRun& html) {
  TagsPassed = false;
  TTagRun run(std::move(html.out));
  // The corrected page is written into the memory the last run left over: fresh
  // memory for a big page on every pass costs more than the walk itself.
  static std::string spare;
  run.out.swap(spare);
  run.out.clear();
  StartRun(run, html);
  ReadStyleSheets(run);
  TagWalk(run);  // (after an error in the style sheets only to hand the page back)
  html.out = std::move(run.out);
  spare = std::move(run.text);
  if (LinkBackslashesToFix) {
    // The user had the links' backslashes put right: the page is checked again.
    LinkBackslashesToFix = false;
    html.out = LinkBackslashesFixed(html.out);
    MarkDocumentChanged();
    ValidateAgain = true;
    TagsPassed = true;
    return;
  }

  ShowStatus("");
  if (TMainWindow* window = MainWindow()) window->SetStatusText(InfoPanel, "");
  if (!run.fatal.empty()) {
    if (PassInSilence(run)) return;
    ShowCheckedPage(html, run);
    ShowErrorAndAbort(run.fatal);
  }
  if (!TagsPassed) {
    ShowCheckedPage(html, run);
    if (run.endCommand) {
      CurrentCommand.clear();
      Abort();
    }
    return;
  }
  if (run.serverPage && !run.serverSeen && !run.validateAll) {
    CheckerError(run, "No ASP/PHP code in this file.");
  }
}

namespace {
const TResetEntry resetTagChecker([] { TagsPassed = false; });
}  // namespace

}  // namespace quorrel
