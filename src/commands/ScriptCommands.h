#pragma once
// The Script menu of play scripts: the Compact switch between the script's compact
// and full layouts, and the reports made from the script (the lyrics booklet, the
// line guide, the "Who-Where-What" table and the scene cards), which never change
// it. The pages go to the program's temporary page in TempFolder.
#include <functional>
#include <string>

namespace quorrel {

// The page the script reports are written to, in TempFolder.
inline constexpr char ScriptReportPage[] = "Quorrel.htm";
// How long "Running browser..." shows after a scene page is written.
inline constexpr int RunningBrowserMs = 500;

// TWebForm.ScriptClick, as the Script menu opens: "Compact" ticked when the
// script is in its compact layout.
void ScriptClick();
// TWebForm.CompactClick: the RTF codes view left, the script validated with the
// "Compact" sender (which converts it to its other layout), the tab refreshed.
void CompactClick();
// The lyrics booklet, opened with the default program; songs left out are told
// at the end.
void LyricsClick();
// The line guide, in a reused "Untitled" tab.
void LineGuideClick();
// "Who-Where-What" (item "WhoWhere") and "Scene cards" (item "SceneCards"): the
// modified script saved first, "&Debug" switched off, the page written and opened
// the first time in this run; later its 2-second refresh shows the new page.
void WhoWhereClick(const std::string& item);

// The wait while "Running browser..." shows; tests record it instead.
void SetScriptStatusWait(std::function<void(int milliseconds)> wait);

void ResetScriptCommands();
void InstallScriptCommands();

}  // namespace quorrel
