/*
 * Moves a page's content between its HTML file and an RTF "Content" tab. UpContentClick finds the
 * content element in the current page, converts it to RTF and shows it in the tab, remembering the
 * page's path in contentPage. ContentToHtml converts the tab back, splices it into the page on
 * disk, validates the whole page in a hidden editor and writes it only when it changed. The tool
 * bar's buttons edit the tab by inserting RTF code at the caret through InsertRtfCode. contentPage
 * is the only state the two directions share, and the reset entry at the end clears it.
 */
#include "commands/ContentCommands.h"

#include "commands/RunPages.h"
#include <algorithm>
#include <memory>

#include "commands/HiddenValidation.h"
#include "commands/OptionsMenu.h"
#include "commands/RunPages.h"
#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/ClassifyDocument.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RtfView.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"
#include "sitebuild/ContentDocument.h"
#include "sitebuild/SlideNotes.h"

namespace quorrel {

namespace {

// Full path of the page the Content tab was last filled from; ContentToHtml writes its result back
// into this file.
std::string contentPage;

// A placeholder typed at the caret so the caret's place can be found in the RTF source, where it
// is then replaced by the code.
constexpr char kMarker[] = "##CAH##";
constexpr int kMostListItems = 999;

// Without a settings file the default id is used.
std::string ContentIdSetting() {
  return SettingsIni ? SettingsIni->ReadString("System", "ContentId", DefaultContentId)
                     : DefaultContentId;
}

// Text sizes are twice the editor's own font size.
int ContentHalfPoints() {
  // A font size of 9 gives 18 half-points; sizes outside 4..72 are clamped first, so 100 gives 144
  // and 2 gives 8.
  const int size = SettingsIni ? SettingsIni->ReadInteger("Text", "FontSize", 9) : 9;
  return 2 * std::clamp(size, 4, 72);
}

// The tab is found by its path, not its caption; -1 means no Content tab is open.
int ContentTab() {
  TMainWindow* w = MainWindow();
  if (!w) return -1;
  for (int i = 0; i < w->TabCount(); ++i) {
    if (TabPath(i) == ContentTabName) return i;
  }
  return -1;
}

// Nothing happens when the tab is already active, so PCChange runs only for a real switch.
void ActivateTabOf(int tab) {
  TMainWindow* w = MainWindow();
  if (w->ActiveTab() == tab) return;
  w->ActivateTab(tab);
  PCChange();
}

// The page as the HTML validator checks and lays it out for the content document;
// an error stops the command before the page is written.
std::string ValidatedContentPage(const std::string& path, const std::string& text) {
  // The validation callback below changes CurrentPageName; this guard's destructor puts the old
  // name back, also when the validator leaves by an exception.
  struct TRestore {
    std::string pageName = CurrentPageName;
    ~TRestore() { CurrentPageName = pageName; }
  } restore;
  // The validator reads the text handed over and only checks it; its messages name
  // the page.
  return ValidatedInHiddenEditor(path, text, [&path] {
    IsContentDoc = true;
    // The hidden document is named by the page's file name alone, e.g. C:\site\a.htm gives a.htm.
    CurrentPageName = ExtractFileName(path);
  });
}

// The Content tab's changes, when it has any, go into their page first, or are
// dropped, as the user says.
// Returns whether the page was written.
bool SettleModifiedContent(int tab) {
  TMyRich* editor = MainWindow()->TabEditor(tab);
  // An unmodified tab needs no question and counts as not written.
  if (!editor->Modified()) return false;
  const int answer = AskYesNoCancel("The Content tab holds changes not yet put into " +
                                    contentPage + ".\rPut them into that page first?");
  // Cancel ends the whole command; No goes on without writing, and the unsaved changes are
  // overwritten when the tab is refilled.
  if (answer == mrCancel) Abort();
  if (answer != mrYes) return false;
  // ContentToHtml works on the current editor, so the Content tab must be the active one first.
  ActivateTabOf(tab);
  ContentToHtml();
  return true;
}

}  // namespace

const std::string& ContentPagePath() {
  return contentPage;
}

void UpContentClick() {
  if (!CurrentEditor) return;
  TMainWindow* w = MainWindow();
  // Changes waiting in the Content tab go into their page first (or are dropped);
  // when that page is this one, its new text on disk is the one to open.
  const int tab = ContentTab();
  bool written = false;
  if (tab >= 0 && tab != w->ActiveTab()) {
    const int here = w->ActiveTab();
    written = SettleModifiedContent(tab);
    // Settling may switch tabs, so the page's tab is made active again before its text is read.
    ActivateTabOf(here);
  }
  GetEditorText();
  const std::string pagePath = CurrentFileName;
  const std::string page =
      written && pagePath == contentPage ? ReadTextFile(pagePath) : CurrentText;
  const std::string id = ContentIdSetting();
  const TContentRange range = FindContent(page, id);
  if (range.found == TContentRange::IdMissing) {
    // An mrNo answer opens the help topic; every answer then ends the command.
    if (AskOkHelpCancel(id + " not found in page.", ContentIdMissingHelp) == mrNo) {
      ShowHelpContext(ContentIdMissingHelp);
    }
    Abort();
  }
  if (range.found == TContentRange::EndMissing) ShowErrorAndAbort(kCorruptEnd);
  const int halfPoints = ContentHalfPoints();
  // Everything that can refuse the page does so before the tab changes.
  const std::string rtf =
      ContentDocumentOf(std::string_view(page).substr(range.start, range.end - range.start),
                        DeclaresUtf8(page), halfPoints);

  if (tab >= 0) {
    ActivateTabOf(tab);
  } else {
    // The new tab's editor is taken from the active tab and made the current document; CurrentText
    // starts empty for it.
    const int slot = NewDocumentTab(ContentTabName);
    CurrentEditor = w->TabEditor(w->ActiveTab());
    SetCurrentDocument(slot);
    CurrentText.clear();
  }
  TMyRich& editor = *CurrentEditor;
  // The tab shows formatted text, not the RTF codes.
  editor.SetPlainText(false);
  SetRtfSource(rtf, editor);
  editor.Select(0, 0);
  // Filling the tab is not an edit, so the tab and the document start unmodified; only later
  // changes mark them.
  editor.SetModified(false);
  CurrentFileName = ContentTabName;
  // contentPage keeps the full path for ContentToHtml, while the tab itself is named "Content".
  contentPage = pagePath;
  CurrentPageName = pagePath;
  SetTabCaption(ContentTabName);
  GetEditorText();
  ClassifyDocument();
  DocModified = false;
  // The tab is entered as any tab is: caption, menus, tool bar.
  PCChange();
  FocusEditor();
}

std::string ContentToHtml() {
  if (!CurrentEditor || !IsContentDoc) ShowErrorAndAbort("This is not a content document.");
  TMyRich& editor = *CurrentEditor;
  // Errors are reported over the formatted view, never the codes.
  if (editor.PlainText()) FlipRtfView(editor);
  const std::string path = contentPage;
  // The page must still exist: ContentToHtml only splices into a page and never creates one.
  if (path.empty() || !FileExists(path)) {
    ShowErrorAndAbort(PageNameMissing);
  }
  const std::string html = ContentRtfToHtml(GetRtfSource(editor));

  std::string old;
  if (!FileBytes(path, old)) ShowErrorAndAbort("Unable to read " + path);
  // The page is worked on with bare line feeds; the spliced page loses its carriage returns too.
  std::erase(old, '\r');
  const std::string id = ContentIdSetting();
  TContentRange range = FindContent(old, id);
  // A missing configured id is retried with the fallback id, but the error names the configured
  // one.
  if (range.found == TContentRange::IdMissing) range = FindContent(old, kFallbackContentId);
  if (range.found == TContentRange::IdMissing) ShowErrorAndAbort("\"" + id + "\" not found.");
  if (range.found == TContentRange::EndMissing) ShowErrorAndAbort(kCorruptEnd);

  // Validation runs on the spliced text before anything is written; an error there aborts and the
  // file stays as it was.
  std::string page = ValidatedContentPage(path, SpliceContent(old, range, html));
  std::erase(page, '\r');
  // The tab is marked saved even when the page is unchanged, since its content now matches the
  // page.
  editor.SetModified(false);
  DocModified = false;
  // Both texts are free of carriage returns, so a page differing only in line ends counts as
  // unchanged and is not rewritten.
  if (page == old) {
    ShowStatus(ExtractFileName(path) + " unchanged");
    return path;
  }
  ReplaceFileOrAbort(path, page, true);
  ShowStatus(ExtractFileName(path) + " updated");
  return path;
}

void InsertRtfCode(const std::string& code) {
  if (!CurrentEditor) return;
  TMyRich& editor = *CurrentEditor;
  // The caret's line is taken before the insert, because the source is replaced wholesale
  // afterwards.
  const size_t line = editor.LineFromChar(editor.SelStart());
  // The marker replaces any selection, so selected text is lost to the inserted code.
  editor.SetSelText(kMarker);
  std::string source = GetRtfSource(editor);
  const size_t at = source.find(kMarker);
  if (at == std::string::npos) {
    ShowMsg(NotFoundMessage(kMarker, source));
    return;
  }
  // sizeof counts the terminating zero, so sizeof kMarker - 1 is the marker's 7 characters.
  source.replace(at, sizeof kMarker - 1, code);
  SetRtfSource(source, editor);
  size_t marks = 0;
  // Each \par and \pard in the code counts as one line; e.g. a three-item list holds three "\par "
  // marks and puts the caret three lines below where it was.
  for (const char* mark : {"\\par ", "\\pard"}) {
    for (size_t p = code.find(mark); p != std::string::npos; p = code.find(mark, p + 1)) ++marks;
  }
  // Capped at the last line so code near the document's end cannot point past it.
  const size_t target = std::min(line + marks, editor.LineCount() - 1);
  editor.Select(editor.LineIndex(target), 0);
  editor.SetModified(true);
  DocModified = true;
  GetEditorText();
}

void HdrClick(int level) {
  if (!CurrentEditor) return;
  std::string text = CurrentEditor->SelText();
  if (text.empty()) ShowErrorAndAbort(HeaderHint);
  // A trailing line end is left out of the heading and the selection; the selection shrinks by one
  // where the text loses two, as the editor counts the pair as one character.
  if (text.ends_with("\r\n")) {
    CurrentEditor->Select(CurrentEditor->SelStart(), CurrentEditor->SelLength() - 1);
    text.resize(text.size() - 2);
  } else if (text.ends_with("\r") || text.ends_with("\n")) {
    CurrentEditor->Select(CurrentEditor->SelStart(), CurrentEditor->SelLength() - 1);
    text.pop_back();
  }
  // A selection holding only a line end is refused after trimming.
  if (text.empty()) ShowErrorAndAbort(HeaderHint);
  InsertRtfCode(ContentHeading(level, RtfEscaped(text), ContentHalfPoints()));
}

void ListBtnClick() {
  // 3 is the count offered; cancelling or a count below 1 does nothing.
  int items = 3;
  if (!AskNumber("How many list items?", items) || items < 1) return;
  if (items > kMostListItems) {
    ShowErrorAndAbort("A list of at most " + std::to_string(kMostListItems) + " items, please.");
  }
  std::string code;
  // Each item is one bullet line closed by its own \par, so n items move the caret n lines down.
  for (int i = 0; i < items; ++i) code += "\\'b0 \r\n\\par \r\n";
  InsertRtfCode(code);
}

void TableBtnClick() {
  std::string tableClass;
  if (!UserDialogs().InputQuery("Quorrel", "CSS Class (or leave blank)", tableClass, false)) {
    return;
  }
  // Quotes around the class are removed and the rest escaped for RTF; a blank entry gives a plain
  // [Table] line.
  tableClass = TrimQuotes(tableClass);
  InsertRtfCode("\\par [Table" + (tableClass.empty() ? "" : " Class=" + RtfEscaped(tableClass)) +
                "]      Insert rows below here, replacing the blank line.  "
                "Use a vertical bar | to separate the items in a row\r\n"
                "\\par \r\n\\par [/Table]\r\n\\par \r\n");
}

void ManyClick() {
  ShowMsg("Not currently implemented.\rPlease contact Varek Dask if you want this facility.");
}

void EmailBtnClick() {
  ShowMsg("Email address not yet implemented.\rLet me know if you want it.");
}

void HelpBtnClick() {
  ShowHelpContext(ContentHelp);
}

const std::vector<TContentButton>& ContentBarButtons() {
  // Built once on first call. A button with a null command and a menu item runs that item; BoxBtn
  // has neither.
  static const std::vector<TContentButton> buttons = {
      {"Hdr1Btn", "H1", "Header 1", [] { HdrClick(1); }},
      {"Hdr2Btn", "H2", "Header 2", [] { HdrClick(2); }},
      {"Hdr3Btn", "H3", "Header 3", [] { HdrClick(3); }},
      {"ListBtn", "List", "Bulleted list", ListBtnClick},
      {"TableBtn", "Table", "Table", TableBtnClick},
      {"ImageBtn", "Image", "Image", ManyClick},
      {"LinkBtn", "Link", "Web link", ManyClick},
      {"EmailBtn", "E-mail", "E-mail address", EmailBtnClick},
      {"PrevNextBtn", "Prev/Next", "Previous and Next buttons", ManyClick},
      {"BoxBtn", "Box", "Text box", nullptr},
      {"ManyBtn", "New page", "Generate Content for new page", ManyClick},
      {"GenerateBtn", "Generate", "Generate web page from content", nullptr, RunCommandName},
      {"HelpBtn", "Help", "Help", HelpBtnClick},
  };
  return buttons;
}

void InstallContentCommands() {
  MainMenu().SetHandler(UpContentCommand, [](const TMenuItem&) { UpContentClick(); });
}

void ResetContentCommands() {
  contentPage.clear();
}

namespace {
// Constructed when the program loads, with ResetContentCommands as its function.
const TResetEntry resetContent(ResetContentCommands);
}  // namespace

}  // namespace quorrel
