#pragma once
// The ABC menu's commands over every tune of a document: "Analyse", "Check All",
// "List Rhythms", "Add rhythm", "Filter tunes" and "Copy link"; and the tune
// search of the command line ("/T").
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int FilterTunesHelp = 55818;
inline constexpr int CheckAllHelp = 55817;
inline constexpr int TuneSearchHelp = 10010;

void AnalyseClick();
void CheckAllClick();
// TWebForm.RhythmsClick for "AddRhythm" and "ListRhythms".
void RhythmsClick(const std::string& sender);
// TFiltForm.GoBtnClick: the tunes that pass the conditions as a new document;
// false (after its message) when there are none.
bool FiltGoClick(const std::vector<std::string>& conditions, bool caseSensitive);
void CopyLinkClick();

// TWebForm.DoTune: the "/T" parameter (from its fourth character: folder, "|",
// title, and the middle dot that asks for playing). False when the program is to
// end.
bool DoTune(const std::string& parameter);

// Gives the commands (all but "Filter tunes", whose form installs itself) their
// menu items.
void InstallTuneBookCommands();

}  // namespace quorrel
