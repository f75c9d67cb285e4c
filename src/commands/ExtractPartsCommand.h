#pragma once
// "Extract parts": the parts of the tune at the caret as a tune book of their
// own, laid out and shown as a score.

namespace quorrel {

inline constexpr int ExtractPartsHelp = 55634;

// TWebForm.ExPartsClick
void ExPartsClick();

void InstallExtractPartsCommand();

}  // namespace quorrel
