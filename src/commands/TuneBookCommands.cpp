/*
 * Runs the tune-book commands on the ABC text in CurrentText: analysis, checking every tune,
 * rhythms, filtering, copying a link, and the start-up tune search. A tune is found by its "X:"
 * line, either at offset 0 or just after a LF. CurrentText offsets become editor positions through
 * EditorPosOf, and caret positions become offsets through TextOffsetOf. CheckAllClick and DoTune
 * drive other commands by calling PlayClick or clicking menu items. DoTune stops through
 * TuneSearchFails, which ends the program.
 */
#include "commands/TuneBookCommands.h"

#include <unistd.h>

#include <algorithm>

#include "commands/AbcEditCommands.h"
#include "commands/FindState.h"
#include "commands/OpenDocs.h"
#include "commands/StartUp.h"
#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/PlayTunes.h"
#include "music/ScoreOutput.h"
#include "music/TuneBook.h"
#include "music/TunePrep.h"
#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"

namespace quorrel {

namespace {

// Where the rhythm pop-up opens, in the main window.
constexpr int kRhythmMenuX = 500;
constexpr int kRhythmMenuY = 80;

// The start of the "X:" line of the tune at or before an offset of CurrentText;
// the first tune's when none lies before it.
size_t TuneLineAtOrBefore(size_t offset) {
  // Offsets 0 and 1 lie inside the opening "X:" itself.
  if (CurrentText.starts_with("X:") && offset < 2) return 0;
  // rfind matches a "\nX:" starting at or before offset. With one at 40 and offset 45 the result
  // is 41, the +1 stepping past the LF.
  const size_t at = CurrentText.rfind("\nX:", offset);
  if (at != std::string::npos) return at + 1;
  return CurrentText.starts_with("X:") ? 0 : CurrentText.find("\nX:") + 1;
}

void PutCaret(size_t offset) {
  if (CurrentEditor) CurrentEditor->Select(EditorPosOf(offset), 0);
}

// Ends the program after a message of the tune search.
bool TuneSearchFails(const std::string& message) {
  // The answer is not used: the program ends either way.
  AskOkHelpCancel(message, TuneSearchHelp);
  ProgramEnding = true;
  if (TMainWindow* window = MainWindow()) window->Terminate();
  return false;
}

// The files of the folder itself matching the mask, in sorted order.
std::vector<std::string> FilesOfKind(const std::string& folder, const std::string& mask) {
  std::vector<std::string> found;
  // folder must end with a separator, as DoTune's AddBackslash ensures.
  for (const std::string& name : ListFiles(folder, mask)) found.push_back(folder + name);
  return found;
}

std::string WithCrLf(const std::string& text) {
  // CRLF is reduced to LF first so that existing pairs are not doubled: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc".
  return ReplaceAll(ReplaceAll(text, "\r\n", "\n", true), "\n", "\r\n", true);
}

}  // namespace

void AnalyseClick() {
  if (!IsAbc) return;
  const std::string file = AnalysisFile();
  // The report is converted to UTF-8 before it is written; a failed write stops the command.
  if (!WriteFileBytes(file, AnsiToUtf8(AnalysisReport(CurrentText)))) {
    ShowErrorAndAbort("Unable to create file " + file);
  }
  ShellOpen(file);
}

void CheckAllClick() {
  if (!IsAbc || !CurrentEditor) return;
  // Cleared however the run ends: a tune that stops its command silently too.
  struct RunFlag {
    // Set and cleared by a scoped object, so the flag also drops when PlayClick throws.
    RunFlag() { CheckAllRun = true; }
    ~RunFlag() { CheckAllRun = false; }
  } runFlag;
  size_t tune = CurrentText.starts_with("X:") ? 0 : CurrentText.find("\nX:");
  if (tune == std::string::npos) return;
  // A non-zero find result points at the LF; the tune starts one byte later.
  if (tune != 0) ++tune;
  if (AskYesNoHelp("Start from current tune?", CheckAllHelp)) {
    const size_t caret = TextOffsetOf(CurrentEditor->SelStart());
    // The +5 lets a "\nX:" that starts just past the caret count. With the caret at 100 on a blank
    // line and "\nX:" at 102, the search at 105 picks the tune at 103. The sum is clamped to the
    // text's size.
    tune = TuneLineAtOrBefore(std::min(caret + 5, CurrentText.size()));
  }
  // The loop ends when the flag is cleared or no later tune remains.
  while (CheckAllRun) {
    PutCaret(tune);
    PlayClick("PlayScore");
    const size_t next = CurrentText.find("\nX:", tune + 1);
    if (next == std::string::npos) break;
    tune = next + 1;
  }
}

void RhythmsClick(const std::string& sender) {
  if (!IsAbc || !CurrentEditor) return;
  // The sender's item name picks the action: "AddRhythm" edits the text, any other name lists
  // rhythms.
  if (sender == "AddRhythm") {
    std::vector<std::string> unknown;
    const std::string text = AddRhythms(CurrentText, unknown);
    // Each unknown time signature is reported on its own.
    for (const std::string& metre : unknown) ShowMsg("Unknown time signature " + metre);
    // The editor is touched only when something was added.
    if (text != CurrentText) SetChangedText(*CurrentEditor, text);
    return;
  }
  const std::vector<TRhythmEntry> entries = RhythmEntries(CurrentText);
  if (entries.empty()) return;
  std::string chosen;
  // A cancelled pop-up produces no report.
  if (!UserDialogs().PopupMenu(RhythmMenuItems(entries), kRhythmMenuX, kRhythmMenuY, chosen)) {
    return;
  }
  OpenText(RhythmReport(entries, RhythmOfMenuItem(chosen)));
}

bool FiltGoClick(const std::vector<std::string>& conditions, bool caseSensitive) {
  if (!CurrentText.starts_with("X:") && CurrentText.find("\nX:") == std::string::npos) {
    ShowMsg("No tune starting \"X:\" in this ABC file.");
    return false;
  }
  const std::string kept = FilterTunes(CurrentText, conditions, caseSensitive);
  if (kept.empty()) {
    ShowMsg("No matching tunes.");
    return false;
  }
  // The matching tunes open as a new document; the current one is unchanged.
  OpenText(kept);
  return true;
}

void CopyLinkClick() {
  if (!IsAbc) return;
  PrepareCurrentTune();
  Desktop().SetClipboardText(TuneLink(TuneTitle, CurrentFileName));
  ShowStatus("Link copied to clipboard");
}

bool DoTune(const std::string& parameter) {
  ABCClick();
  // The first three characters are dropped; the rest is "folder|title". For example, value
  // "D:\abc|Morning" gives folder "D:\abc\" and search "T:Morning\r".
  const std::string value = parameter.size() > 3 ? parameter.substr(3) : "";
  const size_t bar = value.find('|');
  if (bar == std::string::npos) return TuneSearchFails("\"|\" not found in Parameter");
  std::string title = value.substr(bar + 1);
  // A title ending in byte 0xB7 asks for the score to be played instead of shown; the byte is
  // removed before the search.
  const bool play = !title.empty() && static_cast<unsigned char>(title.back()) == 0xB7;
  if (play) title.pop_back();
  // The trailing "\r" makes the title match a whole line, which is why WithCrLf normalises each
  // file's line ends.
  const std::string search = "T:" + title + "\r";
  const std::string folder = AddBackslash(value.substr(0, bar));
  if (!DirectoryExists(folder)) return TuneSearchFails("Folder does not exist:\r" + folder);
  // The tune search makes its folder the current one, as a start in it would.
  if (::chdir(NativePath(folder).c_str()) != 0) {
    return TuneSearchFails("Folder does not exist:\r" + folder);
  }
  // Only the folder itself is searched; the box changes without its action.
  MainMenu().SetChecked("SubDirs", false);
  std::string found;
  // .ABC files are searched before .TXT files, and the first file that matches wins.
  for (const char* mask : {"*.ABC", "*.TXT"}) {
    for (const std::string& path : FilesOfKind(folder, mask)) {
      std::string bytes;
      // Unreadable files are skipped; the match ignores case.
      if (ReadFileBytes(path, bytes) && PosNoCase(search, WithCrLf(bytes)) > 0) {
        found = path;
        break;
      }
    }
    if (!found.empty()) break;
  }
  if (found.empty()) {
    return TuneSearchFails(search + " not found in any suitable files in folder\r" + folder);
  }
  if (TMainWindow* window = MainWindow()) {
    TWindowPlacement placement = window->Placement();
    placement.showCmd = ShowMaximised;
    window->SetPlacement(placement);
  }
  const bool online = MainMenu().Checked("Online");
  // Online is switched off only while the file opens, and restored even when opening throws.
  SetOnline(false);
  try {
    OpenInNewTab(found);
  } catch (...) {
    SetOnline(online);
    throw;
  }
  SetOnline(online);
  // If the open landed elsewhere, the search still counts as done.
  if (!CurrentEditor || CurrentFileName != found) return true;
  // The find text is set so that a later find repeats this search.
  FindAnswers.findText = "T:" + title;
  const size_t at = PosNoCase(search, CurrentText);
  // PosNoCase is 1-based, so at - 1 is the offset of the title line; when not found, the caret
  // goes to 0 and nothing is played.
  PutCaret(at > 0 ? at - 1 : 0);
  if (at == 0) return true;
  IsAbc = true;
  MainMenu().Click(play ? "PlayScore" : "ShowScore");
  return true;
}

void InstallTuneBookCommands() {
  TMenuModel& menu = MainMenu();
  const std::pair<const char*, void (*)()> commands[] = {
      {"Analyse", AnalyseClick},
      {"CheckAll", CheckAllClick},
      {"CopyLink", CopyLinkClick},
  };
  for (const auto& [name, command] : commands) {
    // Only items present in the menu get a handler; the lambda captures the function pointer.
    if (menu.Find(name)) menu.SetHandler(name, [command](const TMenuItem&) { command(); });
  }
  for (const char* name : {"AddRhythm", "ListRhythms"}) {
    if (menu.Find(name)) {
      menu.SetHandler(name, [](const TMenuItem& item) { RhythmsClick(item.name); });
    }
  }
}

}  // namespace quorrel
