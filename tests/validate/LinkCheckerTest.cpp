// The link checker on one link of a page in a site: what it refuses with which
// message or help topic, where it finds the file (higher up when it is not where the
// link points, never outside the site), the letter case of names, the backslash
// question.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Help.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "validate/LinkChecker.h"
#include "validate/TagTestKit.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

class LinkCheckerTest : public TagCheckerTest {
 protected:
  void SetUp() override {
    TagCheckerTest::SetUp();
    SetHelpViewer([this](int context) { helps.push_back(context); });
    // The page's site, without a server.
    WriteNoServerDetails(site);
  }
  void TearDown() override {
    SetHelpViewer(nullptr);
    for (const char* option : {"CheckRefs", "CheckSlash"}) MainMenu().SetChecked(option, true);
    LinkBackslashesToFix = false;
    ValidateAgain = false;
    TagCheckerTest::TearDown();
  }
  // The link checked for a page of the site (opened as the checker meets it).
  int Link(const std::string& link, const std::string& page = "page.htm") {
    Open(page, Page(""));
    CurrentCommand = "Validate";
    helps.clear();
    return CheckLink(link);
  }
  std::vector<int> helps;
};

TEST_F(LinkCheckerTest, WhatALinkMayBe) {
  Write("pics/x.png", "");
  Write("about.htm", "");
  Write("x.php", "");
  Write("a/b.png", "");
  Write("dir/index.htm", "");
  Write("dir2/index.html", "");
  std::filesystem::create_directories(site + "dir3");
  struct Case {
    std::string link;
    int result;
    std::string box;  // "" none
    int help = 0;     // the help topic opened, or the box's
  };
  const Case cases[] = {
      {"data:image/png;base64,AAAA", 0, ""},
      {"file://" + site + "pics/x.png", 0, ""},
      {"file:///C:/pics/x.png", 0, ""},  // a Windows drive is no path here
      {"C:/pics/x.png", -1, "Local URL C:/pics/x.png must start \"file:///\" for Firefox."},
      {"www.example.com/a.htm", -1, "www.example.com/a.htm\rWeb reference needs http://"},
      {"http://example.com/a.png", 0, ""},
      {"HTTPS://example.com/a.png", 0, ""},
      {"mailto:me@example.com", 0, ""},
      {"javascript:go('a\\b')", 0, ""},
      {"x.php?path=a\\b", 0, ""},  // a backslash in the query is the query's
      {"x.php#a", 0, ""},
      {"pics/x.png", 0, ""},
      {"./pics/x.png", 0, ""},
      {".pics/x.png", -1, Centred("\".\" must be followed by \"/\"")},
      {"./dir/", 0, ""},
      {"./dir2/", 0, ""},
      {"./dir3/", -1, "No default file found for " + site + "dir3/"},
      {"dir3/", 0, ""},  // (a link without "." is taken as it is)
      {"/pics/x.png", -1, "", RootRelativeLinkHelp},
      {"/about.htm", 0, ""},
      {"/nowhere.htm", -1, "", LinkNotFoundHelp},
      {"nofolder/x.png", -1, "Folder does not exist:\r" + site + "nofolder/"},
      {"../../../../etc/hostname", -1, "../../../../etc/hostname\ris not within site " + site},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Dialogs().Clear();
    if (c.help == LinkNotFoundHelp) Dialogs().Answer(mrNo);
    EXPECT_EQ(Link(c.link), c.result);
    if (!c.box.empty()) {
      ASSERT_EQ(Dialogs().Calls().size(), 1u);
      EXPECT_EQ(Dialogs().Calls()[0].text, c.box);
    }
    if (c.help == RootRelativeLinkHelp) {
      EXPECT_EQ(helps, std::vector<int>{RootRelativeLinkHelp});
      EXPECT_TRUE(Dialogs().Calls().empty());
    } else if (c.help != 0) {
      ASSERT_EQ(Dialogs().Calls().size(), 1u);
      EXPECT_EQ(Dialogs().Calls()[0].helpContext, c.help);
    } else if (c.box.empty() && c.result == 0) {
      EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Calls()[0].text;
    }
  }
  Dialogs().Clear();
  // A missing file is offered for download from the web site, its place named.
  Dialogs().Answer(mrNo);
  EXPECT_EQ(Link("pics/x%20y.png"), -1);
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Calls()[0].text,
            "File not found in specified folder or any higher-level folders:\r" + site +
                "pics/x y.png\rTry downloading from web site?");
  EXPECT_EQ(Dialogs().Calls()[0].helpContext, LinkNotFoundHelp);
}

