#pragma once
// The ABC menu's commands that write tunes: a new tune from the template or the
// clipboard, the template itself, "Same", joining and splitting tunes, copying one
// out, and deleting or extracting lyrics.

#include <string>

namespace quorrel {

class TMyRich;

// Writes the template of new tunes to "Default.abc" when that file is missing.
void EnsureDefaultTune();

// TWebForm.NewTuneClick: a tune from the clipboard or the template at the caret.
void NewTuneClick();

// The editor's text replaced as an edit of the user's: the document is changed.
void SetChangedText(TMyRich& editor, const std::string& text);

// Gives the commands their menu items.
void InstallAbcEditCommands();

}  // namespace quorrel
