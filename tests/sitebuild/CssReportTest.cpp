// "Validate HTML against CSS" and "CSS used" on their own: the classes and ids a
// page uses, its own style blocks, condensed pages, the report of a small site
// that shows each rule, and real sites from Debian copied into a site folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "shell/CssClassList.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "sitebuild/CssReport.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolderTest.h"
#include "validate/SiteCss.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// "name@line" in the order given, repeats kept, so a failure shows both what was found and where.
std::vector<std::string> UseList(const std::vector<TSelectorUse>& uses) {
  std::vector<std::string> list;
  for (const TSelectorUse& use : uses) list.push_back(use.name + "@" + std::to_string(use.line));
  return list;
}

TEST(SelectorsUsedInPageTest, ClassesAndIdsOfTheTags) {
  struct Case {
    const char* what;
    const char* page;
    bool asp;
    std::vector<std::string> uses;
  };
  // Classes get ".", ids "#". Attribute names match in any case, values may be quoted either way
  // or not at all, and a class value splits on blanks and tabs with repeats kept. A ">" inside
  // quotes does not end the tag. A value part filled in by code drops only that part, so "k"
  // stays. With asp true, markup in ASP strings is read with "" as its quote. An unclosed tag ends
  // where the next "<" starts one, and line numbers count from 1.
  const Case cases[] = {
      {"quoted, unquoted and single-quoted values",
       "<p class=\"a\">\n<div id=main>\n<span CLASS='b'>",
       false,
       {".a@1", "#main@2", ".b@3"}},
      {"a class attribute holds several names",
       "<td class=\" x  y\ty \">",
       false,
       {".x@1", ".y@1", ".y@1"}},
      {"a \">\" inside a value", "<a title=\"a > b\" class=c>", false, {".c@1"}},
      {"comments, scripts and style blocks are passed over",
       "<!-- <p class=old> -->\n<script>if (a<b && c.id==1) x='<i class=s>';</script>\n"
       "<style>.d { }</style><b class=e>",
       false,
       {".e@3"}},
      {"values that code fills in",
       "<p class=\"<?php echo $c ?>\" id=\"<%= n %>\"><i class=\"k {{v}}\">",
       false,
       {".k@1"}},
      {"server blocks of other pages",
       "<?php echo '<p class=\"php\">'; ?>\n<p class=html>",
       false,
       {".html@2"}},
      {"markup in ASP strings, quoted as VBScript quotes",
       "<%\nResponse.Write \"<td class=\"\"cell\"\">\"\nResponse.Write \"<tr class='row'>\"\n%>",
       true,
       {".cell@2", ".row@3"}},
      {"text that is no tag", "a < b and 3<4 <class=x>", false, {}},
      {"an unclosed tag", "<p class=a\n<b class=c>", false, {".a@1", ".c@2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UseList(SelectorsUsedInPage(c.page, c.asp)), c.uses) << c.what;
  }
}

TEST(SelectorsUsedInPageTest, PageStyleBlocks) {
  // Each block's text is followed by "\n"; STYLE matches in any case, and the blocks of a page
  // join in order.
  EXPECT_EQ(PageStyleText("<style>.a{}</style><p><STYLE type=\"text/css\">\n#b {\n</STYLE>"),
            ".a{}\n\n#b {\n\n");
  // A style written by a script, with "<\/style>" as its end, counts too.
  EXPECT_EQ(PageStyleText("<script>document.write('<style>.w{}<\\/style>')</script>"), ".w{}\n");
  // A block never closed runs to the end of the page.
  EXPECT_EQ(PageStyleText("<style>.open {"), ".open {\n");
  EXPECT_EQ(PageStyleText("<p>no styles</p>"), "");
}

TEST(SelectorsUsedInPageTest, CondensedPages) {
  // The cases show a <head> at the start of the text or of a line is not condensed; after other
  // text on its line, blanks included, it is.
  EXPECT_FALSE(IsCondensedPage("<html>\n<head>\n"));
  EXPECT_FALSE(IsCondensedPage("<HEAD><title>"));
  EXPECT_FALSE(IsCondensedPage("<html>\r\n<head>"));
  EXPECT_FALSE(IsCondensedPage("<p>no head</p>"));
  EXPECT_TRUE(IsCondensedPage("<html><head><title>x</title></head>"));
  EXPECT_TRUE(IsCondensedPage("<html>\n  <head>"));
}

class CssReportTest : public SiteFolderTest {
 protected:
  void SetUp() override {
    SiteFolderTest::SetUp();
    // Each test runs with this menu option unchecked.
    MainMenu().SetChecked(SensibleCssOption, false);
  }
  // A run on a folder that is a site of its own.
  TCssReport Run(const std::string& folder) {
    // Both folders are set before the CSS is gathered, and the CSS before the pages are checked,
    // so a run sees only its own site's sheets.
    SiteFolder = folder;
    CurrentFolder = folder;
    GetAllCSS(true, folder);
    return ValidateCssAgainstHtml(folder);
  }
  static std::string Page(const std::string& body) {
    return "<html>\n<head>\n<link rel=stylesheet href=\"style.css\">\n</head>\n<body>\n" + body +
           "\n</body>\n</html>\n";
  }
};

TEST_F(CssReportTest, ReportOfASmallSite) {
  Write("style.css", ".Big {\n#main {\n.note {\n.spare {\n");
  Write("index.htm", Page("<div id=main>\n<p class=\"big note\">\n<p class=missing>\n"
                          "<p class=note>"));
  Write("sub/page.html",
        Page("<style>\n.local {\n.idle {\n</style>\n<span class=local>\n<a href=\"#top\">\n"
             "<b id=top>\n<i id=js>\n<script>getElementById('js')</script>\n<u class=Resize>"));
  Write("old.htm.bak", Page("<p class=inbackup>"));
  Write("app.php", Page("<p class=\"<?php echo $x ?>\">"));
  Write("squeezed.asp", "<html><head><title>x</title></head><body class=never></body></html>");
  const TCssReport report = Run(site);
  // Counts leave out old.htm.bak: two .htm or .html pages, one ASP, one PHP. .Big is used as
  // "big", so it is reported for its case yet counted used. .idle comes from the page's own style
  // block. The ids top and js are not reported, being used through "#top" and getElementById.
  EXPECT_EQ(report.text,
            "Validating CSS against HTML in and below " + site + "\r\n\r\nCSS files scanned:\r\n" +
                site +
                "style.css\r\n\r\n"
                "Files scanned: *.HTM*: 2  *.ASP*: 1  *.ASCX: 0  *.PHP: 1  \r\n\r\n"
                "index.htm line 7 .big is different case in HTML from CSS\r\n"
                "index.htm line 8 has class missing but there is no CSS for missing\r\n"
                "sub/page.html has unused class .idle\r\n"
                "squeezed.asp is in condensed format - cannot validate.\r\n"
                "\r\nApparently unused elements in CSS file(s):\r\n.spare\r\n");
  // The condensed message is also shown in a dialog.
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{"squeezed.asp is in condensed format - cannot validate."});
  EXPECT_EQ(report.usedIn.at(".Big"), (std::set<std::string>{"index.htm"}));
  EXPECT_EQ(report.usedIn.at(".local"), (std::set<std::string>{"sub/page.html"}));
  EXPECT_TRUE(report.usedIn.at(".spare").empty());
}

TEST_F(CssReportTest, APrintStyleSheetMustBeLinked) {
  Write("style.css", ".a {\n");
  Write("PrStyle.css", ".a {\n");
  Write("one.htm", Page("<link rel=stylesheet media=print href=prstyle.css>\n<p class=a>"));
  Write("two.htm", Page("<p class=a>"));
  const std::string text = Run(site).text;
  // The print sheet must be linked from every page; one.htm links it as "prstyle.css", so case is
  // ignored.
  EXPECT_NE(text.find("No reference to PrStyle.css in two.htm\r\n"), std::string::npos);
  EXPECT_EQ(text.find("No reference to PrStyle.css in one.htm"), std::string::npos);
}

TEST_F(CssReportTest, CssUsedPageIsSortedAndEscaped) {
  // A set of pages per selector; an empty set means the selector is used nowhere.
  TCssReport report;
  report.usedIn["#zed"] = {"a&b.htm"};
  report.usedIn[".Apple"] = {"x/<y>.htm", "b.htm"};
  report.usedIn[".order"] = {"Sub/a.htm", "index.htm", "Zed.htm"};
  report.usedIn[".unused"] = {};
  const std::string page = CssUsedPage(report);
  EXPECT_NE(page.find("<title>CSS used</title>"), std::string::npos);
  // Pages without regard to case.
  const size_t apple = page.find("<tr><td>.Apple</td><td>b.htm<br>x/&lt;y&gt;.htm</td></tr>");
  const size_t unused = page.find("<tr><td>.unused</td><td></td></tr>");
  const size_t zed = page.find("<tr><td>#zed</td><td>a&amp;b.htm</td></tr>");
  ASSERT_NE(apple, std::string::npos);
  EXPECT_NE(page.find("<td>index.htm<br>Sub/a.htm<br>Zed.htm</td>"), std::string::npos) << page;
  ASSERT_NE(unused, std::string::npos);
  ASSERT_NE(zed, std::string::npos);
  // #zed comes after .unused, so rows are not in the plain byte order of the keys.
  EXPECT_LT(apple, unused);
  EXPECT_LT(unused, zed);
}

// A copy of a site that a package installs, in a site folder of its own.
std::string CopySite(const std::string& from, const std::string& to) {
  // Which package must be installed is picked from the path.
  EXPECT_TRUE(
      Installed(from, from.find("libjack") != std::string::npos ? "libjack-dev" : "valgrind"));
  fs::create_directories(to);
  // Overwrite lets a site be copied again on top of an earlier copy. to ends with "/", so callers
  // add file names straight on.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return to;
}

// What a report says has no CSS, by name.
std::set<std::string> MissingNames(const std::string& report) {
  static const std::regex missing(" has (class|id) (\\S+) but there is no CSS for ");
  std::set<std::string> names;
  for (std::sregex_iterator it(report.begin(), report.end(), missing), end; it != end; ++it) {
    // Group 1 picks the sign, group 2 is the name.
    names.insert((*it)[1] == "class" ? "." + (*it)[2].str() : "#" + (*it)[2].str());
  }
  return names;
}

// Whether the sheet's own text defines the name as a selector, read by a regular
// expression rather than by the scan under test.
bool SheetDefines(const std::string& css, const std::string& name) {
  // The name's first character, "." or "#", is escaped, "-" and "_" get a backslash, the name must
  // not run on into a longer one, and any text but ; { } may come before "{". So "a.el {" and
  // ".memitem .x {" define .el and .memitem, while ".elem {" does not define .el.
  const std::string escaped = std::regex_replace(name.substr(1), std::regex("[-_]"), "\\$&");
  const std::regex defined("\\" + name.substr(0, 1) + escaped + "(?![-_A-Za-z0-9])[^;{}]*\\{");
  return std::regex_search(css, defined);
}

TEST_F(CssReportTest, DoxygenSiteOfLibJack) {
  const std::string copy = CopySite("/usr/share/doc/libjack-dev/HTML/", site + "jack/");
  const std::string css = InstalledFile(copy + "doxygen.css", "libjack-dev");
  const TCssReport report = Run(copy);
  const std::set<std::string> missing = MissingNames(report.text);
  for (const std::string& name : missing) {
    // Nothing the report calls missing may be a selector the sheet really has.
    EXPECT_FALSE(SheetDefines(css, name)) << name << " is in doxygen.css";
  }
  // Classes the pages use that doxygen.css writes as compound selectors.
  for (const char* name : {".memitem", ".memname", ".el", ".header", ".contents"}) {
    EXPECT_TRUE(report.usedIn.count(name) && !report.usedIn.at(name).empty()) << name;
  }
  EXPECT_NE(report.text.find("Files scanned: *.HTM*: "), std::string::npos);
}

// The list of one site is not carried into the next.
TEST_F(CssReportTest, ValgrindAfterLibJackReportsValgrindsSelectorsOnly) {
  const std::string jack = CopySite("/usr/share/doc/libjack-dev/HTML/", site + "jack/");
  const std::string grind = CopySite("/usr/share/doc/valgrind/html/", site + "grind/");
  Run(jack);
  const TCssReport report = Run(grind);
  // After the run on jack, only grind's sheet is listed.
  ASSERT_EQ(CssClassList.size(), 1u);
  EXPECT_EQ(CssClassList[0].path, grind + "vg_basic.css");
  const std::string css = InstalledFile(grind + "vg_basic.css", "valgrind");
  const size_t unused = report.text.find("Apparently unused elements in CSS file(s):\r\n");
  ASSERT_NE(unused, std::string::npos);
  std::istringstream names(report.text.substr(unused));
  std::string name;
  // The first line read is the heading itself.
  std::getline(names, name);
  int count = 0;
  while (std::getline(names, name)) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (name.empty()) continue;
    ++count;
    // Each name called unused must be a selector of vg_basic.css, not one left from the jack site.
    EXPECT_TRUE(SheetDefines(css, name)) << name;
  }
  EXPECT_EQ(report.text.find("doxygen"), std::string::npos);
  EXPECT_GE(count, 0);
}

}  // namespace
}  // namespace quorrel::test