// Where the local check does not look.
TEST_F(LinkCheckerTest, LinksThatAreNotLookedFor) {
  Dialogs().Answer(mrNo);
  EXPECT_EQ(Link("none.png"), -1);  // asked about, answered No
  Dialogs().Clear();
  LinkCheckNoRefs = true;
  EXPECT_EQ(Link("none.png"), 0);
  LinkCheckNoRefs = false;
  MainMenu().SetChecked("CheckRefs", false);
  EXPECT_EQ(Link("none.png"), 0);
  MainMenu().SetChecked("CheckRefs", true);
  Open("server.htm", Page(""));
  CurrentCommand = ServerWindowCommand;
  EXPECT_EQ(CheckLink("none.png"), 0);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// The file and the first folder must be written as the disk has them.
TEST_F(LinkCheckerTest, LetterCase) {
  Write("pics/x.png", "");
  for (const char* link : {"Pics/x.png", "pics/X.png"}) {
    SCOPED_TRACE(link);
    Dialogs().Clear();
    Dialogs().Answer(mrOk);
    EXPECT_EQ(Link(link), -1);
    ASSERT_EQ(Dialogs().Calls().size(), 1u);
    EXPECT_NE(Dialogs().Calls()[0].text.find("Difference in case will be a problem on a Unix server"),
              std::string::npos);
  }
}

// A file not where the link points is looked for from the folders above the page's,
// nearest first, never above the site: the link then climbs as many folders.
TEST_F(LinkCheckerTest, HigherFolders) {
  Write("pics/top.png", "");
  Write("docs/top.htm", "");
  Write("a/pics/x.png", "");
  Write("b/pics/x.png", "");
  EXPECT_EQ(Link("pics/x.png", "a/b/page.htm"), 1);
  EXPECT_EQ(Link("pics/top.png", "a/b/page.htm"), 2);
  EXPECT_EQ(Link("pics/top.png", "a/page.htm"), 1);
  EXPECT_TRUE(Dialogs().Calls().empty());
  // Through the tag checker, the link is written to climb.
  const TChecked checked = Check(Page("<A Href=\"docs/top.htm\">a</A>\n"), "c/page.htm");
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  EXPECT_EQ(checked.text, Page("<A Href=\"../docs/top.htm\">a</A>\n"));
}

TEST_F(LinkCheckerTest, NoTopFolder) {
  Open("page.htm", Page(""));
  const std::string highest = HighestFolder;
  const std::string siteFolder = SiteFolder;
  HighestFolder.clear();
  SiteFolder.clear();
  Dialogs().Clear();
  EXPECT_EQ(CheckLink("pics/x.png"), -1);
  HighestFolder = highest;
  SiteFolder = siteFolder;
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Calls()[0].text, Centred("Internal error: Root is blank"));
}

// Backslashes in a link: asked about once, and put right in the page's links only.
TEST_F(LinkCheckerTest, Backslashes) {
  Write("sub/page.htm", "");
  Write("sub/a.png", "");
  const std::string question = "\"\\\" found in URL.  Replace every \"\\\" by \"/\"?";
  const std::string body =
      "<Script>\nvar s = \"a\\nb\";\n</Script>\n<A Href=\"sub\\page.htm\">a</A>\n"
      "<Div Style=\"background: url(sub\\a.png)\">b</Div>\n<Pre>C:\\temp</Pre>\n";
  // No: the link is refused and the page stays as it is.
  Dialogs().Answer(mrNo);
  TChecked checked = Check(Page(body), "no.htm");
  EXPECT_FALSE(checked.passed);
  ExpectBox(checked, question);
  EXPECT_EQ(checked.boxes[0].helpContext, LinkBackslashHelp);
  EXPECT_EQ(checked.caret, CurrentText.find("Href"));
  // Yes: every link and url() gets "/", scripts and text keep theirs, and the page
  // is checked again.
  Dialogs().Answer(mrYes);
  checked = Check(Page(body), "yes.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(ValidateAgain);
  EXPECT_EQ(checked.text,
            Page("<Script>\nvar s = \"a\\nb\";\n</Script>\n<A Href=\"sub/page.htm\">a</A>\n"
                 "<Div Style=\"background: url(sub/a.png)\">b</Div>\n<Pre>C:\\temp</Pre>\n"));
  EXPECT_EQ(Check(checked.text, "again.htm").passed, true);
  // "Check \"\\\"" off: the link is read with "/" and not asked about.
  MainMenu().SetChecked("CheckSlash", false);
  checked = Check(Page(body), "off.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty());
}

TEST(LinkBackslashesFixed, OnlyLinksChange) {
  const struct {
    std::string page;
    std::string fixed;  // "" unchanged
  } cases[] = {
      {"<a href=a\\b.htm>x</a>", "<a href=a/b.htm>x</a>"},
      {"<IMG SRC='a\\b.png'>", "<IMG SRC='a/b.png'>"},
      {"<a href=\"x.php?p=a\\b\">x</a>", ""},
      {"<a title=\"a\\b\" href=\"c\\d\">", "<a title=\"a\\b\" href=\"c/d\">"},
      {"<style>\np { background: url(\"a\\b.png\") }\n</style>",
       "<style>\np { background: url(\"a/b.png\") }\n</style>"},
      {"<script>\nx = '<a href=\"a\\b\">';\n</script>", ""},
      {"<!-- <a href=\"a\\b\"> -->", ""},
      {"<% Response.Write \"<a href=a\\b>\" %>", ""},
      {"<param name=movie value=\"a\\b.swf\">", "<param name=movie value=\"a/b.swf\">"},
      {"<input value=\"a\\b\">", ""},
      {"<a href=\"a\\b", "<a href=\"a/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkBackslashesFixed(c.page), c.fixed.empty() ? c.page : c.fixed) << c.page;
  }
}

}  // namespace
}  // namespace quorrel::test
