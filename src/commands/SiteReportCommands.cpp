/*
 * Implements the site report commands. Each command checks its folder with FolderOrAbort, builds
 * the report under a busy scope and shows it once the busy state has ended. Fragments walks the
 * site root, and Meta and CountW walk the current page's folder. Unused images writes a browser
 * page instead of a report tab, and only when something was found.
 */
#include "commands/SiteReportCommands.h"

#include <string>

#include "commands/ReportTab.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/BusyScope.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "sitebuild/SiteReports.h"

namespace quorrel {

namespace {

// The folder a report walks; a report with none to walk says so.
std::string FolderOrAbort(const std::string& folder) {
  // A report on an empty folder name would walk nothing, so the user is asked to open a page
  // first.
  if (folder.empty()) ShowErrorAndAbort("Open a page of the site first.");
  const std::string withSlash = AddBackslash(folder);
  if (!DirectoryExists(withSlash)) ShowErrorAndAbort(withSlash + "\rFolder does not exist.");
  return withSlash;
}

// A report is built with the busy cursor and shown after it, on the editor it ends on.
template <class Build>
void ShowBuiltReport(Build build) {
  std::string report;
  {
    TBusyScope busy;
    // The lambda runs inside the busy scope; ShowReport runs after the scope ends.
    report = build();
  }
  ShowReport(report);
}

}  // namespace

void FragmentsClick() {
  const std::string root = FolderOrAbort(SiteRootFolder());
  ShowBuiltReport([&] { return FragmentsReport(root); });
}

void ImagesClick() {
  std::string images;
  if (!UserDialogs().SelectFolder("Select folder containing images", SiteRootFolder(), images)) {
    // Cancelling the folder dialog ends the command quietly.
    return;
  }
  images = FolderOrAbort(images);
  const std::string site = SiteRootFolder();
  // References are searched from the site root when one is known, otherwise from the images folder
  // itself.
  const std::string root = site.empty() ? images : AddBackslash(site);
  TUnusedImages found;
  {
    TBusyScope busy;
    found = FindUnusedImages(images, root);
  }
  // When every image is referenced, only the status bar says so; no page is written.
  if (found.images.empty()) {
    ShowStatus("All images are referenced");
    return;
  }
  const std::string path = TempFolder() + UnusedImagesFileName;
  WriteTextFile(path, UnusedImagesPage(images, found));
  ShellOpen(path);
  ShowStatus("Validated");
}

void MetaClick() {
  const std::string folder = FolderOrAbort(CurrentFolder);
  ShowBuiltReport([&] { return MetaReport(folder); });
}

void CountWClick() {
  const std::string folder = FolderOrAbort(CurrentFolder);
  ShowBuiltReport([&] { return LineCountReport(folder); });
}

void InstallSiteReportCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler("Fragments", [](const TMenuItem&) { FragmentsClick(); });
  menu.SetHandler("UnusedImages", [](const TMenuItem&) { ImagesClick(); });
  menu.SetHandler("MetaM", [](const TMenuItem&) { MetaClick(); });
  menu.SetHandler("CountW", [](const TMenuItem&) { CountWClick(); });
}

}  // namespace quorrel
