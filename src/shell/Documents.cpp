/*
 * Keeps the current document's working copy, CurrentText, in step with its editor, and manages the
 * tabs around it. The editor's change callback, ThisChange, sets DocModified, and GetEditorText
 * copies the editor's text only while that flag is set, fitting the line ends as it goes: HTML
 * copies use a bare LF as the editor does, other texts use CR LF. Offsets convert between the two
 * forms through the editor whenever the copy holds a CR. One caret save is held across a command
 * until it is restored or released, and a program reset clears it.
 */
#include "shell/Documents.h"

#include <algorithm>
#include <cstring>

#include "platform/IniFile.h"
#include "platform/Instances.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "shell/ClassifyDocument.h"
#include "shell/DBoxUnit.h"
#include "shell/DocumentsPending.h"
#include "shell/FastStrings.h"
#include "shell/HeldText.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

// One saved caret and view. While saved is set, a second SaveCaretPos leaves the first save alone
// until RestoreCaretPos or ReleaseCaretPos clears it.
struct TCaretSave {
  bool saved = false;
  size_t line = 1;  // 1-based
  size_t column = 0;
  size_t firstVisible = 0;
} caretSave;

// The text between line ends goes over a stretch at a time: a page is megabytes.
std::string WithoutCr(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;
  // Only a CR followed by LF is dropped, because the next stretch starts at the LF: "a\r\nb\rc"
  // becomes "a\nb\rc".
  for (const char* cr = from; (cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr)));) {
    if (cr + 1 < end && cr[1] == '\n') {
      out.append(from, cr);
      from = cr + 1;
    }
    ++cr;
  }
  out.append(from, end);
  return out;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;
  // A CR goes before each LF that lacks one, and an existing CR LF is left as it is: "a\nb\r\n"
  // becomes "a\r\nb\r\n". from stays on the LF, so the LF is copied with the next stretch; lf ==
  // begin keeps lf[-1] inside the text.
  for (const char* lf = from; (lf = static_cast<const char*>(std::memchr(lf, '\n', end - lf)));) {
    if (lf == begin || lf[-1] != '\r') {
      out.append(from, lf);
      out += '\r';
      from = lf;
    }
    ++lf;
  }
  out.append(from, end);
  return out;
}

}  // namespace

// Each tab's editor calls this on a change, which tells GetEditorText that the working copy is
// stale.
void ThisChange() {
  DocModified = true;
}

// The HTML working copy has one character per line end, as the editor has; other
// texts have two.
size_t TextOffsetOf(size_t pos) {
  if (!CurrentEditor) return pos;
  // A copy with no CR is in the one-character form, so positions and offsets are equal; otherwise
  // the editor converts between them.
  return CurrentText.find('\r') == std::string::npos ? pos : CurrentEditor->PosToOffset(pos);
}

size_t EditorPosOf(size_t offset) {
  if (!CurrentEditor) return offset;
  return CurrentText.find('\r') == std::string::npos ? offset : CurrentEditor->OffsetToPos(offset);
}

void FitLineEnds() {
  if (IsHtml && !ClosingAll) {
    if (CurrentText.find('\r') != std::string::npos) CurrentText = WithoutCr(CurrentText);
  } else {
    // Counted by the library's pass over the bytes: this runs at every tab change.
    const auto lf = std::count(CurrentText.begin(), CurrentText.end(), '\n');
    const auto cr = std::count(CurrentText.begin(), CurrentText.end(), '\r');
    // Conversion runs only when CRs are fewer than LFs; equal counts are taken as CR LF
    // throughout.
    if (cr < lf) CurrentText = WithCrLf(CurrentText);
  }
}

void GetEditorText() {
  // An unmodified document's copy already matches the editor, so it is not read again.
  if (!DocModified) return;
  if (EditorTextHeld()) PutHeldEditorText();
  // With no editor, the copy is emptied and counted as current.
  if (!CurrentEditor) {
    CurrentText.clear();
    DocModified = false;
    return;
  }
  // Qt has delivered every typed key before a command runs, so nothing is pending.
  CurrentText = CurrentEditor->GetText();
  FitLineEnds();
  // A non-empty copy always ends with a line end afterwards.
  if (!CurrentText.empty() && CurrentText.back() != '\n') CurrentText += "\r\n";
  DocModified = false;
}

// Sets the working copy from given text instead of reading the editor, and counts it as current.
void TakeEditorText(std::string text) {
  if (EditorTextHeld()) ForgetHeldEditorText();
  CurrentText = std::move(text);
  if (IsHtml && !ClosingAll) FitLineEnds();  // others are CR LF already
  if (!CurrentText.empty() && CurrentText.back() != '\n') CurrentText += "\r\n";
  DocModified = false;
}

