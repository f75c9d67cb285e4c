/*
 * Reads CSV text into table grid rows, writes grid rows back out as CSV, and picks the next free
 * numbered grid image name. ReadCsvField cuts one field at a time, and ReadCsvRecords groups those
 * fields into records. PrepareGridForCsv checks the header row, asks about one cell attribute and
 * about clearing data, and returns column/attribute pairs in the form ApplyKeptAttributes takes.
 * LoadCsvIntoGrid either builds a fresh grid from the CSV's field names or matches those names to
 * the headings in row 1, and returns a report of the matches. Unreadable input stops the command
 * through ShowErrorAndAbort.
 */
#include "sitebuild/TableCsv.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "platform/Chars.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellRoutines.h"
#include "sitebuild/TableGridOps.h"

namespace quorrel {

namespace {

constexpr char kNeedsHeader[] = "Must start with a header row giving the field names.";
constexpr char kNoFieldNames[] = "First line must contain field names.";
constexpr char kRightAligned[] = "Style=\"Text-align: Right\"";

// A position at or past the end gives false, so callers may probe one past the text.
bool LineEndAt(const std::string& text, size_t at) {
  return at < text.size() && (text[at] == '\r' || text[at] == '\n');
}

// Past one line end (CR LF, LF or CR).
size_t SkipLineEnd(const std::string& text, size_t at) {
  // Only called at a CR or LF, so a lone CR or LF advances by one.
  if (text.compare(at, 2, "\r\n") == 0) return at + 2;
  return at + 1;
}

// Gives the matching key, so "Unit price" and "UNITPRICE" compare equal.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return UpperCaseAnsi(out);
}

// A price as the shop shows it: a pound sign in front, and two decimals when it
// has one.
std::string Price(std::string value) {
  if (value.empty() || value == "&nbsp;") return value;
  // For example, "4.5" becomes "4.50" before the sign byte is put in front, while "4" and "4.50"
  // keep their digits.
  if (value.size() >= 2 && value[value.size() - 2] == '.') value += '0';
  return "\xA3" + value;
}

void CheckHeaderRow(const TTableGrid& grid) {
  // Row 0 is the title row, so the header must be row 1 with kind "H".
  if (grid.rows.size() < 2 || grid.rows[1].size() <= KindColumn ||
      grid.rows[1][KindColumn].text != "H") {
    ShowErrorAndAbort(kNeedsHeader);
  }
}

}  // namespace

std::string ReadCsvField(const std::string& text, size_t& pos, bool& lineEnd) {
  // Leading blanks are skipped, but trailing ones stay in the field.
  lineEnd = false;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::string field;
  bool quoted = false;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '"') {
      // Inside quotes a doubled quote gives one quote; any other quote just toggles, so a"b,c"
      // reads as the single field ab,c.
      if (quoted && pos + 1 < text.size() && text[pos + 1] == '"') {
        field += '"';
        pos += 2;
        continue;
      }
      quoted = !quoted;
      ++pos;
      continue;
    }
    if (LineEndAt(text, pos)) {
      pos = SkipLineEnd(text, pos);
      if (!quoted) {
        lineEnd = true;
        return field;
      }
      // A line end inside quotes is kept as CR LF whatever form it had in the text.
      field += "\r\n";
      continue;
    }
    if (c == ',' && !quoted) {
      ++pos;
      // A comma ending the line leaves one more (empty) field on it.
      return field;
    }
    field += c;
    ++pos;
  }
  if (quoted) ShowErrorAndAbort("End of file found within quoted string: " + field);
  // The end of the text ends both the last field and the record.
  lineEnd = true;
  return field;
}

