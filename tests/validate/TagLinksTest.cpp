// The tag checker on what a page links and names: its style sheets (found, missing,
// kept while unchanged), link values as a browser needs them, "#" references, ids
// and classes against each other and against the style sheets' selectors.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>

#include "platform/Paths.h"
#include "shell/Hooks.h"
#include "shell/ShellState.h"
#include "validate/LinkChecker.h"
#include "validate/SiteCss.h"
#include "validate/TagTestKit.h"

namespace quorrel::test {
namespace {

std::string HeadWith(const std::string& links) {
  return "<HTML>\n<Head>\n<Title>t</Title>\n" + links +
         "</Head>\n<Body>\n<P>a</P>\n</Body>\n</HTML>\n";
}

class TagLinksTest : public TagCheckerTest {
 protected:
  void SetUp() override {
    TagCheckerTest::SetUp();
    CheckSelectorListHook.Set([this](const std::string& sheets) {
      asked.push_back(sheets);
      return definitions;
    });
  }
  void TearDown() override {
    CheckSelectorListHook.Set([](const std::string& sheets) { return CheckSelectorList(sheets); });
    MainMenu().SetChecked("CheckRefs", true);
    ValidationPass = 0;
    TagCheckerTest::TearDown();
  }
  // Each line of the list with the site's folder in front.
  std::string InSite(const std::string& sheets) const {
    std::string full;
    for (size_t from = 0, end; (end = sheets.find("\r\n", from)) != std::string::npos;
         from = end + 2) {
      full += site + sheets.substr(from, end - from) + "\r\n";
    }
    return full;
  }

  std::vector<std::string> asked;  // what the selector check was given
  std::string definitions;         // and what it gives
};

// The sheets in the order the links are visited: from the first "Rel=stylesheet" on,
// each next one, a quoted "Rel=\"stylesheet" only where no bare one follows.
TEST_F(TagLinksTest, TheStyleSheetsAPageLinks) {
  for (const char* name : {"a.css", "b.css", "c.css", "style.css", "sub/d.css"})
    Write(name, "p { }\n");
  struct Case {
    const char* what;
    std::string links;
    std::string sheets;  // as handed to the selector check, "" when it is not asked
  };
  const Case cases[] = {
      {"one sheet", "<Link Rel=stylesheet Href=\"a.css\">\n", "a.css\r\n"},
      {"quoted and bare mixed",
       "<Link Rel=\"stylesheet\" Href=\"a.css\">\n<Link Rel=stylesheet Href=\"b.css\">\n"
       "<Link Rel=\"stylesheet\" Href=\"c.css\">\n",
       "b.css\r\nc.css\r\n"},
      {"quoted only",
       "<Link Rel=\"stylesheet\" Href=\"a.css\">\n<Link Rel=\"StyleSheet\" Href=\"b.css\">\n",
       "a.css\r\nb.css\r\n"},
      {"the web's own and repeats passed over",
       "<Link Rel=stylesheet Href=\"//cdn.example/x.css\">\n<Link Rel=stylesheet "
       "Href=\"https://example.com/y.css\">\n<Link Rel=stylesheet Href=\"a.css\">\n"
       "<Link Rel=stylesheet Href=\"./a.css\">\n<Link Rel=stylesheet Href=\"sub/d.css\">\n",
       "a.css\r\nsub/d.css\r\n"},
      {"no Href in quotes on the line", "<Link Rel=stylesheet Href=a.css>\n", ""},
      {"none", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked.clear();
    const TChecked checked = Check(HeadWith(c.links));
    EXPECT_TRUE(checked.passed);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
    if (!checked.passed) continue;
    if (c.sheets.empty()) {
      EXPECT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], InSite(c.sheets));
    }
  }
  // A sheet linked in another letter case is found; its link is then refused, as a
  // Unix server would not find it.
  asked.clear();
  Dialogs().Answer(mrOk);
  const TChecked other = Check(HeadWith("<Link Rel=stylesheet Href=\"Style.CSS\">\n"), "other.htm");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], InSite("style.css\r\n"));
  EXPECT_FALSE(other.passed);
  ExpectBox(other,
            "other.htm\rDifference in case will be a problem on a Unix server.\r    Server "
            "name:\tstyle.css\r    Local name:\tStyle.CSS");
  EXPECT_EQ(other.caret, CurrentText.find("Href=\"Style"));
}

