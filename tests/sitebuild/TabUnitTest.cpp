// The table grid's model: a table read into the grid and written back, on small
// tables that show each rule of reading and writing.
#include <gtest/gtest.h>

#include "platform/Abort.h"
#include "sitebuild/TabUnit.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

// The table is read from offset 0, and GenGrid sets end past the table, which Read discards.
TTableGrid Read(const std::string& table) {
  size_t end = 0;
  return GenGrid(table, 0, end);
}

// The grid's cells, row by row, "|"-separated from column 1 (the kind) on.
std::vector<std::string> Rows(const TTableGrid& grid) {
  std::vector<std::string> rows;
  // Row 0 and column 0 are skipped, as the grid's cells count from 1 and column 1 holds the row's
  // kind, H or D.
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    std::string line;
    for (size_t c = 1; c < grid.rows[r].size(); ++c)
      line += (c > 1 ? "|" : "") + grid.rows[r][c].text;
    rows.push_back(line);
  }
  return rows;
}

TEST(TabUnitTest, ParseTableCellTokens) {
  const std::string text = "<TD Class=x ColSpan=3 Align=left>A &#233;<b>b</b></TD>";
  size_t pos = 0;
  // ParseTableCell reads one token at pos and moves pos past it, first the tag and on the next
  // call the content up to the next table tag.
  const TTableToken tag = ParseTableCell(text, pos, text.size());
  EXPECT_TRUE(tag.tag);
  EXPECT_EQ(tag.upper, "<TD CLASS=X COLSPAN=3 ALIGN=LEFT>");
  // The attributes other than ColSpan are kept as written, with the blank on each side of the
  // removed ColSpan left in place, so two blanks remain.
  EXPECT_EQ(tag.extra, "Class=x  Align=left");
  EXPECT_EQ(tag.colSpan, 3);
  const TTableToken content = ParseTableCell(text, pos, text.size());
  EXPECT_FALSE(content.tag);
  // The numeric entity is decoded to a single byte while the inline <b> tags are kept.
  EXPECT_EQ(content.content, "A \xE9<b>b</b>");
  // A TEXTAREA is content, not a tag of the table.
  const std::string pop =
      "Widget <Span Class=Info OnClick=\"Popup(1)\">Info</Span><TextArea Id=Pop1>Widget &mdash; "
      "Click to close\n\nSmall and blue</TextArea></TD>";
  pos = 0;
  const TTableToken info = ParseTableCell(pop, pos, pop.size());
  EXPECT_EQ(info.content, "Widget");  // the separator before the pop-up goes with it
  // The pop-up text is the TextArea's text after its first line and the blank line, and the Info
  // span and TextArea are not part of content.
  EXPECT_EQ(info.info, "Small and blue");
}

