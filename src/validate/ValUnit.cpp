/*
 * Holds the state the validators share, and the error routines that move the caret to a
 * CurrentText offset, report the error and end the command. ResetValUnit restores each variable to
 * its start value and is registered with the reset registry at static initialisation.
 */
#include "validate/ValUnit.h"

#include "platform/Abort.h"
#include "platform/ResetRegistry.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MyRich.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "validate/Validators.h"

namespace quorrel {

bool CheckOnly = false;
bool TableFormOpen = false;
bool ValidateAgain = false;
int ValidationPass = 0;
std::string ValidationBaseFolder;
std::string HandOverText;
std::string ErrMsg;
int ErrHelpContext = 0;
bool CheckingStyleBlock = false;
std::string ValidateFolderRoot;
int BatchState = BatchIdle;
bool AskServerImages = true;

namespace {

// The editor position of a CurrentText offset, within the text.
size_t PositionOf(long offset) {
  // Negative offsets are clamped to 0 before the size_t conversion, so -3 maps to the editor
  // position of offset 0.
  return EditorPosOf(offset < 0 ? 0 : static_cast<size_t>(offset));
}

}  // namespace

void RaiseAtOffset(const std::string& message, long n) {
  // n is 1-based: n = 1 scrolls to offset 0 and reports "At offset 0".
  ScrollToPos(PositionOf(n - 1), false);
  ShowErrorAndAbort("At offset " + std::to_string(n - 1) + "\r" + message);
}

void RaiseErrorAt(const std::string& message, long n) {
  ScrollToPos(PositionOf(n), false);
  if (!message.empty()) ShowMsg(message + "\rat offset " + std::to_string(n));
  FocusEditor();
  CurrentCommand.clear();
  // Only then did the validator work on its own text.
  if (!IsDotPage && (ClosingAll || CheckingStyleBlock)) {
    // The validator worked on a text of its own: the working copy follows the editor again.
    DocModified = true;
    GetEditorText();
  }
  ScheduleTimerRefresh();
  Abort();
}

void MarkDocumentChanged() {
  // A check-only run never marks the document modified, nor does a run with no editor.
  if (!CheckOnly && CurrentEditor) CurrentEditor->SetModified(true);
}

void ResetValUnit() {
  CheckOnly = false;
  TableFormOpen = false;
  ValidateAgain = false;
  ValidationPass = 0;
  ValidationBaseFolder.clear();
  HandOverText.clear();
  ErrMsg.clear();
  ErrHelpContext = 0;
  CheckingStyleBlock = false;
  SetValidatorStandIn(nullptr);
  ValidateFolderRoot.clear();
  BatchState = BatchIdle;
  AskServerImages = true;
}

namespace {
// Constructed at static initialisation, this entry registers ResetValUnit.
const TResetEntry resetValUnit(ResetValUnit);
}  // namespace

}  // namespace quorrel
