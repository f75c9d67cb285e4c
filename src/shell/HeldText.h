#pragma once
// A page that is laid out as it opens would go into its editor twice: as loaded,
// then as laid out, each time a pass of the editor over the whole text. The open
// holds the loaded text back instead, with the editor left empty; the layout's text
// replaces it, and whatever looks at the editor before then gets the loaded text put
// in first.
#include <string>

namespace quorrel {

class TMyRich;

// The current editor's text waits: it is empty, and `text` is what it holds.
void HoldEditorText(std::string text);
// Whether the current editor's text waits.
bool EditorTextHeld();
// Puts a held text into its editor, if that editor is still one of the window's and
// still empty; its modified flag stays as it is. Then nothing is held.
void PutHeldEditorText();
// The editor received another text: what was held is dropped.
void ForgetHeldEditorText();

}  // namespace quorrel