TEST(TabUnitTest, ReadingRows) {
  struct Case {
    const char* what;
    const char* table;
    std::vector<std::string> rows;
  };
  // A cell covered by a RowSpan shows "=" in the grid.
  const Case cases[] = {
      {"header and data",
       "<Table>\n<TR><TH>A</TH><TH>B</TH></TR>\n<TR><TD>1</TD><TD>2</TD></TR>\n</Table>",
       {"H|A|B", "D|1|2"}},
      // RowSpan=3 covers only the next row: the row after is an ordinary cell.
      {"a RowSpan covers one row",
       "<Table><TR><TD "
       "RowSpan=3>x</TD><TD>a</TD></TR><TR><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD></TR></Table>",
       {"D|x|a", "D|=|b", "D|c|d"}},
      {"a RowSpan in the last column",
       "<Table><TR><TD>a</TD><TD RowSpan=2>z</TD></TR><TR><TD>b</TD></TR></Table>",
       {"D|a|z", "D|b|="}},
      {"clean-up",
       "<Table><TR><TD>a<br>b &amp; c&nbsp; d</TD><TD>&nbsp;</TD><TD><Img Src=\"images/cat.jpg\" "
       "Alt=\"\"></TD></TR></Table>",
       {"D|a\r\nb & c  d||cat.jpg"}},
      // Found in libvorbis's pages: a line end is white space, and a cell may be left open.
      {"a line end inside a cell keeps words and tags apart",
       "<Table><TR><TD>the file\nis <a\nhref=\"x.html\">x</a></TD></TR></Table>",
       {"D|the file is <a href=\"x.html\">x</a>"}},
      {"a cell left open", "<Table><TR><TD>a<TD>b</TD></TR></Table>", {"D|a|b"}},
      {"self-named links",
       "<Table><TR><TD><A Href=\"mailto:a@b.org\">a@b.org</A></TD><TD><A "
       "Href=\"http://www.x.org\">www.x.org</A></TD></TR></Table>",
       {"D|a@b.org|www.x.org"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(Read(c.table)), c.rows) << c.what;
  }
}

TEST(TabUnitTest, TablesItCannotRead) {
  struct Case {
    const char* table;
    const char* message;
  };
  const Case cases[] = {
      {"<Table><TD>x</TD></Table>", "Expected <TR> but found <TD>"},
      {"<Table><TR><TD>x</TD>\n</Table>", "The table ends inside a row or cell."},
      {"<Table><TR><TD>a<Table><TR><TD>b</TD></TR></Table></TD></TR></Table>",
       "Nested tables cannot be edited in the grid."},
  };
  for (const Case& c : cases) {
    Dialogs().Clear();
    // Each case throws EAbort after showing its message, so the last dialog text is that message.
    EXPECT_THROW(Read(c.table), EAbort) << c.table;
    ASSERT_FALSE(Dialogs().UncentredTexts().empty());
    EXPECT_EQ(Dialogs().UncentredTexts().back(), c.message) << c.table;
  }
  std::string wide = "<Table><TR>";
  for (int i = 0; i < 98; ++i) wide += "<TD>x</TD>";
  // 98 cells in a row are accepted, and one more is refused with the columns message.
  EXPECT_NO_THROW(Read(wide + "</TR></Table>"));
  Dialogs().Clear();
  EXPECT_THROW(Read(wide + "<TD>y</TD></TR></Table>"), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Sorry - too many columns in grid.");
}

TEST(TabUnitTest, CellMarkup) {
  struct Case {
    const char* text;
    bool targetBlank;
    const char* markup;
  };
  const Case cases[] = {
      {"fish & chips", false, "fish &amp; chips"},
      {"caf&eacute; &#163;3", false, "caf&eacute; &#163;3"},
      {"two  blanks\r\nline", false, "two&nbsp; blanks<Br>line"},
      {"www.example.org", false, "<A Href=\"http://www.example.org\">http://www.example.org</A>"},
      {"See https://e.org/a.", false, "See <A Href=\"https://e.org/a\">https://e.org/a</A>."},
      {"http://e.org", true, "<A Href=\"http://e.org\" Target=_blank>http://e.org</A>"},
      {"Write to ann@example.org today", false,
       "Write to <A Href=\"mailto:ann@example.org\">ann@example.org</A> today"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellMarkup(c.text, c.targetBlank), c.markup) << c.text;
}

TEST(TabUnitTest, WritingRows) {
  TTableGrid grid = Read(
      "<Table><TR><TH>Title</TH><TH></TH><TH></TH></TR><TR><TD Class=C_Music ColSpan=2>a</TD><TD>"
      "</TD></TR><TR><TD>x.jpg</TD><TD>=</TD><TD>c</TD></TR></Table>");
  // The empty header cells after Title merge into ColSpan=3, and ColSpan is written before the
  // cell's other attributes.
  EXPECT_EQ(TableRows(grid, false, false),
            "<TR>\n<TH ColSpan=3>Title</TH>\n</TR>\n"
            "<TR>\n<TD ColSpan=2 Class=C_Music>a</TD>\n<TD>&nbsp;</TD>\n</TR>\n"
            "<TR>\n<TD Class=Img><Img Src=\"images/x.jpg\" Alt=\"\"></TD>\n<TD>c</TD>\n</TR>\n");
  // With the second argument true, an empty cell is written empty.
  EXPECT_NE(TableRows(grid, true, false).find("<TD></TD>"), std::string::npos);
  grid.Cell(2, KindColumn).text = "X";
  EXPECT_THROW(TableRows(grid, false, false), EAbort);
  // The kind column must hold H or D, and the message names the 1-based row.
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Row 2:\rFirst column must be \"H\" or \"D\".");
}

// Read, written, read again: the same grid, spans and pop-ups included.
TEST(TabUnitTest, RoundTrips) {
  const char* tables[] = {
      "<Table><TR><TH>A</TH><TH>B</TH></TR><TR><TD "
      "ColSpan=2>both</TD></TR><TR><TD>1</TD><TD>2</TD></TR></Table>",
      "<Table><TR><TD RowSpan=2>x</TD><TD>a</TD></TR><TR><TD>b</TD></TR></Table>",
      "<Table><TR><TH>Name</TH><TH>Price</TH></TR><TR><TD>Widget &nbsp; <Span Class=Info "
      "OnClick=\"Popup(1)\">Info</Span><TextArea Id=Pop1 Class=Hidden OnClick=\"Hide(1)\">Widget "
      "&mdash; Click to close\n\nSmall</TextArea></TD><TD>3</TD></TR></Table>",
  };
  for (const char* table : tables) {
    const TTableGrid grid = Read(table);
    const std::string written = "<Table>\n" + TableRows(grid, false, false) + "</Table>";
    EXPECT_EQ(Rows(Read(written)), Rows(grid)) << table << "\n" << written;
  }
  // Reading pop-ups adds an Info column, headed "Info", that holds each pop-up's text.
  const TTableGrid popups = Read(tables[2]);
  EXPECT_GT(popups.infoColumn, 0);
  EXPECT_EQ(Rows(popups), (std::vector<std::string>{"H|Name|Price|Info", "D|Widget|3|Small"}));
  // On writing, the title line and blank line are put back in the TextArea with CRLF line ends.
  EXPECT_NE(TableRows(popups, false, false).find("Click to close\r\n\r\nSmall</TextArea>"),
            std::string::npos);
}

TEST(TabUnitTest, TheRowsGoBackIntoThePage) {
  const std::string page =
      "<p>before</p>\n<Table Class=t><tr><td>old  one</td></tr></Table>\n<p>after</p>\n";
  const size_t start = TableStartAt(page, 0);
  size_t end = 0;
  const TTableGrid grid = GenGrid(page, start, end);
  // Only the rows between the table's opening tag and </Table> are replaced, so Class=t and the
  // text around the table stay.
  EXPECT_EQ(WithTableRows(page, start, end, TableRows(grid, false, false)),
            "<p>before</p>\n<Table Class=t>\n<TR>\n<TD>old&nbsp; "
            "one</TD>\n</TR>\n</Table>\n<p>after</p>\n");
}

TEST(TabUnitTest, TheTableAtTheCaret) {
  const std::string page = "<p>\n<Table id=a>\n</Table>\n<p>\n<table id=b>\n</table>\n";
  EXPECT_EQ(TableStartAt(page, 0), page.find("<Table"));
  // A caret inside a table gives that table's start.
  EXPECT_EQ(TableStartAt(page, page.find("id=b") + 2), page.find("<table"));
  // A caret between tables gives the table before it.
  EXPECT_EQ(TableStartAt(page, page.find("<p>\n<table")), page.find("<Table"));
  // A page with no table gives npos.
  EXPECT_EQ(TableStartAt("<p>none</p>", 3), std::string::npos);
}

}  // namespace
}  // namespace quorrel::test
