/*
 * Implements the Web menu's generators. GenSiteMapClick writes sitemap.xml into the current page's
 * folder, built either from the server's own site map or from the current page. It then shows and
 * validates the file and offers to upload it and to open the search engine's sitemap tools. The
 * help commands regenerate and compile the help project for the current file, or insert index
 * entries at the editor position that PlanIndexEntries chooses. Every step works through the
 * current editor and its text, so the order of OpenThis and GetEditorText matters.
 */
#include "commands/SiteGenerators.h"

#include "commands/OpenDocs.h"
#include "commands/ValidateCurrentFile.h"
#include "platform/Abort.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "publish/ServerPaths.h"
#include "publish/SiteOnServer.h"
#include "publish/Transfers.h"
#include "publish/ValidationReplies.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "sitebuild/HelpProject.h"
#include "sitebuild/SiteMapXml.h"

namespace quorrel {

namespace {

constexpr char kSitemapName[] = "sitemap.xml";

size_t LineCount(const std::string& text) {
  if (text.empty()) return 0;
  size_t lines = 1;
  // A newline at the very end does not start another line. Both "a\nb\n" and "a\nb" count 2, and
  // "\n" counts 1.
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) {
    if (at + 1 < text.size()) ++lines;
  }
  return lines;
}

// The text of the site map the server makes, fetched into a tab of its own and
// validated there.
std::string ServerSiteMap(const std::string& twin) {
  std::string address = WebAddressOf(twin);
  // The suggested address is the web address of the local twin. Cancelling or clearing it stops
  // the command.
  if (!UserDialogs().InputQuery("Quorrel", "Enter site map URL", address, false) ||
      address.empty()) {
    Abort();
  }
  // The fetched map opens as the current document, so GetEditorText reads the download rather than
  // the page.
  OpenThis(address);
  GetEditorText();
  // A map cut short is reported as such before the validator finds fault with it.
  const size_t lines = LineCount(CurrentText);
  if (lines < SiteMapMinimumLines) {
    ShowErrorAndAbort("Downloaded sitemap has only " + std::to_string(lines) + " Lines!");
  }
  ValidateCurrentFile(SiteMapXmlCommand);
  // The text is read again after validation, so any change the validator made goes into
  // sitemap.xml.
  GetEditorText();
  return CurrentText;
}

}  // namespace

std::string SitemapToolsAddress(const std::string& siteAddress, const std::string& sitemapAddress) {
  // Both addresses are encoded as URL parameters, so "&" or "?" in them cannot split the query.
  return "https://search.google.com/search-console/sitemaps?resource_id=" +
         EncodeUrlParameter(siteAddress) + "&sitemap=" + EncodeUrlParameter(sitemapAddress);
}

void GenSiteMapClick() {
  if (!CurrentEditor || CurrentFileName.empty()) return;
  GetSite(false);
  const std::string siteAddress = AddSlash(SiteWebAddress);
  // The page name and folder are captured before OpenThis makes another document current.
  const std::string page = CurrentFileName;
  const std::string folder = CurrentFolder;
  std::string source;
  // The twin is found by name regardless of case; "" means the folder has none.
  if (const std::string twin = ResolveNoCase(folder + "sitemap.asp"); !twin.empty()) {
    source = ServerSiteMap(twin);
  } else {
    if (!AskYesNoHelp("Generate sitemap.xml from\r" + page + "?", SiteMapXmlHelp)) Abort();
    GetEditorText();
    source = CurrentText;
  }
  const std::string path = folder + kSitemapName;
  ReplaceFileOrAbort(path, SiteMapXml(source, siteAddress), true);
  OpenThis(path);
  ValidateCurrentFile(SiteMapXmlCommand);
  ShowStatus("Now upload this to the server");
  // With no site address, the upload and the search-engine check are not offered.
  if (siteAddress.empty()) return;
  if (AskYesNo("Upload this to the server?")) {
    if (!CheckConnection(true)) ShowErrorAndAbort("Cannot connect to server.");
    UploadFile(path, ServerPathOf(path));
    ShowStatus(std::string(kSitemapName) + "  uploaded");
  }
  if (AskYesNo("Validate sitemap with Google tools?")) {
    ShellOpen(SitemapToolsAddress(siteAddress, WebAddressOf(path)));
  }
}

void RegenHelpClick() {
  if (!CurrentEditor || CurrentFileName.empty()) return;
  BeginBusy();
  const std::string project = RegenerateHelpProject(CurrentFileName);
  ShowStatus(ExtractFileName(project) + " regenerated");
  CompileHelpProject(project);
}

void HelpIndexClick() {
  if (!CurrentEditor) return;
  std::string entries;
  if (!UserDialogs().InputQuery("Quorrel", "Index entries separated by commas", entries, false) ||
      entries.empty()) {
    Abort();
  }
  // The editor reads out with CR LF; its positions count one per line end.
  const TIndexInsertion plan = PlanIndexEntries(CurrentEditor->GetText(), entries);
  // A zero-length selection places the caret, so SetSelText inserts the entries without replacing
  // any text.
  CurrentEditor->Select(CurrentEditor->OffsetToPos(plan.offset), 0);
  CurrentEditor->SetSelText(plan.text);
}

void InstallSiteGeneratorCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler(SiteMapXmlCommand, [](const TMenuItem&) { GenSiteMapClick(); });
  menu.SetHandler("HelpRegen", [](const TMenuItem&) { RegenHelpClick(); });
  menu.SetHandler("HelpIndex", [](const TMenuItem&) { HelpIndexClick(); });
}

}  // namespace quorrel