std::vector<TCsvRecord> ReadCsvRecords(const std::string& text) {
  std::vector<TCsvRecord> records;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    TCsvRecord record;
    bool lineEnd = false;
    while (!lineEnd) record.fields.push_back(ReadCsvField(text, pos, lineEnd));
    // The record's raw text, quoted line ends included, kept for messages.
    record.line = text.substr(start, pos - start);
    while (!record.line.empty() && LineEndAt(record.line, record.line.size() - 1)) {
      record.line.pop_back();
    }
    // A line of blanks is no record; a line "" is one with an empty field.
    const bool blank = record.line.find_first_not_of(" \t") == std::string::npos;
    if (!blank) records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::pair<int, std::string>> PrepareGridForCsv(TTableGrid& grid) {
  CheckHeaderRow(grid);
  std::vector<std::pair<int, std::string>> kept;
  bool asked = false;
  // Scanning starts at row 3, and only the first attribute other than right alignment is asked
  // about; asked stops both loops.
  for (int r = 3; r < static_cast<int>(grid.rows.size()) && !asked; ++r) {
    for (int c = FirstDataColumn; c < static_cast<int>(grid.rows[r].size()) && !asked; ++c) {
      const std::string& extra = grid.rows[r][c].extra;
      if (extra.empty() || extra == kRightAligned) continue;
      asked = true;
      if (AskYesNo("Do you want to keep " + extra + " for column " + grid.Cell(1, c).text)) {
        kept.push_back({c, extra});
      }
    }
  }
  // Clearing keeps rows 0 and 1 and empties the attributes of every remaining cell, title and
  // header included.
  if (grid.rows.size() > 2 && AskYesNo("Clear existing data?")) {
    grid.rows.resize(2);
    for (auto& row : grid.rows) {
      for (auto& cell : row) cell.extra.clear();
    }
  }
  return kept;
}

void ApplyKeptAttributes(TTableGrid& grid, const std::vector<std::pair<int, std::string>>& kept) {
  for (const auto& [column, extra] : kept) {
    for (int r = 1; r < static_cast<int>(grid.rows.size()); ++r) {
      std::string& cell = grid.Cell(r, column).extra;
      // An attribute already present is not added twice; otherwise it is appended after a blank to
      // every row from the header down, growing short rows.
      if (cell.find(extra) != std::string::npos) continue;
      cell = cell.empty() ? extra : cell + " " + extra;
    }
  }
}

std::string LoadCsvIntoGrid(TTableGrid& grid, const std::string& csv, bool fromCsv) {
  // A grid built from CSV is replaced below, so only an existing grid needs its header row.
  if (!fromCsv) CheckHeaderRow(grid);
  const std::vector<TCsvRecord> records = ReadCsvRecords(csv);
  if (records.empty()) ShowErrorAndAbort(kNoFieldNames);
  const TCsvRecord& names = records.front();
  for (const std::string& name : names.fields) {
    int number = 0;
    // A blank name, or one that reads as an integer, means the first line is data rather than
    // names.
    if (TrimBlanks(name).empty() || ParseInteger(name, INT_MIN, INT_MAX, number)) {
      ShowErrorAndAbort(names.line + "\r" + kNoFieldNames);
    }
  }
  std::string report;
  auto reportLine = [&report](const std::string& line) {
    report += (report.empty() ? "" : "\r") + line;
  };
  // At most MaxCsvFields fields are used; the rest are only reported below.
  const size_t used = std::min(names.fields.size(), MaxCsvFields);
  // The grid column that each field feeds (0 for none).
  std::vector<int> columns(used, 0);
  std::vector<bool> prices(used, false);
  if (fromCsv) {
    // The new grid holds its names in row 0, which is why its rows are later written from row 0.
    grid = TTableGrid();
    grid.Cell(0, KindColumn).text = "H";
    for (size_t f = 0; f < used; ++f) {
      columns[f] = FirstDataColumn + static_cast<int>(f);
      grid.Cell(0, columns[f]).text = std::string(TrimBlanks(names.fields[f]));
    }
  } else {
    std::set<int> fed;
    const auto& headings = grid.rows[1];
    for (size_t f = 0; f < used; ++f) {
      const std::string wanted = WithoutBlanks(names.fields[f]);
      for (int c = FirstDataColumn; c < static_cast<int>(headings.size()); ++c) {
        // The first heading that matches wins. A field with no match keeps column 0 and is dropped
        // from every record.
        if (WithoutBlanks(headings[c].text) == wanted) {
          columns[f] = c;
          break;
        }
      }
      if (columns[f] != 0) fed.insert(columns[f]);
      reportLine((columns[f] != 0 ? "Matched: " : "\xBB\xBB\xBB\xBB No match for ") +
                 names.fields[f]);
    }
    for (int c = FirstDataColumn; c < static_cast<int>(headings.size()); ++c) {
      // Headings that no field feeds are reported as errors but do not stop the load.
      if (!fed.count(c)) reportLine("Error: No input for " + headings[c].text);
    }
  }
  for (size_t f = used; f < names.fields.size(); ++f) {
    reportLine("\xBB\xBB\xBB\xBB No match for " + names.fields[f] + " (more than " +
               std::to_string(MaxCsvFields) + " fields)");
  }
  for (size_t f = 0; f < used; ++f) prices[f] = ContainsNoCase(names.fields[f], "Price");

  for (size_t r = 1; r < records.size(); ++r) {
    const TCsvRecord& record = records[r];
    // Only a message: the record is still added.
    if (record.fields.size() < 2 || TrimBlanks(record.fields[1]).empty()) {
      ShowMsg("Record " + record.fields[0] +
              " has blank second field.  Current input ilne is:\r" + record.line);
    }
    // Each record is appended as a new "D" row after the rows already there.
    const int row = static_cast<int>(grid.rows.size());
    grid.Cell(row, KindColumn).text = "D";
    // A short record leaves its remaining cells empty.
    for (size_t f = 0; f < used && f < record.fields.size(); ++f) {
      if (columns[f] == 0) continue;
      grid.Cell(row, columns[f]).text = prices[f] ? Price(record.fields[f]) : record.fields[f];
    }
  }
  return report;
}

std::string GridAsCsv(const TTableGrid& grid) {
  // The title row and columns 0 and 1 are not written.
  const int columns = grid.Columns();
  std::string out;
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    std::string line;
    for (int c = FirstDataColumn; c < columns; ++c) {
      const auto& cells = grid.rows[r];
      std::string text = c < static_cast<int>(cells.size()) ? cells[c].text : "";
      text = MultiReplace(text, "<B>|</B>|<I>|</I>|\r\n", "|||| ", false);
      // Every field is quoted, with inner quotes doubled.
      text = ReplaceAll(text, "\"", "\"\"", true);
      line += "\"" + text + "\",";
    }
    // Drops the final comma; a grid with no data columns writes empty lines.
    if (!line.empty()) line.pop_back();
    out += line + "\r\n";
  }
  return out;
}

std::string NextGridImageName(const std::string& imagesFolder) {
  int highest = 0;
  std::error_code error;
  // A missing folder sets error and leaves the loop empty, giving Grid0001.jpg.
  for (const auto& entry : std::filesystem::directory_iterator(imagesFolder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string upper = UpperCaseAnsi(name);
    // Names must start with GRID, end with .JPG, have at least 12 characters and contain no BAK.
    if (upper.compare(0, 4, "GRID") != 0 || upper.size() < 8 + 4 ||
        upper.compare(upper.size() - 4, 4, ".JPG") != 0 || upper.find("BAK") != std::string::npos) {
      continue;
    }
    // For example, Grid0007.jpg gives 7, and the next name is Grid0008.jpg.
    const std::string digits = name.substr(4, 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;  // "GridOld.jpg" and the like are not numbered
    }
    highest = std::max(highest, std::stoi(digits));
  }
  std::string number = std::to_string(highest + 1);
  // Pads to four digits, so 12 becomes "0012".
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return "Grid" + number + ".jpg";
}

}  // namespace quorrel
