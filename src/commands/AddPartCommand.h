#pragma once
// "Add piano part" and "Add other part": the selected tune (or the section at the
// caret) replaced by the tune with a new voice.
#include <string>

namespace quorrel {

// TWebForm.PartClick for "AddPiano" and "AddOther".
void PartClick(const std::string& sender);

void InstallAddPartCommands();

}  // namespace quorrel
