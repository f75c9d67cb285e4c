/*
 * Binds the Web menu's page-tool items to handlers and carries out each one: encoding the editor's
 * selection for HTML or RTF, turning text into ASP or C# strings, inserting a base tag,
 * renumbering image files, opening page-checking services, comparing a page with the server, and
 * setting the local scripts folder. The handlers read shared editor state such as CurrentEditor,
 * CurrentFileName, IsDotPage and IsHtml, and most return quietly when no editor is open. Each
 * check of the user's input is followed by Abort or ShowErrorAndAbort, and the code after it
 * assumes the check passed. InstallPageToolCommands attaches the handlers by item name. The names
 * in kServiceItems are both menu item names and the senders that PageServiceClick matches.
 */
#include "commands/PageToolCommands.h"

#include "commands/TextStyles.h"
#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RtfModel.h"
#include "platform/UserDialogs.h"
#include "publish/ServerWindow.h"
#include "publish/SiteOnServer.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FileRoutines.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "sitebuild/PageTools.h"
#include "sitebuild/RenameImages.h"

namespace quorrel {

namespace {

// The items of the page-checking services and the service each asks.
struct TServiceItem {
  const char* name;
  TPageService service;
};
// Each name here gets a handler in InstallPageToolCommands and is also matched by
// PageServiceClick, so adding an entry wires both the menu item and its service. The three names
// are distinct, so a sender picks at most one service.
constexpr TServiceItem kServiceItems[] = {
    {"MobileCheck", TPageService::MobileFriendly},
    {"PageSpeed", TPageService::PageSpeed},
    {"MobiReady", TPageService::MobiReady},
};

// Callers preset value as the suggested text and read it afterwards as the answer. The result is
// false when the dialog is not confirmed.
bool AskText(const std::string& prompt, std::string& value) {
  return UserDialogs().InputQuery("Quorrel", prompt, value, false);
}

}  // namespace

void EncodeHtmlClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  // Dot-command pages take the HTML font command instead of being encoded.
  if (IsDotPage) {
    HtmlFontClick();
    return;
  }
  // start is read before the replacement. SelStart afterwards minus start gives the inserted
  // text's length in editor positions, which is not text.size() once the text holds line ends.
  const size_t start = editor->SelStart();
  const std::string selected = editor->SelText();
  // An empty selection falls through to the "does not apply" message, even in a web page.
  if ((IsHtml || IsCSharp) && !selected.empty()) {
    editor->SetSelText(EncodeHtmlText(selected));
  } else if (FormattedRtf(*editor) && !selected.empty()) {
    const std::string text = EncodeRtfText(selected);
    editor->SetSelText(text);
    TRtfFormatChange background;
    background.highlight = EncodedRtfBackground;
    // The editor counts one position per line end.
    const size_t length = editor->SelStart() - start;
    editor->ChangeCharFormat(start, length, background);
  } else {
    ShowMsg("Encode HTML does not apply.");
  }
}

void HtmlToAspClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  std::string text = editor->SelText();
  // With nothing selected, SetSelText inserts the clipboard's converted text at the caret.
  if (text.empty()) {
    text = Desktop().ClipboardText();
    if (text.empty()) ShowErrorAndAbort("No highlighted text, and nothing to paste.");
  }
  editor->SetSelText(HtmlToAspText(text));
}

void HtmlToCsClick() {
  if (!CurrentEditor) return;
  // Takes the whole document, not the selection.
  Desktop().SetClipboardText(HtmlToCsLiteral(CurrentEditor->GetText()));
  ShowStatus("Copied to clipboard");
}

void AddBaseClick() {
  if (!CurrentEditor) return;
  std::string base = Desktop().ClipboardText();
  // The clipboard is used as the base only when it starts with "http" in any case. Otherwise the
  // user is asked, starting from an empty box, and an answer that BaseAddress reduces to "" stops
  // the command.
  if (!StartsWithNoCase(base, "http")) {
    base.clear();
    if (!AskText("Enter Base URL", base)) Abort();
    base = BaseAddress(base);
    if (base.empty()) Abort();
  }
  InsertBaseTag(base);
}

