#pragma once
// Filter and List files of the server window: the names the window lists, and
// the rows written out as a text. Texts are Windows-1252 bytes.
#include <string>

namespace quorrel {

inline constexpr char FilterCommand[] = "Filter";
inline constexpr char ListFilesCommand[] = "ListFiles";
inline constexpr char ServerExitCommand[] = "ServExit";

// The filter as the window keeps it: lower case with a "." in front; "" for none.
std::string NormaliseFilter(const std::string& typed);

// TServForm.FilterClick: asks for the filter and keeps it. False when the user
// cancelled (nothing changes); otherwise the window is to list the site again.
bool FilterClick();

// TServForm.ListFilesClick: the rows as server addresses or server paths, all or
// the selected ones, one a line, opened as the work text "Quorrel.txt"; then the
// window closes.
void ListFilesClick();

// TServForm.ExitClick: every tab's server date unknown again, the run under way
// told to stop after its file, and the window closed.
void ServerExitClick();

}  // namespace quorrel
