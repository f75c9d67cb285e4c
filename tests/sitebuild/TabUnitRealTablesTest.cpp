// Real tables from Debian read into the grid and written back: libvorbis's pages
// (old unquoted markup) come back as markup tidy accepts and read back to the same
// grid; libjack's doxygen tables keep their column spans, and its nested tables are
// refused; valgrind's row spans survive.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <functional>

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

// Every table of the pages in and below a folder that holds no other table and that
// the grid reads (a table it refuses says why and is passed over): the page's name,
// the table's text and its grid.
using TEachTable =
    std::function<void(const std::string& page, const std::string& table, const TTableGrid& grid)>;
void ForEachReadTable(const std::string& folder, const TEachTable& each) {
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
        continue;
      }
      each(entry.path().filename().string(), page.substr(start, end - start), grid);
    }
  }
}

size_t CountNoCase(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = PosNoCase(part, text); at > 0; at = PosNoCase(part, text, at + 1)) ++count;
  return count;
}

TEST(TabUnitRealTablesTest, LibVorbisTablesComeBackAsTheSameGrid) {
  const std::string folder = "/usr/share/doc/libvorbis-dev/html/";
  ASSERT_TRUE(Installed(folder, "libvorbis-dev"));
  int tables = 0;
  ForEachReadTable(folder, [&](const std::string&, const std::string&, const TTableGrid& grid) {
    const std::string written = "<Table>\n" + TableRows(grid, false, false) + "</Table>";
    EXPECT_EQ(TidyErrors(written), "") << written;
    size_t again = 0;
    EXPECT_EQ(Rows(GenGrid(written, 0, again)), Rows(grid)) << written;
    ++tables;
  });
  EXPECT_GT(tables, 50);
}

TEST(TabUnitRealTablesTest, LibJackKeepsSpansAndRefusesNestedTables) {
  const std::string folder = "/usr/share/doc/libjack-dev/HTML/";
  ASSERT_TRUE(Installed(folder, "libjack-dev"));
  size_t spans = 0;
  ForEachReadTable(
      folder, [&](const std::string& page, const std::string& table, const TTableGrid& grid) {
        const std::string written = TableRows(grid, false, false);
        spans += CountNoCase(table, "colspan");
        EXPECT_GE(CountNoCase(written, "colspan"), CountNoCase(table, "colspan")) << page << "\n"
                                                                                  << written;
      });
  EXPECT_GT(spans, 10u);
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
  int spanned = 0;
  ForEachReadTable("/usr/share/doc/valgrind/html/",
                   [&](const std::string& page, const std::string& table, const TTableGrid& grid) {
                     if (page != "drd-manual.html" || table.find("rowspan") == std::string::npos)
                       return;
                     const std::string written =
                         "<Table>\n" + TableRows(grid, false, false) + "</Table>";
                     size_t again = 0;
                     EXPECT_EQ(Rows(GenGrid(written, 0, again)), Rows(grid)) << written;
                     ++spanned;
                   });
  EXPECT_GT(spanned, 0);
}

}  // namespace
}  // namespace quorrel::test
