// CSV files and the table grid: fields read, files loaded as a new table or under a
// grid's headings (Debian's and Ubuntu's release lists among them), the grid
// written out and read back, and the names proposed for pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Abort.h"
#include "sitebuild/TableCsv.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> Records(const std::string& csv) {
  std::vector<Fields> out;
  // Only the fields of each record are kept for comparison.
  for (const TCsvRecord& record : ReadCsvRecords(csv)) out.push_back(record.fields);
  return out;
}

// A grid's texts from row `from`, "|"-separated from the kind column on.
std::vector<std::string> Rows(const TTableGrid& grid, size_t from = 1) {
  std::vector<std::string> rows;
  for (size_t r = from; r < grid.rows.size(); ++r) {
    std::string line;
    for (size_t c = 1; c < grid.rows[r].size(); ++c) {
      line += (c > 1 ? "|" : "") + grid.rows[r][c].text;
    }
    rows.push_back(line);
  }
  return rows;
}

std::string LastMessage() {
  // An empty string is returned when no dialog was shown, rather than calling back() on an empty
  // list.
  return Dialogs().UncentredTexts().empty() ? "" : Dialogs().UncentredTexts().back();
}

TEST(TableCsvTest, ReadingFields) {
  struct Case {
    const char* what;
    const char* csv;
    std::vector<Fields> records;
  };
  const Case cases[] = {
      {"plain", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a quoted comma", "a,\"b, c\",d\n", {{"a", "b, c", "d"}}},
      {"doubled quotes inside quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"a quoted field across two lines", "a,\"one\ntwo\",b\nc,d\n",
       {{"a", "one\r\ntwo", "b"}, {"c", "d"}}},
      {"blanks after commas skipped", "a,  b,c  \n", {{"a", "b", "c  "}}},
      {"an empty last field", "a,b,\n", {{"a", "b", ""}}},
      {"blank lines left out, no final line end", "a\n\n  \nb", {{"a"}, {"b"}}},
      {"a quoted empty field is a record", "a\n\"\"\nb\n", {{"a"}, {""}, {"b"}}},
      {"CR alone ends a line", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Records(c.csv), c.records) << c.what;

  Dialogs().Clear();
  // An unclosed quote aborts, and the message gives the text read so far with its line end as
  // CRLF.
  EXPECT_THROW(ReadCsvRecords("a,\"open\nand on"), EAbort);
  EXPECT_EQ(LastMessage(), "End of file found within quoted string: open\r\nand on");
}

TEST(TableCsvTest, TheFirstLineMustNameTheFields) {
  struct Case {
    const char* csv;
    const char* message;
  };
  const Case cases[] = {
      {"Name,2024,Age\nx,y,z\n", "Name,2024,Age\rFirst line must contain field names."},
      {"Name,,Age\n", "Name,,Age\rFirst line must contain field names."},
  };
  for (const Case& c : cases) {
    Dialogs().Clear();
    TTableGrid grid;
    EXPECT_THROW(LoadCsvIntoGrid(grid, c.csv, true), EAbort) << c.csv;
    EXPECT_EQ(LastMessage(), c.message);
  }
}

TEST(TableCsvTest, DebianReleasesBecomeANewTable) {
  const std::string csv = ReadFile("/usr/share/distro-info/debian.csv");
  TTableGrid grid;
  Dialogs().Clear();
  // Loaded as a new table, the load reports nothing and asks nothing.
  EXPECT_EQ(LoadCsvIntoGrid(grid, csv, true), "");
  EXPECT_TRUE(Dialogs().Calls().empty());
  // The header goes into row 0 with kind H, so the grid has one row for each CSV record.
  const auto rows = Rows(grid, 0);
  EXPECT_EQ(rows[0], "H|version|codename|series|created|release|eol|eol-lts|eol-elts");
  // Buzz has no values for the last two fields, so its row is shorter than the header.
  EXPECT_EQ(rows[1], "D|1.1|Buzz|buzz|1993-08-16|1996-06-17|1997-06-05");
  EXPECT_EQ(rows.size(), ReadCsvRecords(csv).size());
  // Written from row 0: one header row, every row as wide as the header.
  const std::string markup = TableRows(grid, false, true);
  EXPECT_EQ(markup.rfind("<TR>\n<TH>version</TH>\n<TH>codename</TH>\n", 0), 0u) << markup;
  EXPECT_NE(markup.find("<TD>Buzz</TD>\n<TD>buzz</TD>\n<TD>1993-08-16</TD>\n<TD>1996-06-17</TD>\n"
                        "<TD>1997-06-05</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n</TR>"),
            std::string::npos)
      << markup;

  const std::string ubuntu = ReadFile("/usr/share/distro-info/ubuntu.csv");
  TTableGrid names;
  LoadCsvIntoGrid(names, ubuntu, true);
  // Column 2 holds the first field, so column 3 holds the second field of the first data row.
  EXPECT_EQ(names.Cell(1, 3).text, "Warty Warthog");
}

TEST(TableCsvTest, LoadingUnderTheGridsHeadings) {
  // Two of the file's fields match (whatever their case and blanks), one heading
  // has no field, and the others have no column.
  TTableGrid grid;
  grid.Cell(1, KindColumn).text = "H";
  grid.Cell(1, 2).text = "Code Name";
  grid.Cell(1, 3).text = "VERSION";
  grid.Cell(1, 4).text = "Price";
  Dialogs().Clear();
  const std::string report =
      LoadCsvIntoGrid(grid, ReadFile("/usr/share/distro-info/ubuntu.csv"), false);
  // The report lists the file's fields in their order, matched ones first as "Matched:" and the
  // rest behind a fixed marker, then each heading with no field as "Error:", all joined by \r.
  EXPECT_EQ(report,
            "Matched: version\rMatched: codename\r\xBB\xBB\xBB\xBB No match for series\r"
            "\xBB\xBB\xBB\xBB No match for created\r\xBB\xBB\xBB\xBB No match for release\r"
            "\xBB\xBB\xBB\xBB No match for eol\r\xBB\xBB\xBB\xBB No match for eol-server\r"
            "\xBB\xBB\xBB\xBB No match for eol-esm\r\xBB\xBB\xBB\xBB No match for eol-legacy\r"
            "Error: No input for Price");
  // The first data row fills the matched headings' columns, and the Price column stays empty.
  EXPECT_EQ(Rows(grid)[1], "D|Warty Warthog|4.10");

  // A grid without a header row takes nothing.
  TTableGrid data;
  data.Cell(1, KindColumn).text = "D";
  // Row 1 is a data row, so the grid has no headings to load under.
  EXPECT_THROW(LoadCsvIntoGrid(data, "a,b\n", false), EAbort);
  EXPECT_EQ(LastMessage(), "Must start with a header row giving the field names.");
}

TEST(TableCsvTest, PricesAndBlankSecondFields) {
  TTableGrid grid;
  Dialogs().Clear();
  LoadCsvIntoGrid(grid, "Item,Unit price\nReel,3.5\nJig,\nAir,&nbsp;\nHorn,12.25\n", true);
  // The second field is written with two decimals behind a fixed leading byte, while a blank field
  // stays blank and "&nbsp;" is left untouched.
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"D|Reel|\xA3" "3.50", "D|Jig|", "D|Air|&nbsp;",
                                                  "D|Horn|\xA3" "12.25"}));
  // The message is shown and the load goes on.
  EXPECT_EQ(Dialogs().UncentredTexts(),
            (std::vector<std::string>{
                "Record Jig has blank second field.  Current input ilne is:\rJig,"}));
}

