/*
 * Wires the program together at start-up. InstallHooks gives each cross-module hook the function
 * that serves it, so shell code can reach command, publishing and validation code without
 * including it. InstallHandlers then calls InstallHooks and each module's installer in turn, and
 * binds a few menu items here directly. Because InstallHooks runs first, every hook below has its
 * target before any installer that follows is called.
 */
#include "commands/CompositionRoot.h"

#include <string>

#include "commands/AbcEditCommands.h"
#include "commands/Activation.h"
#include "commands/AddPartCommand.h"
#include "commands/BuildCommands.h"
#include "commands/ClipboardCommands.h"
#include "commands/ColourCommands.h"
#include "commands/CompareCommands.h"
#include "commands/ContentCommands.h"
#include "commands/CountCommands.h"
#include "commands/RunByType.h"
#include "commands/ScriptCommands.h"
#include "commands/EditCommands.h"
#include "commands/Exit.h"
#include "commands/ExtractPartsCommand.h"
#include "commands/FileMenuCommands.h"
#include "commands/FindClick.h"
#include "commands/HelpMenuCommands.h"
#include "commands/IndentMode.h"
#include "commands/InsertCommands.h"
#include "commands/LibraryCommands.h"
#include "commands/OpenCommand.h"
#include "commands/OpenDocs.h"
#include "commands/OptionsMenu.h"
#include "commands/PageToolCommands.h"
#include "commands/PhpAspTools.h"
#include "commands/PrintCommand.h"
#include "commands/SiteGenerators.h"
#include "commands/SiteCssCommands.h"
#include "commands/SiteReportCommands.h"
#include "commands/SpellCheck.h"
#include "commands/TableCsvCommands.h"
#include "commands/UpdateMenu.h"
#include "commands/StartUp.h"
#include "commands/TextInserts.h"
#include "commands/TextStyles.h"
#include "commands/TransferCommands.h"
#include "commands/TuneBookCommands.h"
#include "commands/ValidateCommands.h"
#include "commands/ValidateCurrentFile.h"
#include "commands/ViewCommands.h"
#include "edit/GoTo.h"
#include "edit/Markers.h"
#include "edit/NbspAndComments.h"
#include "edit/Sections.h"
#include "edit/SpecialChars.h"
#include "edit/TwoSpaces.h"
#include "music/AbcTools.h"
#include "music/ScoreCommands.h"
#include "music/SoundFiles.h"
#include "music/TransposeCommands.h"
#include "platform/Launcher.h"
#include "publish/ArchiveSettings.h"
#include "publish/BulkRun.h"
#include "publish/Connection.h"
#include "publish/Download.h"
#include "publish/ImageServerCopy.h"
#include "publish/LinkOnServer.h"
#include "publish/MailboxCheck.h"
#include "publish/QuickDelete.h"
#include "publish/ServerListing.h"
#include "publish/ServerWindow.h"
#include "publish/SiteDetails.h"
#include "publish/SiteDetailsDialog.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/FileAssociations.h"
#include "shell/FileSets.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyException.h"
#include "shell/RtfView.h"
#include "shell/Settings.h"
#include "validate/HtmlPageSteps.h"
#include "validate/SiteCss.h"

