// The site's selector list: the names a style text defines, the scan of a site's
// style sheets with the cases where it is left alone, the lookup the tag checker
// and the site checks make, and the "Sensible CSS" warnings.
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/CssClassList.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolderTest.h"
#include "validate/SiteCss.h"

namespace quorrel::test {
namespace {

using Names = std::vector<std::string>;

TEST(CssSelectorNamesTest, NamesOfTheRulesOnly) {
  struct Case {
    const char* what;
    const char* css;
    Names names;
  };
  const Case cases[] = {
      {"a list of selectors", ".a, #b {\n}\n", {".a", "#b"}},
      {"names inside compound selectors",
       "div.header a.el:hover, td#x.y {\n",
       {".header", ".el", "#x", ".y"}},
      {"declarations on indented lines", "h1 {\n  color: #fff;\n\tbackground: #abcdef\n}\n", {}},
      {"declarations between braces on the rule's line",
       "pre { color: #3366cc }\n.a{margin:1.5em}\n",
       {".a"}},
      {"a declaration written at the line's start", "p {\ncolor:#fff;\n}\n", {}},
      {"a line starting with a closing brace", "} .x {\n", {}},
      {"rules indented by two inside @media",
       "@media only screen and (min-width: 37.5em) {\n  th,\n  td.wide {\n    padding: .75rem;\n  "
       "}\n}\n.after {\n",
       {".wide", ".after"}},
      {"an @media block whose brace stands on the next line",
       "@media print\n{\n  #top { display: none; }\n  #doc-content\n  {\n    margin: 0;\n  "
       "}\n}\n.after {\n",
       {"#top", "#doc-content", ".after"}},
      {"a one-line @media block",
       "@media print { .noprint { display: none } }\n.next {\n",
       {".next"}},
      {"attribute selectors go whole",
       "a[href$=\".pdf\"] {\ninput[type=\"text\"].wide {\n",
       {".wide"}},
      {"comments",
       "/* .old { } */\n.new {\n/*\n.gone {\n*/\n.kept {\n  /* opened on a skipped line\n.hidden "
       "{\n*/\n",
       {".new", ".kept"}},
      {"each name once, in exact case", ".Big {\n.big {\n.Big, .BIG {\n", {".Big", ".big", ".BIG"}},
      {"at-rules hold no selectors",
       "@import url(print.css);\n@charset \"utf-8\";\n@font-face {\n",
       {}},
      {"classes inside :not()", ":root:not(.has-js) .header {\n", {".has-js", ".header"}},
      {"CR LF line ends", ".a {\r\n  color: red;\r\n}\r\n#b {\r\n", {".a", "#b"}},
      {"names with digits, hyphens and underscores",
       ".h1-title, #nav_2 {\n",
       {".h1-title", "#nav_2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CssSelectorNames(c.css), c.names) << c.what;
  }
}

// The property is matched without regard to case ("EMPTY-CELLS:SHOW" counts); "hide", or the bare
// property name with no value, does not count.
TEST(CssSelectorNamesTest, EmptyCellsShown) {
  EXPECT_TRUE(ShowsEmptyCells("table { empty-cells: show; }"));
  EXPECT_TRUE(ShowsEmptyCells("td{EMPTY-CELLS:SHOW}"));
  EXPECT_FALSE(ShowsEmptyCells("table { empty-cells: hide; }"));
  EXPECT_FALSE(ShowsEmptyCells("empty-cells"));
}

// The empty string and "/" both count as system roots, while "/usrlocal/" does not, so starting
// with the letters "/usr" is not enough. The test's own temporary folder also counts as a system
// root.
TEST(CssSelectorNamesTest, SystemFoldersAreNoSiteRoots) {
  for (const char* root : {"", "/", "/usr/share/doc/x/", "/etc", "/proc/1/", "/lib/"}) {
    EXPECT_TRUE(IsSystemRoot(root)) << root;
  }
  for (const char* root : {"/var/www/html/", "/home/ann/site/", "/usrlocal/"}) {
    EXPECT_FALSE(IsSystemRoot(root)) << root;
  }
  EXPECT_TRUE(IsSystemRoot(TempFolder() + "site/"));
}

// nodejs's style sheet: CSS variables, seven @media blocks, one-line rules.
TEST(CssSelectorNamesTest, NodeJsStyleSheet) {
  // Every name must be a '#' or '.' followed by at least one character, with none of the
  // characters that belong to declarations or selector lists.
  const std::string css = InstalledFile("/usr/share/doc/nodejs/api/assets/style.css", "nodejs");
  ASSERT_FALSE(css.empty());
  const Names names = CssSelectorNames(css);
  for (const std::string& name : names) {
    EXPECT_TRUE(name.size() > 1 && (name[0] == '#' || name[0] == '.')) << name;
    EXPECT_EQ(name.find_first_of(";{}:, "), std::string::npos) << name;
  }
  // Checked by hand in the sheet; ".header" is also in an @media block.
  for (const char* name : {".dark-mode", ".header", "#apicontent", ".api_stability", ".has-js",
                           ".pinned-header", ".is-pinned", "#column2"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  // Colours of the variables are no ids.
  for (const char* name : {"#000000", "#ffffff", "#090c15"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

class GetAllCssTest : public SiteFolderTest {
 protected:
  // Both folders point at the test site so that scans and lookups start there, and Sensible CSS is
  // switched off so that no warning dialog appears unless a test turns it on.
  void SetUp() override {
    SiteFolderTest::SetUp();
    SiteFolder = site;
    CurrentFolder = site;
    MainMenu().SetChecked(SensibleCssOption, false);
  }
};

// Two sheets, one in a subfolder, give one list entry each. The text form is each sheet's path,
// then its names joined by '|', each followed by CRLF. The "table" rule gives no name but sets
// EmptyCellsShown.
TEST_F(GetAllCssTest, FillsOncePerSite) {
  Write("style.css", ".a {\n#b {\n");
  Write("sub/more.css", ".c {\ntable { empty-cells: show }\n");
  GetAllCSS(false);
  ASSERT_EQ(CssClassList.size(), 2u);
  EXPECT_EQ(CssClassListText(), site + "style.css\r\n.a|#b\r\n" + site + "sub/more.css\r\n.c\r\n");
  EXPECT_TRUE(EmptyCellsShown);
  EXPECT_EQ(CssClassRoot, site);

  // Filled: a new sheet is not seen until the list is cleared (a sheet saved).
  Write("late.css", ".late {\n");
  // The list is already filled, so this call scans nothing and late.css is missed; only after
  // ClearCssClassList does the next scan find three sheets.
  GetAllCSS(false);
  EXPECT_EQ(CssClassList.size(), 2u);
  ClearCssClassList();
  GetAllCSS(false);
  EXPECT_EQ(CssClassList.size(), 3u);
}

// Each "All" lookup follows the current SiteFolder. The second lookup gives only ".two", so the
// first site's list was not kept.
TEST_F(GetAllCssTest, AnotherSitesListIsDropped) {
  Write("one/style.css", ".one {\n");
  Write("two/style.css", ".two {\n");
  SiteFolder = site + "one/";
  CurrentFolder = SiteFolder;
  EXPECT_EQ(CheckSelectorList("All"), ".one");
  SiteFolder = site + "two/";
  CurrentFolder = SiteFolder;
  EXPECT_EQ(CheckSelectorList("All"), ".two");
}

// With HasBaseTag set, or with the site under a system folder, the scan is skipped even when asked
// for. CssClassRoot stays empty and "All" finds nothing.
TEST_F(GetAllCssTest, LeftAloneForAPageWithABaseTagAndForSystemFolders) {
  Write("style.css", ".a {\n");
  HasBaseTag = true;
  GetAllCSS(true);
  EXPECT_TRUE(CssClassRoot.empty());
  HasBaseTag = false;
  SiteFolder = "/usr/share/doc/nodejs/api/";
  CurrentFolder = SiteFolder;
  GetAllCSS(true);
  EXPECT_TRUE(CssClassRoot.empty());
  EXPECT_EQ(CheckSelectorList("All"), "");
}

// The table editor does not wait for 25 sheets; the user's own check does.
TEST_F(GetAllCssTest, ManySheetsAreScannedOnlyWhenAsked) {
  // Twenty-five sheets are too many for an unasked scan (false): the list and root stay empty. The
  // asked scan (true) reads all 25.
  for (int i = 0; i < 25; ++i)
    Write("s" + std::to_string(i) + ".css", ".c" + std::to_string(i) + " {\n");
  GetAllCSS(false);
  EXPECT_TRUE(CssClassList.empty());
  EXPECT_TRUE(CssClassRoot.empty());
  GetAllCSS(true);
  EXPECT_EQ(CssClassList.size(), 25u);
}

// When asked (true) with a work folder below the site, the user chooses. Yes scans part/ alone; No
// scans from the site's top, giving ".top|.part" in that order. Unasked (false) always scans from
// the root, with no dialog.
TEST_F(GetAllCssTest, ScanFromTheWorkFolderWhenTheUserSaysSo) {
  Write("top.css", ".top {\n");
  Write("part/part.css", ".part {\n");
  Dialogs().Answer(mrYes);
  GetAllCSS(true, site + "part/");
  EXPECT_EQ(Dialogs().Last().text, "Scan CSS from " + site + "part/ rather than top of website?");
  EXPECT_EQ(CheckSelectorList("All"), ".part");
  ClearCssClassList();
  Dialogs().Answer(mrNo);
  GetAllCSS(true, site + "part/");
  EXPECT_EQ(CheckSelectorList("All"), ".top|.part");
  // Not asking: the site's root, no question.
  ClearCssClassList();
  GetAllCSS(false, site + "part/");
  EXPECT_EQ(CssClassList.size(), 2u);
}

// With Debug checked, the list text is passed to OpenTextHook. The hook is reset straight
// afterwards so that no later call writes into the captured local string.
TEST_F(GetAllCssTest, DebugShowsTheList) {
  Write("style.css", ".a {\n");
  std::string shown;
  OpenTextHook.Set([&](const std::string& text) { shown = text; });
  MainMenu().SetChecked("Debug", true);
  GetAllCSS(false);
  OpenTextHook.Set(nullptr);
  EXPECT_EQ(shown, site + "style.css\r\n.a\r\n");
}

// Names come in the order the sheets are given (two before one), each sheet's names in file order.
// A path with "css/.." reaches one.css and gives the same names, with no warning.
TEST_F(GetAllCssTest, SelectorsOfTheNamedSheets) {
  const std::string one = Write("one.css", ".a {\n#b {\n");
  const std::string two = Write("css/two.css", ".c {\n");
  EXPECT_EQ(CheckSelectorList(two + "\r\n" + one + "\r\n"), ".c|.a|#b");
  // Reached another way: the same sheet.
  EXPECT_EQ(CheckSelectorList(site + "css/../one.css\r\n"), ".a|#b");
  EXPECT_TRUE(Dialogs().Calls().empty());

  // An unknown sheet gives no names and a warning that lists the known sheets, in the order the
  // scan found them.
  EXPECT_EQ(CheckSelectorList(site + "gone.css\r\n"), "");
  EXPECT_EQ(
      Dialogs().Last().text,
      "Warning: " + site + "gone.css not recognised.  CSS Names are:\r" + one + "\r" + two + "\r");
}

// When no page of the site refers to the sheet, the warning says so instead of listing sheets.
TEST_F(GetAllCssTest, ASiteWithoutStyleSheets) {
  Write("index.htm", "<p>\n");
  EXPECT_EQ(CheckSelectorList(site + "style.css\r\n"), "");
  EXPECT_EQ(Dialogs().Last().text,
            "Warning: Style-sheet " + site + "style.css is not referenced by any web page.");
}

// Twins are names that differ only in case (.Big and .big) or only between '#' and '.' (#main and
// .main). Each pair gives one OK/Help/Cancel dialog, and both dialogs end with the list of scanned
// files.
TEST_F(GetAllCssTest, SensibleCssWarnsOfTwinsOnce) {
  MainMenu().SetChecked(SensibleCssOption, true);
  const std::string one = Write("a.css", ".Big {\n#main {\n");
  const std::string two = Write("b.css", ".big {\n.main {\n");
  Dialogs().Answer({mrOk, mrOk});
  GetAllCSS(false);
  ASSERT_EQ(Dialogs().Calls().size(), 2u);
  const std::string ending =
      "\rThis is not sensible!\r\rCSS files scanned:\r" + one + "\r" + two + "\r";
  EXPECT_EQ(Dialogs().Calls()[0].text, "The CSS selector .big is also defined as .Big." + ending);
  EXPECT_EQ(Dialogs().Calls()[1].text, "CSS selectors #main and .main both specified." + ending);
  for (const DialogCall& call : Dialogs().Calls()) {
    EXPECT_EQ(call.helpContext, SensibleCssHelp);
    EXPECT_EQ(call.buttons, (std::vector<std::string>{"&OK", "&Help", "Cancel"}));
  }
  // The lookups that follow do not repeat them.
  CheckSelectorList("All");
  CheckSelectorList(one + "\r\n" + two);
  EXPECT_EQ(Dialogs().Calls().size(), 2u);
}

// Cancel at the first of two twin pairs hides the second. CssConsistencyStopped stays set, so a
// fresh scan after clearing the list is silent too.
TEST_F(GetAllCssTest, CancelSilencesTheWarningsUntilTheProgramEnds) {
  MainMenu().SetChecked(SensibleCssOption, true);
  Write("a.css", ".Big {\n.big {\n#x {\n.x {\n");
  Dialogs().Answer(mrCancel);
  GetAllCSS(false);
  EXPECT_EQ(Dialogs().Calls().size(), 1u);
  // Another site with twins of its own: still silent.
  ClearCssClassList();
  GetAllCSS(false);
  EXPECT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_TRUE(CssConsistencyStopped);
}

// With the option off, all four twins stay in the list in file order, and no dialog is shown.
TEST_F(GetAllCssTest, NoWarningsWithoutSensibleCss) {
  Write("a.css", ".Big {\n.big {\n#x {\n.x {\n");
  GetAllCSS(false);
  EXPECT_EQ(CheckSelectorList("All"), ".Big|.big|#x|.x");
  EXPECT_TRUE(Dialogs().Calls().empty());
}

}  // namespace
}  // namespace quorrel::test
