// Real tables from Debian read into the grid and written back: libvorbis's pages
// (old unquoted markup) come back as markup tidy accepts and read back to the same
// grid; libjack's doxygen tables keep their column spans, and its nested tables are
// refused; valgrind's row spans survive.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "platform/Abort.h"
#include "shell/FastStrings.h"
#include "sitebuild/TabUnit.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Rows(const TTableGrid& grid) {
  std::vector<std::string> rows;
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    std::string line;
    for (size_t c = 1; c < grid.rows[r].size(); ++c) {
      line += (c > 1 ? "|" : "") + grid.rows[r][c].text;
      if (grid.rows[r][c].colSpan > 1) line += "{" + std::to_string(grid.rows[r][c].colSpan) + "}";
    }
    rows.push_back(line);
  }
  return rows;
}

// The page as the editor's HTML working copy.
std::string WorkingCopy(const std::string& path) {
  return ReplaceAll(InstalledFile(path, "a documentation package"), "\r\n", "\n", true);
}

// The start of every table of a page that holds no other table.
std::vector<size_t> PlainTables(const std::string& page) {
  std::vector<size_t> starts;
  for (size_t at = PosNoCase("<table", page); at > 0; at = PosNoCase("<table", page, at + 1)) {
    const size_t end = PosNoCase("</table", page, at + 1);
    const size_t next = PosNoCase("<table", page, at + 1);
    if (end > 0 && (next == 0 || next > end)) starts.push_back(at - 1);
  }
  return starts;
}

// tidy's verdict on a page holding the table: "" when it reports no error.
std::string TidyErrors(const std::string& table) {
  QProcess tidy;
  tidy.start("tidy", {"-q", "-e", "--show-warnings", "no"});
  const std::string page =
      "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n" + table + "\n</body></html>\n";
  tidy.write(page.data(), static_cast<qint64>(page.size()));
  tidy.closeWriteChannel();
  tidy.waitForFinished(30000);
  return tidy.readAllStandardError().toStdString();
}

TEST(TabUnitRealTablesTest, LibVorbisTablesComeBackAsTheSameGrid) {
  const std::string folder = "/usr/share/doc/libvorbis-dev/html/";
  ASSERT_TRUE(Installed(folder, "libvorbis-dev"));
  int tables = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = WorkingCopy(entry.path().string());
    for (size_t start : PlainTables(page)) {
      SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(start));
      size_t end = 0;
      TTableGrid grid;
      try {
        grid = GenGrid(page, start, end);
      } catch (const EAbort&) {
        continue;  // a table the grid refuses says why; the page is not changed
      }
      const std::string written = "<Table>\n" + TableRows(grid, false, false) + "</Table>";
      EXPECT_EQ(TidyErrors(written), "") << written;
      size_t again = 0;
      EXPECT_EQ(Rows(GenGrid(written, 0, again)), Rows(grid)) << written;
      ++tables;
    }
  }
  EXPECT_GT(tables, 50);
}

TEST(TabUnitRealTablesTest, LibJackKeepsSpansAndRefusesNestedTables) {
  const std::string folder = "/usr/share/doc/libjack-dev/HTML/";
  ASSERT_TRUE(Installed(folder, "libjack-dev"));
  int spans = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = WorkingCopy(entry.path().string());
    for (size_t start : PlainTables(page)) {
      size_t end = 0;
      TTableGrid grid;
      try {
        grid = GenGrid(page, start, end);
      } catch (const EAbort&) {
        continue;
      }
      const std::string written = TableRows(grid, false, false);
      const std::string original = page.substr(start, end - start);
      for (size_t at = PosNoCase("colspan=\"2\"", original); at > 0;
           at = PosNoCase("colspan=\"2\"", original, at + 1)) {
        ++spans;
      }
      size_t spansOriginal = 0, spansWritten = 0;
      for (size_t at = PosNoCase("colspan", original); at > 0;
           at = PosNoCase("colspan", original, at + 1)) {
        ++spansOriginal;
      }
      for (size_t at = PosNoCase("colspan", written); at > 0;
           at = PosNoCase("colspan", written, at + 1)) {
        ++spansWritten;
      }
      EXPECT_GE(spansWritten, spansOriginal) << entry.path().filename() << "\n" << written;
    }
  }
  EXPECT_GT(spans, 10);
  for (const char* name : {"group__Metadata.html", "group__TimeFunctions.html"}) {
    const std::string page = WorkingCopy(folder + name);
    bool refused = false;
    for (size_t at = PosNoCase("<table", page); at > 0 && !refused;
         at = PosNoCase("<table", page, at + 1)) {
      size_t end = 0;
      try {
        GenGrid(page, at - 1, end);
      } catch (const EAbort&) {
        refused =
            Dialogs().UncentredTexts().back() == "Nested tables cannot be edited in the grid.";
      }
    }
    EXPECT_TRUE(refused) << name;
  }
}

TEST(TabUnitRealTablesTest, ValgrindRowSpansSurvive) {
  const std::string page = WorkingCopy("/usr/share/doc/valgrind/html/drd-manual.html");
  int spanned = 0;
  for (size_t start : PlainTables(page)) {
    size_t end = 0;
    TTableGrid grid;
    try {
      grid = GenGrid(page, start, end);
    } catch (const EAbort&) {
      continue;
    }
    if (page.substr(start, end - start).find("rowspan") == std::string::npos) continue;
    const std::string written = "<Table>\n" + TableRows(grid, false, false) + "</Table>";
    size_t again = 0;
    EXPECT_EQ(Rows(GenGrid(written, 0, again)), Rows(grid)) << written;
    ++spanned;
  }
  EXPECT_GT(spanned, 0);
}

}  // namespace
}  // namespace quorrel::test
