// The menu blocks that "Update Menu" copies: how each start pattern finds its block
// and its end, the sub-menu block and its Id, the marker classes, the page's own
// link, links rebased for a page's folder, and the replacement of a page's blocks.
#include <gtest/gtest.h>

#include "platform/Abort.h"
#include "sitebuild/MenuBlocks.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

// The block FindMenuBlock finds, as text, and its pattern.
std::string BlockText(const std::string& text, int* pattern = nullptr) {
  const std::optional<TMenuBlock> block = FindMenuBlock(text, 0);
  if (!block) return "(none)";
  if (pattern) *pattern = block->pattern;
  return text.substr(block->start, block->length);
}

TEST(MenuBlocksTest, StartPatternsAndTheirEnds) {
  struct Case {
    const char* what;
    const char* page;
    const char* block;
    int pattern;
  };
  const Case cases[] = {
      {"<Menu> to </Menu>", "<p>\n<Menu><li>a</li></MENU>\n<p>", "<Menu><li>a</li></MENU>", 1},
      {"a DIV closed at its own level",
       "<div class=menu><div>x</div><a href=a.htm>a</a></div>\n<div>after</div>",
       "<div class=menu><div>x</div><a href=a.htm>a</a></div>", 2},
      {"a NAV takes the character after its end", "<nav>\n<a href=a.htm>a</a>\n</nav>\n<p>",
       "<nav>\n<a href=a.htm>a</a>\n</nav>\n", 6},
      {"a NAV at the text's end", "<nav><a href=a.htm>a</a></nav>",
       "<nav><a href=a.htm>a</a></nav>", 6},
      {"the quoted id form", "<div id=\"menu\"><a href=b.htm>b</a></div>",
       "<div id=\"menu\"><a href=b.htm>b</a></div>", 8},
      // The first pattern that matches anywhere wins, not the earliest place.
      {"patterns are tried in their order", "<nav>top</nav>\n<div id=menu>m</div>",
       "<div id=menu>m</div>", 3},
      {"no block", "<p>no menu</p>", "(none)", 0},
  };
  for (const Case& c : cases) {
    int pattern = 0;
    EXPECT_EQ(BlockText(c.page, &pattern), c.block) << c.what;
    EXPECT_EQ(pattern, c.pattern) << c.what;
  }
}

TEST(MenuBlocksTest, UnclosedBlocksStopTheCommand) {
  for (const char* page : {"<div id=menu><div>x</div>", "<menu>open", "<nav>open"}) {
    EXPECT_THROW(FindMenuBlock(page, 0), EAbort) << page;
  }
  EXPECT_EQ(
      Dialogs().UncentredTexts(),
      (std::vector<std::string>{"</Div> not found", "</Menu> not found", "</Nav> not found"}));
}

TEST(MenuBlocksTest, SubMenuBlocks) {
  struct Case {
    const char* page;
    const char* block;
    const char* id;
    bool quoted;
  };
  const Case cases[] = {
      {"<Div Class=SubMenu Id=Walks><a href=w.htm>w</a></Div>",
       "<Div Class=SubMenu Id=Walks><a href=w.htm>w</a>", "Walks", false},
      {"<div class=\"SubMenu\" id=\"walks\"><div>x</div></div>",
       "<div class=\"SubMenu\" id=\"walks\"><div>x</div>", "walks", true},
      {"<div class=SubMenu><a>x</a></div>", "<div class=SubMenu><a>x</a>", "", false},
      {"<div class=\"submenu\"><a>x</a></div>", "<div class=\"submenu\"><a>x</a>", "", true},
  };
  for (const Case& c : cases) {
    const std::string text = c.page;
    const std::optional<TSubMenuBlock> block = FindSubMenuBlock(text);
    ASSERT_TRUE(block) << c.page;
    EXPECT_EQ(text.substr(block->start, block->length), c.block);
    EXPECT_EQ(block->id, c.id);
    EXPECT_EQ(block->quoted, c.quoted) << c.page;
  }
  EXPECT_FALSE(FindSubMenuBlock("<div class=menu></div>"));
}

TEST(MenuBlocksTest, MarkerClasses) {
  EXPECT_EQ(MarkerClass("/s/style.css\r\n.ThisMenu|.NoMenu\r\n"), "NoMenu");
  EXPECT_EQ(MarkerClass("/s/style.css\r\n#menu|.ThisMenu\r\n"), "ThisMenu");
  EXPECT_EQ(MarkerClass("/s/style.css\r\n#menu\r\n"), "");
  EXPECT_EQ(MarkerText("ThisMenu", false), " Class=ThisMenu");
  EXPECT_EQ(MarkerText("ThisMenu", true), " class=\"ThisMenu\"");
  EXPECT_EQ(MarkerText("", true), "");
}

