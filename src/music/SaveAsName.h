#pragma once
// Where a made file (a score, an image, a sound file) is saved: the save dialog,
// proposing the tune's title as the name in the folder chosen last.
#include <string>

namespace quorrel {

// The file name a title gives: blanks, "/" and control characters become "_".
std::string SaveNameOfTitle(const std::string& title);

// AskSaveAsName: the save dialog "Save as..." with the filter ("Name|*.EXT|..."),
// the name from TuneTitle plus the extension (".pdf"); the extension is added to a
// chosen name without one; an existing file is overwritten only when the user
// agrees. "" when the user cancelled.
std::string AskSaveAsName(const std::string& filter, const std::string& extension);

// Forgets the folder chosen last (back to the current folder).
void ResetSaveAsName();

}  // namespace quorrel