namespace quorrel {

// Each lambda passes its arguments through unchanged and returns the callee's result where the
// hook has one, so callers of a hook see exactly what the named function gives.
void InstallHooks() {
  LoadServerDetailsHook.Set([](const std::string& path) { return LoadServerDetails(path); });
  // Checking the server copy always goes on to show the comparison, so callers of this hook get
  // both steps, in this order.
  CheckServerCopyHook.Set([] {
    CheckServerCopy();
    ShowServerComparison();
  });
  ServerComparisonHook.Set([] { ServerComparisonOfTab(); });
  // The path is handed on unchanged; this hook returns nothing, unlike the download and selector
  // hooks around it.
  ImageServerCopyHook.Set([](const std::string& path) { CompareImageWithServer(path); });
  CheckSelectorListHook.Set([](const std::string& sheets) { return CheckSelectorList(sheets); });
  LinkDownloadHook.Set([](const std::string& path) { return DownloadFile(path); });
  // The name as found on disk comes first and the name as written second, the order CheckNameCase
  // takes them in.
  NameCaseHook.Set([](const std::string& onDisk, const std::string& written) {
    return CheckNameCase(onDisk, written);
  });
  // levels is passed straight through to the comparison of a link with its server copy.
  LinkOnServerHook.Set(
      [](const std::string& path, int levels) { return CompareLinkWithServer(path, levels); });
  ActivateHook.Set([] { MyActivate(); });
  // Two validation hooks: one for the validate commands by sender, one for the document now open,
  // each keeping the sender text it is given.
  ValidateHook.Set([](const std::string& sender) { ValidateClick(sender); });
  ValidateDocumentHook.Set([](const std::string& sender) { ValidateCurrentFile(sender); });
  OpenBySenderHook.Set([](const std::string& sender) { OpenClick(sender); });
  OpenThisHook.Set([](const std::string& path) { OpenThis(path); });
  OpenTextHook.Set([](const std::string& text) { OpenText(text); });
  // Leaving a document: the next server page finds its site's dialect again, and
  // indent mode ends with the document it worked on.
  DocumentLeftHook.Set([] {
    HtmlDialect = ' ';
    EndIndentMode();
  });
  RecentMenuHook.Set([] { FillRecentMenu(); });
  SaveMarkersHook.Set([] { SaveMarkers(); });
  ClearMarkerPositionsHook.Set([] { ClearMarkerPositions(); });
  // Returns the answer of MarkersBelongTo for the path, so the caller can decide whether the
  // stored markers apply.
  MarkersBelongToHook.Set([](const std::string& path) { return MarkersBelongTo(path); });
  LoadMarkersHook.Set([](const std::string& path) { LoadMarkers(path); });
  ExitHook.Set([](const std::string& sender) { ExitClick(sender); });
  SpecialClickHook.Set([](bool findField) { SpecialClick(findField); });
  // The desktop's opener runs on after the command: when it cannot hand the
  // document or address over, the user learns it from a message, not from nothing.
  SetShellOpenFailed(
      [](const std::string& program, const std::string& target, const std::string& detail) {
        // An empty detail ends the message with a full stop; otherwise a colon and a carriage
        // return put the detail on a line of its own, e.g. program P with target a.txt and detail
        // D shows "P could not open a.txt:" followed by D.
        RunGuarded([&] {
          ShowMsg(program + " could not open " + target + (detail.empty() ? "." : ":\r" + detail));
        });
      });
}

// Hooks go in first, then InstallMyException, then each module's installer; the items bound inline
// here have commands that are single calls with no installer of their own.
void InstallHandlers() {
  InstallHooks();
  InstallMyException();
  InstallExitCommands();
  InstallSettingsCommands();
  InstallFileSetCommands();
  InstallConnectionCommands();
  InstallServerDetailsCommand();
  InstallServerWindowCommand();
  InstallBulkRunCommands();
  InstallArchiveCommand();
  InstallTelNetCommand();
  InstallQuickDeleteCommands();
  // The two control panel items share one function; the flag is true for "ControlPanel" and false
  // for "ControlPanelBrowser".
  MainMenu().SetHandler("ControlPanel", [](const TMenuItem&) { OpenControlPanel(true); });
  MainMenu().SetHandler("ControlPanelBrowser", [](const TMenuItem&) { OpenControlPanel(false); });
  InstallRtfViewCommands();
  InstallAbcToolCommands();
  InstallAbcEditCommands();
  InstallScoreCommands();
  InstallSoundFileCommands();
  InstallTransposeCommands();
  InstallTuneBookCommands();
  InstallExtractPartsCommand();
  InstallAddPartCommands();
  // The ABC menu finds the music programs as it opens.
  MainMenu().SetHandler("ABCMenu", [](const TMenuItem&) { ABCClick(); });
  InstallOpenCommands();
  InstallSaveCommands();
  InstallValidationCommands();
  InstallBuildCommands();
  InstallLibraryCommands();
  InstallSiteCssCommands();
  InstallSiteReportCommands();
  InstallUpdateMenuCommand();
  InstallTableFromCsvCommand();
  InstallContentCommands();
  InstallMarkerCommands();
  InstallGotoCommands();
  InstallSectionCommands();
  InstallTransferCommands();
  InstallFindCommands();
  InstallSpellCheckCommand();
  InstallTextStyleCommands();
  InstallTextInsertCommands();
  InstallClipboardCommands();
  InstallTwoSpacesCommand();
  InstallEditCommands();
  InstallCountCommands();
  InstallScriptCommands();
  InstallHelpMenuCommands();
  // These two edit items call their commands directly rather than through an installer in their
  // module.
  MainMenu().SetHandler("AddNbsp", [](const TMenuItem&) { AddNbspClick(); });
  MainMenu().SetHandler("ConvCom", [](const TMenuItem&) { ConvComClick(); });
  InstallSpecialCommand();
  InstallFileAssCommand();
  InstallInsertCommands();
  InstallOptionsCommands();
  InstallColourCommands();
  InstallPrintCommand();
  InstallCompareCommands();
  InstallRunCommands();
  InstallViewCommands();
  InstallSiteGeneratorCommands();
  InstallPageToolCommands();
  InstallPhpAspCommands();
}

}  // namespace quorrel
