/*
 * Menu commands for editing ABC tunes: inserting a new tune from the clipboard or the default tune
 * file, combining and splitting tunes at a split marker, extracting a tune or its lyrics, and
 * deleting lyric lines. Each command works on CurrentEditor and first calls GetEditorText so that
 * CurrentText matches the editor. It converts between text offsets and editor positions with
 * TextOffsetOf and EditorPosOf, writes its change through the editor, calls GetEditorText again,
 * and often validates afterwards. InstallAbcEditCommands binds these commands to the main menu
 * items that exist.
 */
#include "commands/AbcEditCommands.h"

#include <optional>
#include <string>
#include <utility>

#include "commands/OpenDocs.h"
#include "commands/ReportTab.h"
#include "commands/ValidateCommands.h"
#include "edit/LineCommands.h"
#include "edit/Sections.h"
#include "music/AbcEdits.h"
#include "music/MidiRatio.h"
#include "music/TunePrep.h"
#include "platform/Desktop.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

// Help contexts shown when Combine or Split finds nothing to act on.
constexpr int kCombineHelp = 55430;
constexpr int kSplitHelp = 55440;
// A clipboard text shorter than this is no tune worth asking about.
constexpr size_t kShortestClipboardTune = 20;

constexpr char kManyVoices[] =
    "Warning: This is a tune with more that one voice,\rso you probably need to add \"M:\", "
    "\"Q:\" and \"L:\" lines after \"V:1\".";

// Selects the characters of CurrentText from an offset.
void SelectText(TMyRich& editor, size_t offset, size_t length) {
  // Both ends are converted separately, so the span stays right where editor positions and text
  // offsets are not counted alike.
  const size_t from = EditorPosOf(offset);
  editor.Select(from, EditorPosOf(offset + length) - from);
}

// Moves the caret one character on and reads where Previous and Next section put it.
struct TTuneAtCaret {
  size_t caret = 0;  // one character on
  size_t start = 0;
  size_t next = 0;
};
// The order is needed: the tunes are listed first, then Previous section finds the tune's start,
// and Next section steps from there to the following tune. The editor's selection is left at the
// next tune's start.
TTuneAtCaret TuneSections(TMyRich& editor) {
  TTuneAtCaret at;
  SectionsClick("");  // the tunes of the text as it is now
  editor.Select(editor.SelStart() + 1, 0);
  at.caret = TextOffsetOf(editor.SelStart());
  PNSectClick(false);
  at.start = TextOffsetOf(editor.SelStart());
  PNSectClick(true);
  at.next = TextOffsetOf(editor.SelStart());
  return at;
}

void SameClick() {
  if (!CurrentEditor) return;
  if (!IsAbc) {
    ShowMsg("[Same] applies to ABC files only");
    return;
  }
  // Replaces any selection with the "/" mark, and only in ABC files.
  CurrentEditor->SetSelText(" \"/\"");
  GetEditorText();
}

void CombineClick() {
  if (!CurrentEditor) return;
  TMyRich& editor = *CurrentEditor;
  GetEditorText();
  // A tune with a second voice only draws a warning; the combine still goes on.
  if (FindTuneStart().find("V:2") != std::string::npos) ShowMsg(kManyVoices);
  const std::optional<TTextRange> range =
      CombineRange(CurrentText, TextOffsetOf(editor.SelStart()));
  if (!range) {
    ShowHelpContext(kCombineHelp);
    return;
  }
  SelectText(editor, range->start, range->length);
  // The range found from the caret is replaced by the split marker, and the result is validated.
  editor.SetSelText(AbcSplitMarker);
  GetEditorText();
  ValidateClick(ValidateCommand);
}

void SplitClick() {
  if (!CurrentEditor) return;
  TMyRich& editor = *CurrentEditor;
  GetEditorText();
  const TTuneAtCaret tune = TuneSections(editor);
  // The marker is searched only between the current tune's start and the next tune; npos shows
  // help instead.
  const size_t marker = SplitMarkerIn(CurrentText, tune.start, tune.next);
  if (marker == std::string::npos) {
    ShowHelpContext(kSplitHelp);
    return;
  }
  SelectText(editor, marker, AbcSplitMarkerLength);
  // The marker becomes a line break and an "X:?" header, which starts a new tune.
  editor.SetSelText("\r\nX:?");
  GetEditorText();
  ValidateClick(ValidateCommand);
}

