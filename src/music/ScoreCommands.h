#pragma once
// The score commands of the ABC menu and the options that set or play a tune
// again when they change.
#include <string>

namespace quorrel {

inline constexpr char PageSizeA4Caption[] = "Page size: A4";
inline constexpr char PageSizeLetterCaption[] = "Page size: Letter";

// "Page size": the caption (which is the setting) turns between A4 and Letter.
void PageSizeClick();
// "Edit codes": "ABCCodes.txt" in a tab, written with the default codes first
// when it is missing.
void EditCodesClick();
// "Create ABC": the text a tool is handed for the tune at the caret, as a tune
// file opened in a tab.
void CreateABCClick();
// "Play piano part only", "Ignore MIDI programs": the option changed, the tune
// is played again.
void PlayPianoClick();
void IgnoreClick();
void PlaySelClick();

// The layout options (the parts, "No original", "No chords", "Bigger"): "No
// original" goes off without a part to show; then the score is shown again.
void LayoutClick();
// "Chords below": the score shown again.
void BelowClick();

// Gives the score commands and these options to their menu items.
void InstallScoreCommands();

}  // namespace quorrel