TEST(MenuBlocksTest, MarkersAreStrippedFromTheCopiedBlock) {
  struct Case {
    const char* block;
    const char* stripped;
  };
  const Case cases[] = {
      {"<a href=a.htm Class=ThisMenu>a</a>", "<a href=a.htm>a</a>"},
      {"<a href=\"a.htm\"class=thismenu>a</a>", "<a href=\"a.htm\" >a</a>"},
      {"<a href=a.htm class=NoMenu>a</a>", "<a href=a.htm>a</a>"},
      // The page builder's id goes whole, in any case and quoting.
      {"<ul Id=ThisMenu><li>x</li></ul>", "<ul><li>x</li></ul>"},
      {"<ul id=\"thismenu\"><li>x</li></ul>", "<ul><li>x</li></ul>"},
      {"<a href=a.htm>no marker</a>", "<a href=a.htm>no marker</a>"},
      // Joined to the link's own classes: taken out with its blank.
      {"<a href=\"fs.html\" class=\"ThisMenu nav-fs\">F</a>",
       "<a href=\"fs.html\" class=\"nav-fs\">F</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMenuMarkers(c.block), c.stripped) << c.block;
}

TEST(MenuBlocksTest, ThePagesOwnLinkIsMarked) {
  const std::string block =
      "<a href=\"/\">Home</a><a href=\"about.htm\">About</a><a href=\"/walks/\">Walks</a>"
      "<a href=\"/news/may.htm\">May</a>";
  struct Case {
    const char* page;
    const char* marked;  // the link that gets the class
  };
  const Case cases[] = {
      {"about.htm", "<a href=\"about.htm\" Class=ThisMenu>"},
      {"news/may.htm", "<a href=\"/news/may.htm\" Class=ThisMenu>"},
      {"index.htm", "<a href=\"/\" Class=ThisMenu>"},
      {"walks/index.html", "<a href=\"/walks/\" Class=ThisMenu>"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(MarkOwnLink(block, c.page, "ThisMenu", false).find(c.marked), std::string::npos)
        << c.page;
  }
  // A link with a class of its own gets the marker in it, not a second attribute.
  EXPECT_EQ(MarkOwnLink("<a href=\"fs.html\" class=\"nav-fs\">File system</a>", "fs.html",
                        "ThisMenu", false),
            "<a href=\"fs.html\" class=\"ThisMenu nav-fs\">File system</a>");
  EXPECT_EQ(MarkOwnLink("<a class=side href=\"fs.html\">F</a>", "fs.html", "ThisMenu", true),
            "<a class=\"ThisMenu side\" href=\"fs.html\">F</a>");
  // "a.htm" is no link to "data.htm" here: the whole value is compared.
  EXPECT_EQ(MarkOwnLink("<a href=\"data.htm\">d</a>", "a.htm", "ThisMenu", false),
            "<a href=\"data.htm\">d</a>");
  EXPECT_EQ(MarkOwnLink(block, "other.htm", "ThisMenu", false), block);
  EXPECT_EQ(MarkOwnLink(block, "about.htm", "", false), block);
}

TEST(MenuBlocksTest, LinksAreRebasedForThePagesFolder) {
  const std::string block =
      "<a href=\"about.htm\">A</a><a href=news/may.htm>M</a><a href=\"/abs.htm\">R</a>"
      "<a href=\"http://e.org/x.htm\">W</a><a href=\"#top\">T</a><a href=\"mailto:a@b.org\">E</a>";
  EXPECT_EQ(RebaseMenuLinks(block, "", ""), block);
  EXPECT_EQ(
      RebaseMenuLinks(block, "", "news/"),
      "<a href=\"../about.htm\">A</a><a href=may.htm>M</a><a href=\"/abs.htm\">R</a>"
      "<a href=\"http://e.org/x.htm\">W</a><a href=\"#top\">T</a><a href=\"mailto:a@b.org\">E</a>");
  EXPECT_EQ(RebaseMenuLinks("<a href=\"../about.htm\">A</a><a href=\"may.htm\">M</a>", "news/", ""),
            "<a href=\"about.htm\">A</a><a href=\"news/may.htm\">M</a>");
  EXPECT_EQ(RebaseMenuLinks("<a href=\"about.htm\">A</a>", "", "a/b/"),
            "<a href=\"../../about.htm\">A</a>");
}

TEST(MenuBlocksTest, EveryBlockOfAPageIsReplacedOnce) {
  const std::string menu = "<div id=menu><a href=a.htm>a</a> <nav>inner</nav></div>";
  // The copy holds "<nav>" past its 12th character: it is not taken for a block.
  const TMenuUpdate one = ReplaceMenuBlocks("<p>\n<div id=menu>old</div>\n<p>", menu, "p.htm");
  EXPECT_EQ(one.text, "<p>\n" + menu + "\n<p>");
  EXPECT_EQ(one.blocks, 1);
  EXPECT_TRUE(one.changed);

  const TMenuUpdate two = ReplaceMenuBlocks("<div id=menu>x</div>\n<p>\n<div id=menu>y</div>",
                                            "<div id=menu>m</div>", "p.htm");
  EXPECT_EQ(two.text, "<div id=menu>m</div>\n<p>\n<div id=menu>m</div>");
  EXPECT_EQ(two.blocks, 2);

  // Only "../" differs: not changed.
  const TMenuUpdate same = ReplaceMenuBlocks("<menu><a href=../a.htm>a</a></menu>",
                                             "<menu><a href=a.htm>a</a></menu>", "sub/p.htm");
  EXPECT_FALSE(same.changed);
  EXPECT_EQ(ReplaceMenuBlocks("<p>none</p>", menu, "p.htm").blocks, 0);
}

TEST(MenuBlocksTest, APageWithTooManyBlocksIsNamed) {
  std::string page;
  for (int i = 0; i < MaxMenuBlocksPerPage + 1; ++i) page += "<menu>m</menu>\n";
  EXPECT_THROW(ReplaceMenuBlocks(page, "<menu>n</menu>", "many.htm"), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "many.htm\rholds more than 20 menu blocks.");
}

TEST(MenuBlocksTest, TheSubMenusOwnLinkIsMarked) {
  struct Case {
    const char* what;
    const char* block;
    const char* page;
    bool quoted;
    const char* marked;
  };
  const Case cases[] = {
      {"no class yet", "<a href=\"walks/hill.htm\">Hill</a>", "walks/hill.htm", false,
       "<a href=\"walks/hill.htm\" Class=ThisMenu>Hill</a>"},
      {"no class yet, quoted block", "<a href=\"hill.htm\">Hill</a>", "hill.htm", true,
       "<a href=\"hill.htm\" class=\"ThisMenu\">Hill</a>"},
      {"a quoted class", "<a href=\"hill.htm\" class=\"big\">Hill</a>", "hill.htm", false,
       "<a href=\"hill.htm\" class=\"ThisMenu big\">Hill</a>"},
      {"an unquoted class is joined and quoted", "<a href=\"hill.htm\" Class=big>Hill</a>",
       "hill.htm", false, "<a href=\"hill.htm\" Class=\"ThisMenu big\">Hill</a>"},
      {"a name inside another is no link to it", "<a href=\"data.htm\">D</a>", "a.htm", false,
       "<a href=\"data.htm\">D</a>"},
      {"an index page by its folder", "<a href=\"/walks/\">Walks</a>", "walks/index.htm", false,
       "<a href=\"/walks/\" Class=ThisMenu>Walks</a>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkSubMenuOwnLink(c.block, c.page, "ThisMenu", c.quoted), c.marked) << c.what;
  }
}

// A page in a sub-folder gets the menu with its own link marked and the links
// rebased; run again on what it wrote, nothing changes.
TEST(MenuBlocksTest, APageBroughtUpToDateStaysSo) {
  const std::string source = StripMenuMarkers(
      "<nav>\n<a href=\"index.htm\" Class=ThisMenu>Home</a>\n"
      "<a href=\"news/may.htm\">May</a>\n</nav>\n");
  const std::string page = "<body>\n<nav>\nold\n</nav>\n<p>May</p>\n</body>\n";
  const TMenuUpdate first = UpdatePageMenus(page, "news/may.htm", source, "", "ThisMenu", false);
  EXPECT_EQ(first.text,
            "<body>\n<nav>\n<a href=\"../index.htm\">Home</a>\n"
            "<a href=\"may.htm\" Class=ThisMenu>May</a>\n</nav>\n<p>May</p>\n</body>\n");
  EXPECT_TRUE(first.changed);
  const TMenuUpdate second =
      UpdatePageMenus(first.text, "news/may.htm", source, "", "ThisMenu", false);
  EXPECT_FALSE(second.changed);
  EXPECT_EQ(second.text, first.text);
}

// Links with classes of their own: the marker joins them, and the next run, taking
// its source from a page so marked, finds every page as it left it.
TEST(MenuBlocksTest, JoinedMarkersStayPut) {
  const std::string menu =
      "<div id=\"menu\"><a href=\"a.html\" class=\"nav-a\">A</a><a href=\"b.html\" "
      "class=\"nav-b\">B</a></div>";
  const std::string a =
      UpdatePageMenus(menu, "a.html", StripMenuMarkers(menu), "", "ThisMenu", false).text;
  const std::string b =
      UpdatePageMenus(menu, "b.html", StripMenuMarkers(menu), "", "ThisMenu", false).text;
  EXPECT_NE(a.find("<a href=\"a.html\" class=\"ThisMenu nav-a\">"), std::string::npos) << a;
  // The second run's source is page a as the first run wrote it.
  const std::string source = StripMenuMarkers(a);
  EXPECT_EQ(source, menu);
  const TMenuUpdate again = UpdatePageMenus(b, "b.html", source, "", "ThisMenu", false);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.text, b);
}

}  // namespace
}  // namespace quorrel::test
