#include "commands/RunByType.h"

#include "commands/Activation.h"
#include "commands/BuildCommands.h"
#include "commands/ContentCommands.h"
#include "commands/RunPages.h"
#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "platform/Abort.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "publish/ServerPaths.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RunPrograms.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"

namespace quorrel {

std::string RunBaseAddress;

namespace {

const TResetEntry resetRun([] { RunBaseAddress.clear(); });

// Ghostscript makes a page of PostScript in a moment; a long score takes longer.
constexpr int kGhostscriptSeconds = 60;

// Types a browser shows, or that Run makes into a page, besides the kinds that are
// pages themselves.
constexpr const char* kRunnableExtensions[] = {".SGM", ".SGML", ".CSV", ".ASPX", ".SVG",
                                               ".PDF", ".JS",   ".VBS", ".XML"};

bool Runnable() {
  if (IsHtml || IsServerPage || IsDotPage || IsAbc || IsContentDoc || IsXml) return true;
  for (const char* ext : kRunnableExtensions) {
    if (CurrentExt == ext) return true;
  }
  return false;
}

[[noreturn]] void Refuse(const std::string& path) {
  AskOkHelpCancel(path + "\r" + CannotRunMessage, RunHelp);
  Abort();
}

std::string RunPagePath() {
  return TempFolder() + RunPageName;
}

// The PostScript file as "ABC.PDF" in the work folder, shown in the PDF viewer.
void ShowPostScript(const std::string& path) {
  const std::string pdf = AbcPdfFile();
  DeleteFileOrAbort(pdf);
  const std::string program = GhostscriptPath.empty() ? "gs" : GhostscriptPath;
  if (!RunHidden(NativePath(program), {"-sDEVICE=pdfwrite", "-o", NativePath(pdf), NativePath(path)},
                 AbcProgramsHelp)) {
    Abort();
  }
  ToolWaitSeconds = kGhostscriptSeconds;
  WaitForOutputFile(NativePath(pdf));
  if (!PdfViewerPath.empty()) {
    RunHidden(NativePath(PdfViewerPath), {NativePath(pdf)});
  } else {
    ShellOpen(pdf);
  }
}

void WritePage(const std::string& path, const std::string& text) {
  if (ReplaceFile(path, text, false) != TReplaceResult::Replaced) {
    ShowErrorAndAbort("Unable to create file " + path);
  }
}

// The file the browser is to show for the current document.
std::string PageToShow(const std::string& path) {
  if (IsContentDoc) {
    const std::string page = ContentToHtml();
    if (page.empty()) ShowErrorAndAbort(PageNameMissing);
    return page;
  }
  if (IsDotPage) {
    const std::string page = BuildWeb(true);
    if (page.empty()) Abort();
    return AddBackslash(OutputFolder.empty() ? CurrentFolder : OutputFolder) + page;
  }
  if (IsAbc) {
    GetEditorText();
    const std::string page = TempFolder() + AbcRunPageName;
    WritePage(page, AbcRunPage(CurrentText, AbcService()));
    return page;
  }
  if (CurrentExt == ".ASPX") {
    if (!CopyFileBytes(path, RunPagePath())) ShowErrorAndAbort("Could not create file " + RunPagePath());
    return RunPagePath();
  }
  if (CurrentExt == ".CSV") {
    WritePage(RunPagePath(), CsvPage(ReadTextFile(path)));
    return RunPagePath();
  }
  if ((CurrentExt == ".SGM" || CurrentExt == ".SGML") && AskYesNo(SgmlQuestion)) {
    // A copy is shown; the document stays as it is.
    WritePage(RunPagePath(), SgmlEntitiesToHtml(ReadTextFile(path)));
    return RunPagePath();
  }
  return path;
}

// The address in the browser of the command: the preview for Run, else the
// default one. Until the browser window is there, the launcher's openers show it.
void ShowAddress(const std::string& address, bool internal) {
  if (GoBrowserHook) {
    GoBrowserHook(address, internal);
  } else if (internal) {
    PreviewOpen(address);
  } else {
    ShellOpen(address);
  }
}

}  // namespace

void BrowserClick(const std::string& command) {
  if (!CurrentEditor || CurrentFileName.empty()) return;
  CurrentCommand = command;
  // The browser shows the file: it must hold what the editor shows. An RTF
  // document is only read, unless pages are built from it.
  if (CurrentEditor->Modified() && (IsDotPage || !IsRtf)) SaveClick();
  const std::string path = CurrentFileName;

  // Batch and registry files need Windows' own programs.
  if (CurrentExt == ".REG" || CurrentExt == ".BAT") Refuse(path);
  if (CurrentExt.rfind(".MID", 0) == 0) {
    OpenInPlayer(path);
    return;
  }
  if (CurrentExt == ".PS") {
    ShowPostScript(path);
    return;
  }
  if (command == RunCommandName && !Runnable()) Refuse(path);
  GetEditorText();
  RunBaseAddress = BaseElementAddress(CurrentText);

  const std::string page = PageToShow(path);
  ShowAddress(RunAddress(page, WebParm), command == RunCommandName);
  // The browser may have changed the file: reload it when it did.
  MyActivate();
}

void InstallRunCommands() {
  TMenuModel& menu = MainMenu();
  for (const char* name : {RunCommandName, RunExternalCommand}) {
    menu.SetHandler(name, [](const TMenuItem& item) { BrowserClick(item.name); });
  }
}

}  // namespace quorrel
