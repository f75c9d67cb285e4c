/*
 * Switches daily auto-archiving on and off, and runs the archive. AutoClick keeps three records in
 * step: an auto-start desktop entry, a Run value under the machine's registry key, and [System]
 * ArchFN and ArchDate in the settings. At a start with "/A", ArchiveDue compares ArchDate with
 * today. ArchiveAtStart then loads the named file's server details and runs the archive through
 * DoArchiveClick. The menu command runs the archive only when the dialog set by SetArchForm
 * answers true.
 */
#include "publish/ArchiveSettings.h"

#include <filesystem>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "publish/BulkRun.h"
#include "publish/ServerDates.h"
#include "publish/SiteDetails.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/FileAssociations.h"
#include "shell/MenuModel.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"

namespace quorrel {

namespace {

const char kSystem[] = "System";
const char kArchDate[] = "ArchDate";
const char kArchFile[] = "ArchFN";

// Stays empty until SetArchForm is called, and until then the Archive command does nothing.
std::function<bool()> archForm;

// The Run value as the registry keeps it: the program and its switch.
std::string RunCommand() {
  return RunningProgram() + " /A";
}

std::string AutostartText() {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quorrel archive\n"
         "Comment=Archives the website on its server once a day\n"
         "Exec=" +
         ExecArgument(RunningProgram()) +
         " /A\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

[[noreturn]] void CannotUpdate() {
  // Declared never to return, so callers need no return after a failed step.
  ShowErrorAndAbort("Cannot update registry key\r" + ArchiveAutostartPath());
}

}  // namespace

std::string ArchiveDateToday() {
  // ArchiveDue compares these characters as text, so any difference in them counts as another day.
  return FormatLongDate(NowDateTime()).substr(0, 11);
}

bool AutoArchiveOn() {
  return SettingsIni && !SettingsIni->ReadString(kSystem, kArchDate, "").empty();
}

std::string ArchiveAutostartPath() {
  return PathFromNative(UserAutostartFolder()) + ArchiveDesktopFile;
}

void DoArchiveClick() {
  if (WebRootPath.empty()) {
    ShowErrorAndAbort("No wwwroot, httpdocs, public_html or html - please contact Varek Dask.");
  }
  CurrentFolder = SiteFolder + ToLocalPath(WebRootPath);
  BulkServerRun(ArchiveCommand);
}

void AutoClick(bool ticked) {
  TRegistry registry(TRootKey::LocalMachine);
  if (!registry.OpenKey(ArchiveRunKey, true)) CannotUpdate();
  // Read first, so that ticking writes the Run value only when it differs from RunCommand.
  const std::string current = registry.ReadString(ArchiveRunValue);
  if (ServerName.empty() || ServerName == "None") {
    ShowErrorAndAbort("No server specified for\r" + CurrentFileName);
  }
  const std::string autostart = NativePath(ArchiveAutostartPath());
  if (ticked) {
    // What can fail goes first, so that a refusal leaves the settings as they were.
    if (!ReplaceFileText(autostart, AutostartText())) CannotUpdate();
    try {
      if (current != RunCommand()) registry.WriteString(ArchiveRunValue, RunCommand());
    } catch (const ERegistryError&) {
      CannotUpdate();
    }
    SettingsIni->WriteString(kSystem, kArchFile, CurrentFileName);
    SettingsIni->WriteString(kSystem, kArchDate, ArchiveDateToday());
    return;
  }
  // Unticking clears the settings first, so auto-archive reads as off even if a later step fails.
  SettingsIni->DeleteKey(kSystem, kArchDate);
  SettingsIni->DeleteKey(kSystem, kArchFile);
  try {
    registry.DeleteValue(ArchiveRunValue);
  } catch (const ERegistryError&) {
    CannotUpdate();
  }
  std::error_code error;
  // This error_code form of remove treats an entry that is already gone as no error.
  std::filesystem::remove(autostart, error);
  if (error) CannotUpdate();
}

bool ArchiveDue() {
  // With no ArchDate, the default "0" never matches today, so a run is due.
  return SettingsIni && SettingsIni->ReadString(kSystem, kArchDate, "0") != ArchiveDateToday();
}

void ArchiveAtStart() {
  const std::string file = SettingsIni->ReadString(kSystem, kArchFile, "");
  if (file.empty()) ShowErrorAndAbort("Auto-archive names no file ([System] ArchFN).");
  CurrentFolder = ExtractFilePath(file);
  LoadServerDetails(file);
  // DoArchiveClick replaces the folder set above with the site's web root.
  DoArchiveClick();
}

void SetArchForm(std::function<bool()> show) {
  archForm = std::move(show);
}

void InstallArchiveCommand() {
  MainMenu().SetHandler(ArchiveCommand, [](const TMenuItem&) {
    if (archForm && archForm()) DoArchiveClick();
  });
}

}  // namespace quorrel