void ExtractTuneClick() {
  if (!CurrentEditor) return;
  TMyRich& editor = *CurrentEditor;
  GetEditorText();
  const TTuneAtCaret tune = TuneSections(editor);
  const std::optional<std::string> piece =
      ExtractedTune(CurrentText, tune.caret, tune.start, tune.next);
  if (!piece) {
    ShowHelpContext(kSplitHelp);
    return;
  }
  // Yes opens the piece as a new text. No appends it after a line break, marks the document
  // changed, moves the caret to the end and validates.
  if (AskYesNo(TitleOfTune(*piece) +
               "\rExtract to temporary file?\r\"No\" to add to bottom of current file")) {
    OpenText(*piece);
    return;
  }
  SetChangedText(editor, CurrentText + "\r\n" + *piece);
  editor.Select(editor.TextLength(), 0);
  ValidateClick(ValidateCommand);
}

void DeleteLyricsClick() {
  if (!CurrentEditor) return;
  GetEditorText();
  bool lineEndAfterLast = false;
  // lineEndAfterLast keeps a final line end as it was. An unchanged text returns without marking
  // the document modified, and the caret is saved and restored around the new text.
  WorkList = WithoutLyricLines(LinesWithoutEnds(CurrentText, &lineEndAfterLast));
  const std::string text = JoinLines(WorkList, lineEndAfterLast);
  if (text == CurrentText) return;
  SaveCaretPos();
  SetChangedText(*CurrentEditor, text);
  RestoreCaretPos();
}

void ExtractLyricsClick() {
  if (!CurrentEditor) return;
  GetEditorText();
  const std::string lyrics = LyricsOfTune(FindTuneStart());
  // A report tab of its own, never the untitled document the tune may be in.
  ShowReport(lyrics);
}

void DefaultTuneClick() {
  EnsureDefaultTune();
  OpenThis(DefaultTunePath);
}

}  // namespace

void EnsureDefaultTune() {
  // The default tune is written only when it is missing, so an edited file is kept.
  if (!FileExists(DefaultTunePath)) WriteTextFile(DefaultTunePath, DefaultTuneText);
}

void NewTuneClick() {
  // The ratio offer is reset even when there is no editor.
  RatioOffered = false;
  if (!CurrentEditor) return;
  TMyRich& editor = *CurrentEditor;
  std::string tune = Desktop().ClipboardText();
  // The clipboard is offered only for 20 or more characters starting with "X:" in any case. For
  // example, "x:1" followed by 25 characters of tune asks the user, while a 10-character clipboard
  // reads the default tune.
  const bool fromClipboard = tune.size() >= kShortestClipboardTune &&
                             PosNoCase("X:", tune) == 1 && AskYesNo("Copy from clipboard?");
  if (!fromClipboard) {
    EnsureDefaultTune();
    tune = ReadTextFile(DefaultTunePath);
  }
  size_t caret = editor.SelStart();
  editor.SetSelText(tune);
  // A tune after other text starts on a line of its own.
  if (caret > 0) {
    editor.Select(caret, 0);
    editor.SetSelText("\r\n");
    ++caret;
  }
  editor.Select(caret, 0);
  GetEditorText();
  TuneStart = 1;
  // Angle brackets in a tune without a MIDI RATIO line lead to the MIDI ratio offer.
  const bool broken = tune.find_first_of("<>") != std::string::npos;
  if (broken && !ContainsNoCase(tune, "MIDI RATIO")) OfferMidiRatio();
}

void SetChangedText(TMyRich& editor, const std::string& text) {
  // Marks both the editor and DocModified, then resyncs CurrentText, which callers read right
  // after.
  editor.SetText(text);
  editor.SetModified(true);
  DocModified = true;
  GetEditorText();
}

void InstallAbcEditCommands() {
  TMenuModel& menu = MainMenu();
  const std::pair<const char*, void (*)()> commands[] = {
      {"NewTune", NewTuneClick},        {"Same", SameClick},
      {"Combine", CombineClick},        {"SplitM", SplitClick},
      {"ExTune", ExtractTuneClick},     {"DelLyrics", DeleteLyricsClick},
      {"ExLyrics", ExtractLyricsClick}, {"DftTune", DefaultTuneClick},
  };
  // Only items the menu holds get a handler; each lambda captures its command's function pointer.
  for (const auto& [name, command] : commands) {
    if (menu.Find(name)) menu.SetHandler(name, [command](const TMenuItem&) { command(); });
  }
}

}  // namespace quorrel