void TakeTextGiven(const std::string& text) {
  if (EditorTextHeld()) ForgetHeldEditorText();
  // (One look for each character: find_first_of would try all three at every byte.)
  const bool asGiven = IsHtml && !ClosingAll && CurrentEditor && CurrentEditor->PlainText() &&
                       text.find('\r') == std::string::npos &&
                       text.find('\x0B') == std::string::npos &&
                       text.find('\0') == std::string::npos;
  // The text is taken as given only for a plain-text HTML editor and text with no CR, vertical tab
  // or NUL. Otherwise DocModified forces GetEditorText to read the copy back from the editor.
  if (!asGiven) {
    DocModified = true;
    GetEditorText();
    return;
  }
  TakeEditorText(text);
}

// A name whose part up to and including the first dot is longer than the tab width is cut to
// width-1 characters, then "..", then the dot and extension (or the last character when there is
// no dot), and the full path goes to hint. For example, "longname.html" at width 4 has n=9, so the
// caption is "lon...html". A width below 1 counts as 1.
std::string TabCaptionFor(const std::string& fileName, int tabWidth, std::string* hint) {
  std::string name = ExtractFileName(fileName);
  size_t dot = name.find('.');
  size_t n = dot == std::string::npos ? name.size() : dot + 1;
  size_t width = static_cast<size_t>(std::max(tabWidth, 1));
  if (n > width) {
    if (hint) *hint = fileName;
    std::string tail = dot == std::string::npos ? name.substr(name.size() - 1) : name.substr(dot);
    return name.substr(0, width - 1) + ".." + tail;
  }
  if (hint) hint->clear();
  return name;
}

void SetTabCaption(const std::string& fileName) {
  TMainWindow* w = MainWindow();
  if (!w || w->ActiveTab() < 0) return;
  std::string hint;
  std::string caption = TabCaptionFor(fileName, TabWidth, &hint);
  w->SetTabCaption(w->ActiveTab(), caption, hint);
}

std::string MainCaption() {
  if (!CurrentEditor) return "Quorrel";
  if (IsContentDoc) return "Updating " + CurrentPageName;
  return CurrentFileName + " - Quorrel v. " + QUORREL_VERSION + ", " + BuildDate;
}

// The caret is kept as a 1-based line and a column, plus the first visible line, so it can be
// found again after the text changes. A caret at or past the end of the working copy keeps column
// 0.
void SaveCaretPos() {
  if (caretSave.saved || !CurrentEditor) return;
  TMyRich& e = *CurrentEditor;
  size_t pos = e.SelStart();
  size_t line = e.LineFromChar(pos);
  caretSave.line = line + 1;
  caretSave.column = TextOffsetOf(pos) >= CurrentText.size() ? 0 : pos - e.LineIndex(line);
  caretSave.firstVisible = e.FirstVisibleLine();
  caretSave.saved = true;
}

void RestoreCaretPos() {
  if (!caretSave.saved) return;
  caretSave.saved = false;
  if (!CurrentEditor) return;
  TMyRich& e = *CurrentEditor;
  // The view scrolls by the difference from the saved first visible line, then the caret is
  // placed. The save is used up even when there is no editor.
  e.ScrollLines(static_cast<long>(caretSave.firstVisible) -
                static_cast<long>(e.FirstVisibleLine()));
  e.Select(e.LineIndex(caretSave.line - 1) + caretSave.column, 0);
}

void ReleaseCaretPos() {
  caretSave.saved = false;
}

bool IsPosOnScreen(size_t position) {
  if (!CurrentEditor) return false;
  return position >= CurrentEditor->FirstVisiblePos() && position <= CurrentEditor->BottomLeftPos();
}

void ScrollToPos(size_t position, bool withContext) {
  if (!CurrentEditor) return;
  if (EditorTextHeld()) PutHeldEditorText();
  TMyRich& e = *CurrentEditor;
  // While the program is starting, the caret is only placed, with no scrolling.
  if (AppPhase == PhaseStarting) {
    e.Select(position, 0);
    return;
  }
  BeginBusy();
  // With context, a target already on screen only gets the caret, and the view stays where it is.
  if (withContext && IsPosOnScreen(position)) {
    e.Select(position, 0);
    return;
  }
  // The target's line to the top of the view (as far as the text allows), then the
  // caret into view, should a long wrapped line hold it lower. Never by way of the
  // end of the text: that would lay the whole text out first.
  e.Select(position, 0);
  e.ScrollLines(static_cast<long>(e.LineFromChar(e.SelStart())) -
                static_cast<long>(e.FirstVisibleLine()));
  e.ScrollCaret();
  // Context leaves up to 15 lines above the target.
  if (withContext) e.ScrollLines(-15);
  size_t line = e.LineFromChar(e.SelStart()) + 1;
  if (line > 30 && e.LineCount() - line < 31) {
    e.ScrollToBottom();
    e.ScrollLines(-29);
    e.ScrollCaret();
  }
}

// Marks a long command: busy cursor, pending changes shown, editor redraw off and Busy set.
// IdleReady is set only while the program is running. StdCursor undoes the cursor, the redraw and
// Busy, and shows the tabs.
void BeginBusy() {
  TMainWindow* w = MainWindow();
  if (w) {
    w->SetBusyCursor(true);
    w->ShowPendingChanges();
  }
  if (CurrentEditor) CurrentEditor->SetRedraw(false);
  Busy = true;
  if (AppPhase == PhaseRunning) IdleReady = true;
}

