#pragma once
// Where the table grid editor finds its table in a page, and the headless
// rewrite of a table (read into the grid and written back) with no window.
#include <string>

namespace quorrel {

// Marks a table's position in a page between two runs of the grid editor.
inline constexpr char TablePositionMark = '\x02';

// The start of the table to edit in text (an HTML working copy), the caret given
// as an offset. A position mark left in the text wins: it is taken out of text
// with a line end right after it, and markRemoved is set so that the caller puts
// the text back into the editor. Otherwise every "<Table" must be followed by a
// "<TR>" (else the not-found message), and a page with no table shows fileName
// and "No tables in page." and ends the command; the table is the last one that
// starts at or before the caret, else the first.
size_t FindTableToEdit(std::string& text, size_t caret, const std::string& fileName,
                       bool& markRemoved);

// The page with the table at tableStart read into the grid and written back, as
// the grid editor's Save would write it; the same errors stop the command.
std::string RegenerateTable(const std::string& text, size_t tableStart, bool emptyCellsShown);

}  // namespace quorrel
