// Where the grid editor finds its table in a page, and a table rewritten with no
// window, on small pages that show each rule.
#include <gtest/gtest.h>

#include "sitebuild/TableInPage.h"
#include "support/AbortMessage.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

const char kTwoTables[] =
    "<p>\n<Table id=a><TR><TD>1</TD></TR></Table>\n<p>x</p>\n"
    "<table id=b><TR><TD>2</TD></TR></table>\n";

TEST(TableInPageTest, TheTableToEdit) {
  const std::string page = kTwoTables;
  struct Case {
    std::string text;
    size_t caret;
    size_t start;
    std::string left;  // the text after the search
  } cases[] = {
      {page, 0, page.find("<Table"), page},
      {page, page.find("<p>x"), page.find("<Table"), page},
      {page, page.find("id=b"), page.find("<table"), page},
      {page, page.size(), page.find("<table"), page},
      // A position mark wins over the caret, and goes with the line end after it.
      {"<p>\n\x02\n" + page, page.size(), 4, "<p>\n" + page},
      {"<p>\n\x02\r\n" + page, 0, 4, "<p>\n" + page},
      {"<p>\n\x02" + page, 0, 4, "<p>\n" + page},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    bool markRemoved = false;
    EXPECT_EQ(FindTableToEdit(text, c.caret, "page.htm", markRemoved), c.start) << c.text;
    EXPECT_EQ(text, c.left);
    EXPECT_EQ(markRemoved, c.text != c.left);
  }
}

TEST(TableInPageTest, PagesWithoutATableToEdit) {
  struct Case {
    std::string text;
    std::string message;
    int helpContext;
  } cases[] = {
      {"<p>No table</p>\n", "page.htm\rNo tables in page.", 31510},
      // Every table must have a row after it, not only the one at the caret.
      {"<Table><TR><TD>1</TD></TR></Table>\n<Table></Table>\n", "The text:\r<TR>\rwas not found",
       0},
  };
  for (const Case& c : cases) {
    Dialogs().Clear();
    if (c.helpContext) Dialogs().Answer(6);
    std::string text = c.text;
    bool markRemoved = false;
    const std::string message =
        AbortMessage([&] { FindTableToEdit(text, 0, "page.htm", markRemoved); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(Dialogs().Calls().front().helpContext, c.helpContext);
    EXPECT_EQ(text, c.text);
  }
}

TEST(TableInPageTest, ATableRewrittenWithoutAWindow) {
  const std::string page = kTwoTables;
  EXPECT_EQ(RegenerateTable(page, page.find("<table"), false),
            page.substr(0, page.find("<TR><TD>2")) + "\n<TR>\n<TD>2</TD>\n</TR>\n</table>\n");
  // A position that is no table's start rewrites the page's first table.
  EXPECT_EQ(RegenerateTable(page, 1, false),
            "<p>\n<Table id=a>\n<TR>\n<TD>1</TD>\n</TR>\n</Table>\n<p>x</p>\n"
            "<table id=b><TR><TD>2</TD></TR></table>\n");
  // A table the reader refuses stops with its message; nothing is returned.
  Dialogs().Clear();
  EXPECT_EQ(AbortMessage([] {
              RegenerateTable(
                  "<Table><TR><TD><Table><TR><TD>in</TD></TR></Table></TD></TR></Table>", 0, false);
            }),
            "Nested tables cannot be edited in the grid.");
}

}  // namespace
}  // namespace quorrel::test