TEST(TableCsvTest, FieldsPastTheFiftiethAreReportedAndIgnored) {
  std::string names, values;
  for (int i = 1; i <= 51; ++i) {
    names += (i > 1 ? "," : "") + std::string("F") + std::to_string(i);
    values += (i > 1 ? "," : "") + std::to_string(i);
  }
  TTableGrid grid;
  const std::string report = LoadCsvIntoGrid(grid, names + "\n" + values + "\n", true);
  // Only the first 50 fields get columns, and the 51st is reported with its reason.
  EXPECT_EQ(report, "\xBB\xBB\xBB\xBB No match for F51 (more than 50 fields)");
  EXPECT_EQ(grid.Columns(), FirstDataColumn + 50);
  // The last kept column holds the 50th value.
  EXPECT_EQ(grid.Cell(1, FirstDataColumn + 49).text, "50");
}

// Each row's texts as a list as wide as the widest row, so that a row written short
// and the same row padded compare equal.
std::vector<Fields> Cells(const TTableGrid& grid, size_t from) {
  std::vector<Fields> rows;
  for (size_t r = from; r < grid.rows.size(); ++r) {
    Fields row;
    // Each row is padded with empty texts up to Columns(), so a row written short compares equal
    // to the same row padded.
    for (int c = FirstDataColumn; c < grid.Columns(); ++c) {
      row.push_back(c < static_cast<int>(grid.rows[r].size()) ? grid.rows[r][c].text : "");
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(TableCsvTest, ExportedAndLoadedAgainGivesTheSameCells) {
  TTableGrid grid;
  LoadCsvIntoGrid(grid, ReadFile("/usr/share/distro-info/debian.csv"), true);
  // The form holds the header in row 1 and exports from there.
  grid.rows.insert(grid.rows.begin(), std::vector<TGridCell>());
  TTableGrid again;
  LoadCsvIntoGrid(again, GridAsCsv(grid), true);
  // The reloaded grid has its header in row 0, so it is compared from row 0 against the source
  // from row 1.
  EXPECT_EQ(Cells(again, 0), Cells(grid, 1));

  // Quotes and commas survive; bold and line ends do not.
  TTableGrid marked;
  marked.Cell(1, 2).text = "Name";
  marked.Cell(1, 3).text = "Note";
  marked.Cell(2, 2).text = "said \"hello\", twice";
  marked.Cell(2, 3).text = "<B>bold</B> and\r\nsecond line";
  EXPECT_EQ(GridAsCsv(marked),
            "\"Name\",\"Note\"\r\n\"said \"\"hello\"\", twice\",\"bold and second line\"\r\n");
  LoadCsvIntoGrid(again, GridAsCsv(marked), true);
  // Loading into a used grid starts afresh, since only the one data row comes back.
  EXPECT_EQ(Cells(again, 1), (std::vector<Fields>{{"said \"hello\", twice", "bold and second line"}}));
}

TEST(TableCsvTest, KeepingAttributesAndClearingTheGrid) {
  TTableGrid grid;
  grid.Cell(1, KindColumn).text = "H";
  grid.Cell(1, 2).text = "Name";
  grid.Cell(1, 3).text = "Price";
  for (int r = 2; r <= 3; ++r) {
    grid.Cell(r, KindColumn).text = "D";
    grid.Cell(r, 2).text = "x";
  }
  grid.Cell(3, 2).extra = "Style=\"Text-align: Right\"";  // not asked about
  grid.Cell(3, 3).extra = "Class=C_Music";
  Dialogs().Clear();
  // Two Yes answers: one to keep the Class of the Price column, one to clear the data.
  Dialogs().Answer({mrYes, mrYes});
  const auto kept = PrepareGridForCsv(grid);
  EXPECT_EQ(Dialogs().UncentredTexts(),
            (std::vector<std::string>{"Do you want to keep Class=C_Music for column Price",
                                      "Clear existing data?"}));
  ASSERT_EQ(kept.size(), 1u);
  // Clearing leaves rows 0 and 1, the header and nothing below it.
  EXPECT_EQ(grid.rows.size(), 2u);
  LoadCsvIntoGrid(grid, "Name,Price\nReel,3\n", false);
  ApplyKeptAttributes(grid, kept);
  EXPECT_EQ(grid.Cell(2, 3).extra, "Class=C_Music");
  // The kept Class is applied to each row of the column named Price, the heading included, while
  // the Style on Name is not kept.
  EXPECT_EQ(grid.Cell(1, 3).extra, "Class=C_Music");
  EXPECT_EQ(grid.Cell(2, 2).extra, "");
}

TEST(TableCsvTest, TheNextGridPictureName) {
  const std::string folder = SiteTestFolder() + "grid-images/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  EXPECT_EQ(NextGridImageName(folder), "Grid0001.jpg");
  for (const char* name : {"Grid0007.jpg", "GridOld.jpg", "Grid0009Bak.jpg", "grid0003.JPG"}) {
    WriteFile(folder + name, "");
  }
  // Only names of the form GridNNNN.jpg count, so GridOld.jpg and Grid0009Bak.jpg are passed over
  // and the next number follows 0007.
  EXPECT_EQ(NextGridImageName(folder), "Grid0008.jpg");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorrel::test
