#pragma once
// CSV files and the table grid: a CSV file's fields read (quoted fields may hold
// commas, doubled quotes and line ends), loaded into the grid under its headings or
// as a new table, and the grid written out as CSV; and the names of the pictures
// the grid puts into the site's images folder. Texts are Windows-1252 bytes.
#include <string>
#include <utility>
#include <vector>

#include "sitebuild/TabUnit.h"

namespace quorrel {

// At most this many fields of a line are read; the rest are reported and ignored.
inline constexpr size_t MaxCsvFields = 50;

// The next field of text from pos, which moves past it and its comma or line end;
// lineEnd is set when the field ended its line (or the text). Commas separate
// fields; a double quote starts or ends quoting and is not kept, but "" inside
// quotes gives one double quote; inside quotes a line end belongs to the field as
// CR LF; blanks after a comma are skipped. The end of the text inside quotes stops
// with "End of file found within quoted string: " and the field so far.
std::string ReadCsvField(const std::string& text, size_t& pos, bool& lineEnd);

struct TCsvRecord {
  std::vector<std::string> fields;
  std::string line;  // the record's text as it stands in the file, for messages
};
// The records of a CSV text; blank lines are left out.
std::vector<TCsvRecord> ReadCsvRecords(const std::string& text);

// The first steps of " Load CSV " on the grid: it must start with a header row;
// the attributes of the first cell from row 3 on that has some other than right
// alignment may be kept for its column ("Do you want to keep ..."); a grid with
// data may be emptied ("Clear existing data?"). Returns the kept (column,
// attributes).
std::vector<std::pair<int, std::string>> PrepareGridForCsv(TTableGrid& grid);
// Kept attributes given to every cell of their column from row 1 that lacks them.
void ApplyKeptAttributes(TTableGrid& grid, const std::vector<std::pair<int, std::string>>& kept);

// The CSV text loaded into the grid (TTabForm.CSVClick). fromCsv: a new grid whose
// row 0 is a header row of the file's field names, a data row for each further
// record. Otherwise the grid must start with a header row (row 1); each field
// goes to the column whose row-1 heading matches its name (upper-cased, without
// blanks), into a data row added for each record, and the report of what matched
// is returned. A field whose name holds "Price" gets a pound sign and two decimals.
// Stops with the Part's messages for a file without field names.
std::string LoadCsvIntoGrid(TTableGrid& grid, const std::string& csv, bool fromCsv);

// The grid's rows from row 1 as CSV lines: each data cell quoted, without bold and
// italic tags, its line ends as blanks and its quotes doubled.
std::string GridAsCsv(const TTableGrid& grid);

// The name proposed for a picture copied into imagesFolder: "Grid" and one more
// than the highest four-digit number of a "Grid####*.jpg" there whose name does not
// hold "Bak", then ".jpg".
std::string NextGridImageName(const std::string& imagesFolder);

}  // namespace quorrel
