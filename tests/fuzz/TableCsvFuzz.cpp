// libFuzzer target: any CSV text, however malformed, is read into records, loaded
// as a new table and under a grid's headings, written out as CSV and loaded again
// - or stopped with a message - without a crash, an overrun or a hang; what was
// written out reads back as the same cells.
// Built and run by scripts/fuzz, outside the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Abort.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/FastStrings.h"
#include "sitebuild/TableCsv.h"
#include "fuzz/OkDialogs.h"

namespace {

// The data cells of rows from `from` on, every row as wide as the grid.
std::string Cells(const quorrel::TTableGrid& grid, size_t from) {
  std::string out;
  for (size_t r = from; r < grid.rows.size(); ++r) {
    for (int c = quorrel::FirstDataColumn; c < grid.Columns(); ++c) {
      out += (c < static_cast<int>(grid.rows[r].size()) ? grid.rows[r][c].text : "") + '\x1F';
    }
    out += '\x1E';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quorrel::fuzz::OkDialogs dialogs;
  quorrel::SetUserDialogs(&dialogs);
  quorrel::ResetRegisteredState();
  const std::string csv(reinterpret_cast<const char*>(data), size);
  try {
    quorrel::ReadCsvRecords(csv);
    quorrel::TTableGrid grid;
    quorrel::LoadCsvIntoGrid(grid, csv, true);
    // Under headings: the new table's own header as the grid's first row.
    quorrel::TTableGrid headed = grid;
    headed.rows.insert(headed.rows.begin(), std::vector<quorrel::TGridCell>());
    quorrel::TTableGrid loaded = headed;
    quorrel::LoadCsvIntoGrid(loaded, csv, false);
    // Written out and read again: the same cells, unless export cleaned them (bold,
    // italic and line ends) or a price column formats its values once more.
    bool comparable = true;
    for (size_t r = 1; r < headed.rows.size(); ++r) {
      for (const quorrel::TGridCell& cell : headed.rows[r]) {
        if (cell.text.find_first_of("<\r\n") != std::string::npos) comparable = false;
        if (r == 1 && quorrel::ContainsNoCase(cell.text, "Price")) comparable = false;
      }
    }
    quorrel::TTableGrid again;
    quorrel::LoadCsvIntoGrid(again, quorrel::GridAsCsv(headed), true);
    if (comparable && Cells(again, 0) != Cells(headed, 1)) std::abort();
  } catch (const quorrel::EAbort&) {
  }
  return 0;
}
