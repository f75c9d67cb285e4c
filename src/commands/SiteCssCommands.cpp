#include "commands/SiteCssCommands.h"

#include "commands/ReportTab.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/BusyScope.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "sitebuild/CssReport.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

// The run counts as a folder run from its first question to its end, however it
// ends: a batch left marked would make the program refuse to close.
class TCssBatch {
 public:
  TCssBatch() { BatchState = BatchRunning; }
  ~TCssBatch() { BatchState = BatchIdle; }
  TCssBatch(const TCssBatch&) = delete;
  TCssBatch& operator=(const TCssBatch&) = delete;
};

}  // namespace

void ValCSSClick(const std::string& sender) {
  TCssBatch batch;
  std::string folder;
  if (!UserDialogs().SelectFolder("Validate files in and below...", SiteRootFolder(), folder)) {
    return;
  }
  folder = AddBackslash(folder);
  if (!DirectoryExists(folder)) ShowErrorAndAbort(folder + "\rFolder does not exist.");
  if (!MainMenu().Checked(SensibleCssOption) &&
      AskYesNoHelp("Switch \"Sensible CSS\" on?", SensibleCssHelp)) {
    MainMenu().SetChecked(SensibleCssOption, true);
  }

  TCssReport report;
  {
    // The report's tab comes after the busy state ends, on the editor it ends on.
    TBusyScope busy;
    GetAllCSS(true, folder);
    CheckSelectorList("All");
    report = ValidateCssAgainstHtml(folder);
  }
  if (sender == CssUsedCommand) {
    const std::string path = TempFolder() + CssUsedFileName;
    WriteTextFile(path, CssUsedPage(report));
    ShellOpen(path);
    return;
  }
  ShowReport(report.text + "\r\n\r\nEnd of validation.\r\n");
  ShowStatus("Validated");
}

void InstallSiteCssCommands() {
  MainMenu().SetHandler(ValidateCssCommand,
                        [](const TMenuItem&) { ValCSSClick(ValidateCssCommand); });
  MainMenu().SetHandler(CssUsedCommand, [](const TMenuItem&) { ValCSSClick(CssUsedCommand); });
}

}  // namespace quorrel
