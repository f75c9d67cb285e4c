// The table grid's model on a large table: 2,000 rows of 8 cells whose texts are
// lines of Debian's licence texts (with "&", addresses and line breaks), read into
// the grid and written back, then the written table read again.
//   bench_table_grid
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "RealMaterial.h"
#include "sitebuild/TabUnit.h"

int main() {
  using namespace quorrel;
  const std::string licence = bench::Slurp("/usr/share/common-licenses/GPL-3");
  bench::Need(!licence.empty(), "/usr/share/common-licenses/GPL-3 (base-files)");
  std::vector<std::string> lines;
  // Splits on '\n' and drops empty lines (end equal to pos); a last line without a line end is
  // kept, and any '\r' stays in its line.
  for (size_t pos = 0; pos < licence.size();) {
    size_t end = licence.find('\n', pos);
    if (end == std::string::npos) end = licence.size();
    if (end > pos) lines.push_back(licence.substr(pos, end - pos));
    pos = end + 1;
  }
  // A header row of eight TH cells, one for each data column.
  std::string table =
      "<Table>\n<TR><TH>A</TH><TH>B</TH><TH>C</TH><TH>D</TH><TH>E</TH><TH>F</TH>"
      "<TH>G</TH><TH>H</TH></TR>\n";
  size_t line = 0;
  // Each cell takes the next two licence lines joined by "<br>"; the counter wraps modulo the
  // number of lines, so 2,000 rows of 8 cells use 32,000 lines and cycle through the licence many
  // times.
  for (int row = 0; row < 2000; ++row) {
    table += "<TR>";
    for (int cell = 0; cell < 8; ++cell) {
      const std::string& first = lines[line++ % lines.size()];
      const std::string& second = lines[line++ % lines.size()];
      table += "<TD Class=C_Music>" + first + "<br>" + second + "</TD>";
    }
    table += "</TR>\n";
  }
  table += "</Table>\n";
  const auto start = std::chrono::steady_clock::now();
  size_t end = 0;
  // end is handed to GenGrid and not read afterwards; the timing covers only the read into the
  // grid.
  const TTableGrid grid = GenGrid(table, 0, end);
  const auto read = std::chrono::steady_clock::now();
  // The rows are wrapped in the same Table tags as the input, so the second read meets a table of
  // the same shape.
  const std::string written = "<Table>\n" + TableRows(grid, false, false) + "</Table>\n";
  const auto wrote = std::chrono::steady_clock::now();
  size_t again = 0;
  const TTableGrid second = GenGrid(written, 0, again);
  const auto reread = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  // One is taken off for the header row, so a grid with a row per TR prints 2000.
  std::printf("table: %zu rows, %.2f MB\n", grid.rows.size() - 1, table.size() / 1e6);
  std::printf("read into the grid: %.1f ms; written back: %.1f ms; read again: %.1f ms\n",
              ms(start, read), ms(read, wrote), ms(wrote, reread));
  // Only the row counts are compared for "same grid"; the cells themselves are not checked.
  std::printf("read and regenerated: %.1f ms (same grid again: %s)\n", ms(start, wrote),
              second.rows.size() == grid.rows.size() ? "yes" : "no");
  return 0;
}