void StdCursor() {
  if (TMainWindow* w = MainWindow()) {
    w->SetBusyCursor(false);
    w->SetTabsVisible(true);
  }
  if (CurrentEditor) CurrentEditor->SetRedraw(true);
  Busy = false;
}

void HideUpdates() {
  if (CurrentEditor) CurrentEditor->SetRedraw(false);
}

void ShowUpdates() {
  if (CurrentEditor) CurrentEditor->SetRedraw(true);
}

void FocusEditor() {
  if (CurrentEditor && CurrentEditor->CanFocus()) CurrentEditor->SetFocus();
}

void ApplyWordWrap() {
  if (!CurrentEditor) return;
  bool wrap = MainMenu().Checked("WordWrap");
  // The wrap is set, and the view moved, only when the menu differs from the editor.
  if (CurrentEditor->WordWrap() == wrap) return;
  // The control keeps its text through the change; only the view moves.
  CurrentEditor->SetWordWrap(wrap);
  ScrollToPos(CurrentEditor->SelStart(), true);
}

size_t CountLineBreaks(size_t n) {
  // A count past the copy's size counts the whole copy.
  n = std::min(n, CurrentText.size());
  return std::count(CurrentText.begin(), CurrentText.begin() + n, '\n');
}

void TabClick(bool next) {
  TMainWindow* w = MainWindow();
  if (!w || w->TabCount() == 0) return;
  int count = w->TabCount();
  int tab = w->ActiveTab();
  // Wraps around: next from the last tab goes to 0, and previous from 0 goes to count-1.
  tab = next ? (tab + 1) % count : (tab + count - 1) % count;
  w->ActivateTab(tab);
  PCChange();
}

// The first document's folder is taken, then replaced by any later folder that is a prefix of it,
// compared case by case. For example, "/a/b/" then "/a/" gives "/a/", and "/c/" is ignored.
// Unnamed documents and PHP_errors.log are skipped.
void GetHighest() {
  HighestFolder.clear();
  for (const TDocument& document : Documents) {
    const std::string& path = document.FileName;
    if (path.empty() || path.find("PHP_errors.log") != std::string::npos) continue;
    std::string folder = ExtractFilePath(path);
    // The root folder is no site's top; names differ by case on Linux.
    if (folder.size() <= 1) continue;
    if (HighestFolder.empty()) {
      HighestFolder = folder;
    } else if (folder.size() <= HighestFolder.size() && HighestFolder.starts_with(folder)) {
      HighestFolder = folder;
    }
  }
}

int NewDocumentTab(const std::string& path) {
  TMainWindow* w = MainWindow();
  if (!w) throw std::logic_error("No main window for a new tab");
  // The markers belong to the document being left: they are kept before the new
  // tab's document takes them over.
  if (CurrentEditor) SaveMarkersHook();
  ClearMarkerPositionsHook();
  w->HideMarkers();
  // At MaxTabs documents, the error ends the command before any tab is made.
  if (Documents.size() >= static_cast<size_t>(MaxTabs)) {
    ShowErrorAndAbort(
        "Too many tabs have been opened!\rClose some if there are still many open, come out of "
        "Quorrel and try again.");
  }
  TMyRich* editor = w->NewTab();
  std::string font = "FixedSys";
  int size = 9;
  bool bold = false;
  // Without settings, the font is FixedSys 9, not bold.
  if (SettingsIni) {
    font = SettingsIni->ReadString("Text", "Font", font);
    size = SettingsIni->ReadInteger("Text", "FontSize", size);
    bold = SettingsIni->ReadBool("Text", "FontBold", bold);
  }
  editor->SetEditorFont(font, size, bold);
  editor->SetPlainText(true);
  editor->SetWordWrap(MainMenu().Checked("WordWrap"));
  editor->SetOnChange(ThisChange);
  const int slot = AddDocument(path);
  // The editor's tag holds the document slot, which TabOfSlot and TabPath match on.
  editor->SetTag(slot);
  w->ActivateTab(w->TabCount() - 1);
  return slot;
}

int TabOfSlot(int slot) {
  TMainWindow* w = MainWindow();
  if (!w) return -1;
  for (int i = 0; i < w->TabCount(); ++i) {
    // -1 when no tab's editor carries the slot.
    if (w->TabEditor(i)->Tag() == slot) return i;
  }
  return -1;
}

std::string TabPath(int tab) {
  TMainWindow* w = MainWindow();
  // Empty for a tab out of range or a slot with no document.
  if (!w || tab < 0 || tab >= w->TabCount()) return "";
  const TDocument* document = DocumentAt(w->TabEditor(tab)->Tag());
  return document ? document->FileName : "";
}

void ResetDocuments() {
  caretSave = TCaretSave{};
}

namespace {
// Registered so that a program reset forgets the caret save.
const TResetEntry resetDocuments(ResetDocuments);
}  // namespace

}  // namespace quorrel
