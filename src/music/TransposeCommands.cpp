/*
 * Rewrites the tune at the caret through abc2abc and puts it back. ABC2ABCClick saves a modified
 * document, finds the tune, and runs abc2abc with "-t" and a semitone count or with "-v" or "-d".
 * It then tidies the output, splices it into CurrentText at TuneStart and refreshes the editor,
 * caret and colouring. InstallTransposeCommands binds it only to the menu items that exist.
 */
#include "music/TransposeCommands.h"

#include <vector>

#include "music/Abc2abcRun.h"
#include "music/AbcTranspose.h"
#include "music/ScoreOutput.h"
#include "music/TunePrep.h"
#include "platform/Abort.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Recolour.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"

namespace quorrel {

void ABC2ABCClick(const std::string& sender) {
  if (!IsAbc || !CurrentEditor) ShowErrorAndAbort("Applies to ABC files only");
  if (CurrentEditor->Modified()) SaveClick();
  const bool transpose = sender == "Transpose";
  // Starting value handed to AskNumber; cancelling the question ends the command.
  int semitones = 2;
  if (transpose && !AskNumber("Number of semitones (\"-\" if transposing down)", semitones)) {
    Abort();
  }
  // The busy state ends however the run ends.
  struct BusyEnd {
    ~BusyEnd() { StdCursor(); }
  } busyEnd;
  BeginBusy();
  SaveCaretPos();
  const std::string found = FindTuneStart();
  // Checked on the text before the run, so an " octave=0" in the output is dropped unless the tune
  // already had one.
  const bool hadOctaveZero = ContainsNoCase(found, " octave=0");
  std::vector<std::string> options;
  if (transpose) {
    options = {"-t", std::to_string(semitones)};
  } else {
    // "HalveNotes" gets "-v"; any other non-transpose sender gets "-d".
    options = {sender == "HalveNotes" ? "-v" : "-d"};
  }
  std::string tune = found;
  if (!RunAbc2Abc(tune, options)) {
    // The caret position saved above is released, since it will not be restored.
    ReleaseCaretPos();
    Abort();
  }
  DropMajor(tune);
  if (!hadOctaveZero) tune = ReplaceAll(tune, " octave=0", "", false);
  ShortenHalves(tune);
  if (transpose && tune.find("%%chords") != std::string::npos) {
    TransposeChordSections(tune, semitones);
  }
  // abc2abc ends its text with one line end; the tune keeps the ending it had.
  if (found.ends_with("\r\n\r\n") && !tune.ends_with("\r\n\r\n")) tune += "\r\n";

  // TuneStart is 1-based, hence the -1; exactly the old tune's length is replaced, whatever the
  // new one's length.
  CurrentText.replace(TuneStart - 1, found.size(), tune);
  CurrentEditor->SetText(CurrentText);
  CurrentEditor->SetModified(true);
  DocModified = true;
  GetEditorText();
  // Restored only after the new text is in the editor, so it maps onto the rewritten tune.
  RestoreCaretPos();
  ScrollToPos(CurrentEditor->SelStart(), false);
  RequestRecolour(RecolourFull);
  if (transpose) PSClick("ShowScore");
}

void InstallTransposeCommands() {
  for (const char* name : {"Transpose", "DoubleNotes", "HalveNotes"}) {
    if (MainMenu().Find(name)) {
      // The item's name becomes the sender that picks the abc2abc option.
      MainMenu().SetHandler(name, [](const TMenuItem& item) { ABC2ABCClick(item.name); });
    }
  }
}

}  // namespace quorrel
