#pragma once
// "Transpose", "Double notes" and "Halve notes": the tune at the caret rewritten
// by abc2abc and put back in its place.
#include <string>

namespace quorrel {

// TWebForm.ABC2ABCClick for the items "Transpose", "DoubleNotes", "HalveNotes".
void ABC2ABCClick(const std::string& sender);

void InstallTransposeCommands();

}  // namespace quorrel
