#include "shell/HeldText.h"

#include "platform/ResetRegistry.h"
#include "shell/MainWindow.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

struct THeld {
  TMyRich* editor = nullptr;  // compared with the window's editors, never followed blindly
  std::string text;
} held;

// Whether the editor is still in one of the window's tabs: a tab closed meanwhile
// took its editor with it.
bool StillOpen(const TMyRich* editor) {
  if (editor == CurrentEditor) return true;
  TMainWindow* window = MainWindow();
  if (!window) return false;
  for (int tab = 0; tab < window->TabCount(); ++tab) {
    if (window->TabEditor(tab) == editor) return true;
  }
  return false;
}

}  // namespace

void HoldEditorText(std::string text) {
  held.editor = CurrentEditor;
  held.text = std::move(text);
}

bool EditorTextHeld() {
  return held.editor != nullptr && held.editor == CurrentEditor;
}

void PutHeldEditorText() {
  if (!held.editor) return;
  TMyRich* editor = held.editor;
  std::string text = std::move(held.text);
  ForgetHeldEditorText();
  if (!StillOpen(editor) || editor->TextLength() != 0) return;
  const bool modified = editor->Modified();
  editor->SetText(text);
  editor->SetModified(modified);
}

void ForgetHeldEditorText() {
  held.editor = nullptr;
  held.text.clear();
  held.text.shrink_to_fit();
}

namespace {
const TResetEntry resetHeld(ForgetHeldEditorText);
}  // namespace

}  // namespace quorrel