TEST_F(TagLinksTest, AMissingStyleSheet) {
  const std::string page = HeadWith("<Link Rel=stylesheet Href=\"Missing.css\">\n");
  TChecked checked = Check(page);
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, "Style sheet not found:\n" + site + "Missing.css");
  EXPECT_EQ(checked.caret, CurrentText.find("Missing.css"));
  EXPECT_TRUE(asked.empty());

  // Not where the server window checks, nor as the site's menus are updated, nor in
  // a page with a base tag.
  for (const char* command : {ServerWindowCommand, UpdateMenuCommand}) {
    checked = Check(page, std::string(command) + ".htm", command);
    EXPECT_TRUE(checked.passed) << command;
    EXPECT_TRUE(checked.boxes.empty()) << command << checked.boxes[0].text;
  }
  checked = Check(HeadWith("<Base Href=\"http://example.com/\">\n<Link Rel=stylesheet "
                           "Href=\"Missing.css\">\n"),
                  "based.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty());
}

// The first sheet is read once, and again only when the file changes.
TEST_F(TagLinksTest, TheFirstSheetIsKeptWhileItIsUnchanged) {
  const std::string sheet = Write("style.css", "p { color: red }\n");
  const std::string page = HeadWith("<Link Rel=stylesheet Href=\"style.css\">\n");
  const auto redate = [&](time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(NativePath(sheet).c_str(), &times), 0);
  };
  redate(1000000000);
  Check(page);
  EXPECT_EQ(CachedStyleSheet, "p { color: red }\r\n");
  // The same size and date: the text kept is not read again.
  Write("style.css", "p { color: tan }\n");
  redate(1000000000);
  Check(page, "again.htm");
  EXPECT_EQ(CachedStyleSheet, "p { color: red }\r\n");
  // Dated anew: read again.
  redate(1000000060);
  Check(page, "later.htm");
  EXPECT_EQ(CachedStyleSheet, "p { color: tan }\r\n");
}

// What the link values become: the query as HTML writes it, blanks as a browser
// reads them, and the blank ones refused.
TEST_F(TagLinksTest, LinkValues) {
  struct Case {
    const char* what;
    std::string body;
    std::string expected;  // "" when the body stays as it is
    std::string box;       // "" none
    const char* page = "page.htm";
  };
  const Case cases[] = {
      {"the query's \"&\"", "<A Href=\"x.php?a=1&b=2&amp;c=3&#38;d&quot;e&amp;quot;f\">a</A>\n",
       "<A Href=\"x.php?a=1&amp;b=2&amp;c=3&#38;d&quot;e&quot;f\">a</A>\n", ""},
      {"a bar in the query only", "<A Href=\"a|b.php?x|y\">a</A>\n",
       "<A Href=\"a|b.php?x%7Cy\">a</A>\n", ""},
      {"before the query nothing", "<A Href=\"a&b.htm\">a</A>\n", "", ""},
      {"blanks", "<A Href=\"my page.htm#a b\">a</A>\n<Img Src=\"a b.png\" Alt=x>\n",
       "<A Href=\"my%20page.htm#a%20b\">a</A>\n<Img Src=\"a%20b.png\" Alt=x>\n", ""},
      {"a script's blanks", "<A Href=\"javascript:go(1, 2)\">a</A>\n", "", ""},
      {"a server block's blanks", "<A Href=\"a b.asp?x=<%= y z %>\">a</A>\n<% x %>\n",
       "<A Href=\"a%20b.asp?x=<%= y z %>\">a</A>\n<% x %>\n", "", "page.asp"},
      {"a blank Href", "<A Href=\"\">a</A>\n", "", Centred("Blank Href.  Use Href=\"#\" instead.")},
      {"a blank Action", "<Form Action=\"\">\n</Form>\n", "", Centred("Blank Action")},
      {"a blank first", "<A Href=\" x.htm\">a</A>\n", "", "URL starts with a blank:\r\" x.htm\""},
      {"a blank Src is the IMG step's", "<Img Src=\"\" Alt=x>\n", "",
       "Missing or blank Src attribute in Img tag - use Src=\"#\""},
  };
  // The image with blanks in its name: a 1 by 1 GIF, whose tag needs no sizes.
  Write("a b.png", std::string("GIF89a\1\0\1\0\x80\0\0", 13) + std::string(20, '\0'));
  for (const char* linked : {"x.php", "a|b.php", "a&b.htm", "my page.htm", "a b.asp"})
    Write(linked, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TChecked checked = Check(Page(c.body), c.page);
    EXPECT_EQ(checked.passed, c.box.empty());
    ExpectBox(checked, c.box);
    if (c.box.empty()) {
      EXPECT_EQ(checked.text, Page(c.expected.empty() ? c.body : c.expected));
    } else {
      // The caret at the attribute; the IMG step's at the tag.
      const std::string at =
          c.body.starts_with("<Img") ? "<Img" : c.body.substr(c.body.find(' ') + 1, 4);
      EXPECT_EQ(checked.caret, CurrentText.find(at));
    }
  }
}