void RenameImagesClick() {
  std::string folder;
  if (!UserDialogs().SelectFolder("Select folder containing images", SiteRootFolder(), folder) ||
      folder.empty()) {
    Abort();
  }
  folder = AddBackslash(folder);
  std::string prefix = "Img";
  if (!AskText("Enter prefix for file names", prefix) || prefix.empty()) Abort();
  // A "/" would turn the new file names into paths.
  if (prefix.find('/') != std::string::npos) ShowErrorAndAbort("A prefix cannot hold \"/\".");
  int increment = 10;
  if (!AskNumber("What increment between numbers in file names?", increment)) Abort();
  if (increment < 1) ShowErrorAndAbort("The increment must be at least 1.");
  const TPhotoRenames renames = RenamePhotos(PhotosBelow(folder), prefix, increment);
  // On failure the report lists the failure, then every rename already done as "from -> to", one
  // per "\r"-separated line, so the user can see which files already changed.
  if (!renames.failure.empty()) {
    std::string report = renames.failure;
    if (!renames.renamed.empty()) {
      report += "\r\rRenamed before that:";
      for (const auto& [from, to] : renames.renamed) report += "\r" + from + " -> " + to;
    }
    ShowErrorAndAbort(report);
  }
  ShowStatus(std::to_string(renames.renamed.size()) + " images renamed");
  // Hands over to the server command with this item's name as sender.
  ServerMClick("RenameImages");
}

void PageServiceClick(const std::string& sender) {
  // A file name is needed because the page's web address is derived from it.
  if (!CurrentEditor || CurrentFileName.empty()) return;
  // The site is fetched before WebAddressOf maps the file into it.
  GetSite(true);
  const std::string page = WebAddressOf(CurrentFileName);
  if (page.empty()) ShowErrorAndAbort(CurrentFileName + "\ris not within site");
  for (const TServiceItem& item : kServiceItems) {
    if (sender == item.name) ShellOpen(PageServiceAddress(item.service, page, WebParm));
  }
}

void CompareServerClick() {
  if (!CurrentEditor || CurrentFileName.empty()) return;
  // Saves first so that the comparison sees the edits on disk.
  if (CurrentEditor->Modified()) SaveClick("CompareServer");
  CompareWithServer(CurrentFileName);
}

void IisRootClick() {
  // Without MainIni, the current LocalServerRoot is the suggestion, and the answer is kept only in
  // that global.
  std::string folder =
      MainIni ? MainIni->ReadString("System", "Scripts", LocalServerRoot) : LocalServerRoot;
  if (!AskText("Enter IIS scripts folder", folder) || folder.empty()) Abort();
  // Existence is checked before the separator is added, and the folder is stored with it.
  if (!DirectoryExists(folder)) ShowErrorAndAbort(folder + "\rdoes not exist.");
  folder = AddBackslash(folder);
  if (MainIni) MainIni->WriteString("System", "Scripts", folder);
  LocalServerRoot = folder;
}

void InstallPageToolCommands() {
  TMenuModel& menu = MainMenu();
  // Text > Teletype is the same command; F2 reaches it outside RTF documents.
  for (const char* name : {"EncodeHtml", "Teletype"}) {
    menu.SetHandler(name, [](const TMenuItem&) { EncodeHtmlClick(); });
  }
  menu.SetHandler("HtmlToAsp", [](const TMenuItem&) { HtmlToAspClick(); });
  menu.SetHandler("HtmlToCs", [](const TMenuItem&) { HtmlToCsClick(); });
  menu.SetHandler("AddBase", [](const TMenuItem&) { AddBaseClick(); });
  menu.SetHandler("RenameImages", [](const TMenuItem&) { RenameImagesClick(); });
  for (const TServiceItem& item : kServiceItems) {
    // One capture-free lambda serves all three items, because the chosen item's name selects the
    // service.
    menu.SetHandler(item.name, [](const TMenuItem& chosen) { PageServiceClick(chosen.name); });
  }
  menu.SetHandler("CompareServer", [](const TMenuItem&) { CompareServerClick(); });
  menu.SetHandler("IisRoot", [](const TMenuItem&) { IisRootClick(); });
}

}  // namespace quorrel
