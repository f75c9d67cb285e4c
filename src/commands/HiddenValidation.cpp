/*
 * Runs the validator on a page's text without touching the user's document. A hidden editor gets
 * the text, the current-document globals point at it under a TCurrentDocumentScope, and the
 * caller's mode callback sets how it is checked. HandOverText carries the text to the validator
 * and the laid-out result back.
 */
#include "commands/HiddenValidation.h"

#include <memory>

#include "commands/ValidateCurrentFile.h"
#include "platform/Paths.h"
#include "shell/ClassifyDocument.h"
#include "shell/CommandNames.h"
#include "shell/Document.h"
#include "shell/DocumentScope.h"
#include "shell/MainWindow.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "validate/ValUnit.h"

namespace quorrel {

std::string ValidatedInHiddenEditor(const std::string& path, const std::string& text,
                                    const std::function<void()>& mode) {
  std::unique_ptr<TMyRich> hidden = MainWindow() ? MainWindow()->NewHiddenEditor() : nullptr;
  TCurrentDocumentScope document;
  if (hidden) hidden->SetText(text);
  CurrentEditor = hidden.get();
  // Slot -1: the page has no entry in the document list.
  SetCurrentDocument(-1);
  CurrentFileName = path;
  CurrentFolder = ExtractFilePath(path);
  CurrentText = text;
  DocModified = false;
  ClassifyDocument();
  mode();
  HandOverText = text;
  try {
    ValidateCurrentFile(ValidateCommand);
  } catch (...) {
    // Cleared before rethrowing, so a later validation does not pick up this page's text.
    HandOverText.clear();
    throw;
  }
  std::string laidOut = HandOverText.empty() ? text : HandOverText;
  HandOverText.clear();
  return laidOut;
}

}  // namespace quorrel