// "#" references need a name or id in the page, from the second pass on.
TEST_F(TagLinksTest, References) {
  const std::string unknown = "Href refers to unknown Id/Name:\rtop";
  Write("other.htm", "");
  struct Case {
    const char* what;
    std::string body;
    int pass;
    std::string box;  // "" none
  };
  const Case cases[] = {
      {"unknown on the first pass", "<A Href=\"#top\">up</A>\n", 0, ""},
      {"unknown on the second", "<A Href=\"#top\">up</A>\n", 1, unknown},
      {"in capitals", "<A Href=\"#TOP\">up</A>\n", 1, ""},
      {"a name without quotes", "<A Name=top></A>\n<A Href=\"#top\">up</A>\n", 1, ""},
      {"an id in quotes, another case", "<H1 ID=\"Top\">t</H1>\n<A Href=\"#top\">up</A>\n", 1, ""},
      {"an id in single quotes", "<H1 id='top'>t</H1>\n<A Href=\"#top\">up</A>\n", 1, ""},
      {"a longer id", "<H1 Id=topmost>t</H1>\n<A Href=\"#top\">up</A>\n", 1, ""},
      {"a shorter id", "<H1 Id=to>t</H1>\n<A Href=\"#top\">up</A>\n", 1, unknown},
      {"an id after the link", "<A Href=\"#top\">up</A>\n<P Id=top>t</P>\n", 1, ""},
      {"another page's", "<A Href=\"other.htm#top\">up</A>\n", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValidationPass = c.pass;
    const TChecked checked = Check(Page(c.body));
    EXPECT_EQ(checked.passed, c.box.empty());
    ExpectBox(checked, c.box);
    if (!c.box.empty()) {
      EXPECT_EQ(checked.caret, CurrentText.find("Href=\"#"));
    }
  }
  // "Check references" off: nothing is looked for.
  MainMenu().SetChecked("CheckRefs", false);
  ValidationPass = 1;
  EXPECT_TRUE(Check(Page("<A Href=\"#nowhere\">up</A>\n"), "off.htm").passed);
}

TEST_F(TagLinksTest, IdsAndClasses) {
  Write("style.css", "p { }\n");
  const std::string link = "<Link Rel=stylesheet Href=\"style.css\">\n";
  const auto page = [&](const std::string& body) {
    return "<HTML>\n<Head>\n<Title>t</Title>\n" + link + "</Head>\n<Body>\n" + body +
           "</Body>\n</HTML>\n";
  };
  definitions = "#nav|.main|.note";
  const std::string scanned = "\rCSS files scanned:\r" + site + "style.css\r\n";
  struct Case {
    const char* what;
    std::string body;
    bool passed;
    std::string box;  // "" none
    const char* page = "page.htm";
  };
  const Case cases[] = {
      {"ids and classes as the sheet has them", "<Div Id=nav Class=main>a</Div>\n", true, ""},
      {"a duplicate id in another case", "<P Id=intro>a</P>\n<P ID=Intro>b</P>\n", false,
       "Duplicate ID:\rIntro"},
      {"an id the sheet has as a class", "<Div Id=main>a</Div>\n", true,
       "HTML has Id=main but CSS uses .main" + scanned},
      {"a class the sheet has as an id", "<Div Class=nav>a</Div>\n", true,
       "HTML has Class=nav but CSS uses #nav" + scanned},
      {"told once for each name", "<Div Class=nav>a</Div>\n<P Class=nav>b</P>\n", true,
       "HTML has Class=nav but CSS uses #nav" + scanned},
      {"ids of a server page", "<P Id=a>a</P>\n<P Id=a>b</P>\n<% x %>\n", true, "", "page.asp"},
      {"the same id closing", "<P Id=a>a</P Id=a>\n", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TChecked checked = Check(page(c.body), c.page);
    EXPECT_EQ(checked.passed, c.passed);
    ExpectBox(checked, c.box);
  }
  // Validate all stops at the cross-check, without a further word.
  const TChecked all = Check(page("<Div Id=main>a</Div>\n"), "all.htm", ValidateAllCommand);
  EXPECT_TRUE(all.aborted);
  EXPECT_EQ(all.boxes.size(), 1u);
}

// In the program, the definitions are those of every sheet the page links, read
// from the disk: one in a sub-folder, below where the site's scan began, too.
TEST_F(TagLinksTest, DefinitionsOfEverySheetThePageLinks) {
  CheckSelectorListHook.Set([](const std::string& sheets) { return CheckSelectorList(sheets); });
  WriteNoServerDetails(site);
  Write("site.css", "p { }\n");
  Write("doc/main.css", ".card { }\n");
  Write("doc/search/search.css", "#MSearchBox { }\n");
  const std::string links =
      "<Link Rel=stylesheet Href=\"../site.css\">\n<Link Rel=stylesheet Href=\"main.css\">\n"
      "<Link Rel=stylesheet Href=\"search/search.css\">\n";
  const auto page = [&](const std::string& body) {
    return "<HTML>\n<Head>\n<Title>t</Title>\n" + links + "</Head>\n<Body>\n" + body +
           "</Body>\n</HTML>\n";
  };
  const std::string scanned = "\rCSS files scanned:\r" + site + "site.css\r\n" + site +
                              "doc/main.css\r\n" + site + "doc/search/search.css\r\n";
  TChecked checked = Check(page("<Div Id=MSearchBox Class=card>a</Div>\n"), "doc/page.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  checked = Check(page("<Div Id=card Class=MSearchBox>a</Div>\n"), "doc/other.htm");
  EXPECT_TRUE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 2u);
  EXPECT_EQ(checked.boxes[0].text, "HTML has Id=card but CSS uses .card" + scanned);
  EXPECT_EQ(checked.boxes[1].text, "HTML has Class=MSearchBox but CSS uses #MSearchBox" + scanned);
  // A sheet that changes is read again.
  Write("doc/main.css", "#card { }\n");
  const utimbuf later{2000000000, 2000000000};
  ASSERT_EQ(utime(NativePath(site + "doc/main.css").c_str(), &later), 0);
  checked = Check(page("<Div Id=card>a</Div>\n"), "doc/third.htm");
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
}

// A selector stands at a line start or after a blank, and a blank follows it.
TEST_F(TagLinksTest, FindCssSelector) {
  const std::string sheet = "#main{ x }\r\nbody #Main {\r\n.note {\r\nx.card { }\r\n.card {\r\n";
  EXPECT_EQ(FindCssSelector("#main", sheet), sheet.find("#Main"));
  EXPECT_EQ(FindCssSelector(".NOTE", sheet), sheet.find(".note"));
  EXPECT_EQ(FindCssSelector(".card", sheet), sheet.rfind(".card"));
  EXPECT_EQ(FindCssSelector("#main", "#main{ }"), std::string::npos);
  EXPECT_EQ(FindCssSelector("#main", "#main"), std::string::npos);
  EXPECT_EQ(FindCssSelector("", sheet), std::string::npos);
}

// A STYLE attribute's url() is a link too.
TEST_F(TagLinksTest, StyleUrls) {
  Write("pics/a b.png", "");
  TChecked checked = Check(Page("<Div Style=\"background: url('pics/a b.png')\">a</Div>\n"));
  EXPECT_TRUE(checked.passed);
  // Refused as any link is, with the caret on the tag.
  Dialogs().Answer(mrNo);
  checked = Check(Page("<P>a</P>\n<Div Style=\"background: url(pics/none.png)\">a</Div>\n"),
                  "none.htm");
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].helpContext, LinkNotFoundHelp);
  EXPECT_EQ(checked.caret, CurrentText.find("<Div"));
}

}  // namespace
}  // namespace quorrel::test
