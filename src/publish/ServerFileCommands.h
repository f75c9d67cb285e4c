#pragma once
// Commands of the server window's pop-up menu that move no file between the two
// sides: select rows by their comparison icon, Test optimisation, and Restore
// (the back-up and the file trade places). Texts are Windows-1252 bytes.
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

// Component names. The Select items carry the icon they select in their fourth
// character: W G Y R B I for icons 0 to 5.
inline constexpr char SelectAllCommand[] = "SelectAll";
inline constexpr const char* SelectIconCommands[] = {"SelWhite", "SelGreen", "SelYellow",
                                                     "SelRed",   "SelBlack", "SelIgnore"};
inline constexpr char TestOptCommand[] = "TestOpt";
inline constexpr char RestoreCommand[] = "Restore";
inline constexpr char NewDirCommand[] = "NewDir";
inline constexpr char DelSetCommand[] = "DelSet";
inline constexpr char ClipNameCommand[] = "ClipName";
inline constexpr char CompareCommand[] = "ServCompare";
inline constexpr char EditRunCommand[] = "EditRun";
inline constexpr char PlayBrowserCommand[] = "PlayBrowser";
inline constexpr char RunServerCommand[] = "RunServer";
inline constexpr char ExploreCommand[] = "Explore";

// The server path of the folder chosen in the tree, with a trailing "/"; "" for
// "[Root]". Set by TreeCurDir and by the listing of a tree folder.
extern std::string TreeFolder;

// TServForm.TreeCurDir: TreeFolder from the folder chosen in the tree (the names
// below "[Root]"); with none the command stops with "No current folder.".
void TreeCurDir(const std::optional<std::vector<std::string>>& node);

// TServForm.NewDirClick: a folder of the asked name made in the tree's folder.
// True when one was made (the window is then listed from the root).
bool NewDirClick(const std::optional<std::vector<std::string>>& node);

// TServForm.DelSetClick: every file of the web root whose name holds the asked
// text deleted from the server. Returns how many.
int DelSetClick();

// TServForm.CompareClick: the server copy of the first selected row's file fetched
// into the work folder under its own name, then both shown in the compare program.
void CompareClick();

// What Edit / Run, Play in browser and Run on server (by component name) open for
// a row: its web address for Run on server or a server-only row, else its local
// path.
std::string EditTarget(const std::string& command, size_t row);
// TServForm.EditClick (also a double click on a row, as Edit / Run): Play in
// browser starts the other browser with the target, the others open it with the
// desktop's default program.
void EditClick(const std::string& command);

// TServForm.ExploreClick: the tree's folder opened in the file manager.
void ExploreClick(const std::optional<std::vector<std::string>>& node);

// TServForm.ClipNameClick: the local path of the first selected row in the tree's
// folder to the clipboard, said in a box that closes by itself.
void ClipNameClick(const std::optional<std::vector<std::string>>& node);

// The window's caption set by a command, shown at once.
void ShowServerCaption(const std::string& caption);

// The icon a Select item's component name stands for; -1 for none.
int SelectIconOf(const std::string& componentName);

// TServForm.SelClick: the rows with that icon selected, the others not (Select
// All: every row); the caption says how many. Returns the number selected.
int SelClick(const std::string& componentName);

// Whether a local copy of localSize bytes is worth uploading over a server copy of
// serverSize bytes: under 97 per cent of it. A server size of 0 gives no answer.
bool OptimisedEnough(int64_t localSize, int64_t serverSize);

// TServForm.TestOptClick: every row whose local copy is under 97 per cent of its
// server copy is selected; rows selected before stay so.
void TestOptClick();

// TServForm.RestoreClick: the first selected row's file and its ".Bak" back-up
// trade places, after a question when both exist. True when they did (the window
// is then to be listed again).
bool RestoreClick();

}  // namespace quorrel
