// The site reports on their own: the fragment links of a page and the ids they
// need, images no page names, meta descriptions and line counts, on small sites
// that show each rule and on real sites from Debian copied into a site folder.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "sitebuild/SiteReports.h"
#include "support/Installed.h"
#include "support/SiteFolderTest.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Each link is a page and a fragment. In the page part .html is written as .htm, http and https
// addresses are passed over, "#" alone gives an empty fragment, and a quoted address inside script
// text is found too.
TEST(FragmentLinksTest, LinksToFragments) {
  struct Case {
    const char* what;
    const char* page;
    std::vector<std::string> links;  // link = page # fragment
  };
  const Case cases[] = {
      {"to other pages and within the page",
       "<a href=\"x.htm#a\">\n<a href='../y.html#b'>\n<a href=\"#c\">\n<a href=#d>",
       {"x.htm#a", "../y.htm#b", "#c", "#d"}},
      {"web addresses are not checked",
       "<a href=\"http://e.org/x.html#a\"><a href=\"https://e.org/y.htm#b\">",
       {}},
      {"an empty fragment", "<a href=\"#\">top</a>", {"#"}},
      {"a link in a script string", "location = 'list.html#top';", {"list.htm#top"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> links;
    for (const TFragmentLink& link : FragmentLinks(c.page))
      links.push_back(link.page + "#" + link.fragment);
    EXPECT_EQ(links, c.links) << c.what;
  }
}

TEST(FragmentLinksTest, IdsTheFragmentsNeed) {
  struct Case {
    const char* text;
    const char* fragment;
    bool inPage;
    bool holds;
  };
  // Traced: id= matches in any case and with or without quotes. name= is not accepted as an id. A
  // longer id that starts with the fragment ("introduction") does not hold it.
  const Case cases[] = {
      {"<h2 id=\"intro\">", "intro", false, true},
      {"<h2 ID=intro>", "intro", false, true},
      {"<a name=\"intro\">", "intro", false, false},  // the id rule: name= is no id
      {"<h2 id=\"intro\">", "intro", true, true},
      {"<h2 id=intro class=x>", "intro", true, true},
      {"<h2 id=intro>", "intro", true, true},
      {"<h2 id=introduction>", "intro", true, false},
      {"<h2 id=\"introduction\">", "intro", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldsFragmentId(c.text, c.fragment, c.inPage), c.holds) << c.text << " " << c.inPage;
  }
}

TEST(CountTextLinesTest, LinesAsAnEditorShowsThem) {
  // Traced: an empty text has 0 lines; a last line with no newline still counts; a trailing
  // newline adds none; CR LF counts as one break; "\n\n" is two empty lines.
  EXPECT_EQ(CountTextLines(""), 0u);
  EXPECT_EQ(CountTextLines("one"), 1u);
  EXPECT_EQ(CountTextLines("one\n"), 1u);
  EXPECT_EQ(CountTextLines("one\r\ntwo\r\n"), 2u);
  EXPECT_EQ(CountTextLines("one\ntwo"), 2u);
  EXPECT_EQ(CountTextLines("\n\n"), 2u);
}

TEST(MetaDescriptionTest, WrittenAnyWay) {
  // The attribute names and values match in any case, with any quotes, and in either order.
  for (const char* page :
       {"<Meta Name=description Content=x>", "<meta name=\"description\" content=\"x\">",
        "<META content='x' NAME='Description'>"}) {
    EXPECT_TRUE(HasMetaDescription(page)) << page;
  }
  // The word description as a value, in the text, or as a longer name ("descriptions") is not a
  // meta description.
  for (const char* page : {"<meta name=\"keywords\" content=\"description\">", "<p>description</p>",
                           "<meta name=\"descriptions\">"}) {
    EXPECT_FALSE(HasMetaDescription(page)) << page;
  }
}

class SiteReportsTest : public SiteFolderTest {
 protected:
  // The EXPECT lets the test go on when the package is missing, and the copy then fails. The
  // returned folder ends with "/" so that file names can be appended.
  std::string Copy(const std::string& from, const std::string& package, const std::string& name) {
    EXPECT_TRUE(Installed(from, package));
    fs::copy(from, site + name, fs::copy_options::recursive);
    return site + name + "/";
  }
  // Keeps the problem lines of a fragments report. A summary line containing " Fragments checked:
  // " is never counted, even when it also holds " contains ".
  static std::vector<std::string> ErrorLines(const std::string& report) {
    std::vector<std::string> errors;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      // The report ends its lines with CR LF, and getline leaves the CR behind.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find(" Fragments checked: ") == std::string::npos &&
          line.find(" contains ") != std::string::npos)
        errors.push_back(line);
      if (line.starts_with("Error: ")) errors.push_back(line);
    }
    return errors;
  }
};

TEST_F(SiteReportsTest, FragmentsOfASmallSite) {
  Write("x.html", "<h2 id=\"a\">A</h2>\n<a href=\"#a\">up</a>\n");
  // Traced for index.htm: x.htm#a finds the id in x.html; #gone does not; nowhere.htm does not
  // exist; href="#" is questioned; #here matches an id later in the same file; #lost does not.
  // That is 6 links checked, of which 4 are problems.
  Write("index.htm",
        "<a href=\"x.htm#a\">\n<a href=\"x.html#gone\">\n<a href=\"nowhere.htm#a\">\n"
        "<a href=\"#\">\n<a href=\"#here\">\n<p id=\"here\">\n<a href=\"#lost\">\n");
  // ../x.html and /x.htm both reach the root page. ../../up.htm leads above the site.
  Write("sub/page.htm",
        "<a href=\"../x.html#a\">\n<a href=\"/x.htm#a\">\n<a href=\"../../up.htm#a\">\n");
  // Each file's problem lines come before its summary line. The five errors are gone, nowhere,
  // "#", lost and up, so href="#" counts as an error.
  EXPECT_EQ(FragmentsReport(site),
            "Validating fragments in " + site +
                "\r\n\r\n"
                "index.htm contains x.htm#gone but Id=gone does not appear in x.html\r\n"
                "Error: nowhere.htm is not in the list of HTML files.\r\n"
                "index.htm contains href=\"#\" - did you really mean this?\r\n"
                "index.htm contains #lost but Id=lost does not appear in this file.\r\n"
                "index.htm                 Fragments checked: 6\r\n"
                "x.html                    Fragments checked: 1\r\n"
                "Error: ../../up.htm is not in the list of HTML files.\r\n"
                "sub/page.htm              Fragments checked: 3\r\n"
                "\r\nErrors: 5\r\n");
  fs::remove(site + "sub/page.htm");
  Write("index.htm", "<a href=\"x.html#a\">\n");
  EXPECT_TRUE(FragmentsReport(site).ends_with("\r\n\r\nNo errors found\r\n"));
}

// Two targets renamed by the test are reported, and nothing else changes.
TEST_F(SiteReportsTest, FragmentsOfLibJack) {
  const std::string jack = Copy("/usr/share/doc/libjack-dev/HTML", "libjack-dev", "jack");
  // The errors before the edit serve as the baseline, since the copied docs may already have
  // broken fragments.
  const std::vector<std::string> before = ErrorLines(FragmentsReport(jack));
  // A cross-page target and an in-page one.
  const std::string page = jack + "group__ClientFunctions.html";
  std::ifstream in(page, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (const char* id : {"id=\"gafd4dabe3396e2dfcbd6bd4d3bf466961\"", "id=\"groups\""}) {
    const size_t at = text.find(id);
    ASSERT_NE(at, std::string::npos) << id;
    // Replacing the 4 characters id=" with id="renamed puts "renamed" in front of the id value, so
    // links to the old id no longer find it.
    text.replace(at, 4, "id=\"renamed");
  }
  std::ofstream(page, std::ios::binary | std::ios::trunc) << text;
  const std::vector<std::string> after = ErrorLines(FragmentsReport(jack));
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  std::set<std::string> kinds;
  for (const std::string& line : added) {
    if (line.find("#groups but Id=groups does not appear in this file.") != std::string::npos)
      kinds.insert("in page");
    // The link is reported with .htm even though the file is group__ClientFunctions.html,
    // following the .htm form shown for links in LinksToFragments.
    if (line.find("group__ClientFunctions.htm#gafd4dabe3396e2dfcbd6bd4d3bf466961 but "
                  "Id=gafd4dabe3396e2dfcbd6bd4d3bf466961 does not appear in "
                  "group__ClientFunctions.html") != std::string::npos)
      kinds.insert("cross page");
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"cross page", "in page"}));
  // Every new error line must concern one of the two renamed ids.
  for (const std::string& line : added) {
    EXPECT_TRUE(line.find("#groups") != std::string::npos ||
                line.find("gafd4dabe3396e2dfcbd6bd4d3bf466961") != std::string::npos)
        << line;
  }
  // No error found before the edit goes away.
  for (const std::string& line : before) {
    EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
  }
}

// valgrind's anchors are written name= only: the id rule reports them.
TEST_F(SiteReportsTest, NameOnlyAnchorsOfValgrind) {
  const std::string grind = Copy("/usr/share/doc/valgrind/html", "valgrind", "grind");
  const std::string report = FragmentsReport(grind);
  // At least one link in manual.html points to an anchor that is written with name= only, and so
  // has no id.
  EXPECT_NE(report.find("manual.html contains "), std::string::npos);
  EXPECT_NE(report.find(" does not appear in "), std::string::npos);
  // All the page names resolve; only the ids are missing.
  EXPECT_EQ(report.find("is not in the list of HTML files"), std::string::npos)
      << report.substr(0, 2000);
  EXPECT_NE(report.find("\r\n\r\nErrors: "), std::string::npos);
}

TEST_F(SiteReportsTest, UnusedImagesOfValgrind) {
  const std::string grind = Copy("/usr/share/doc/valgrind/html", "valgrind", "grind");
  // Every image the valgrind pages ship is referenced by some page.
  TUnusedImages found = FindUnusedImages(grind + "images/", grind);
  EXPECT_TRUE(found.images.empty());
  Write("grind/images/extra.png", "png");
  // A file ending in .Bak is passed over, so only extra.png is reported.
  Write("grind/images/img.Bak", "old");
  found = FindUnusedImages(grind + "images/", grind);
  EXPECT_EQ(found.images, std::vector<std::string>{"extra.png"});
  // Each page searched is listed once, and 40 of them are .html pages.
  const std::set<std::string> pages(found.pages.begin(), found.pages.end());
  EXPECT_EQ(pages.size(), found.pages.size());
  EXPECT_EQ(std::count_if(found.pages.begin(), found.pages.end(),
                          [](const std::string& p) { return p.ends_with(".html"); }),
            40);
}

TEST_F(SiteReportsTest, UnusedImagesPage) {
  TUnusedImages found;
  found.images = {"R&D <1>.png"};
  found.pages = {site + "a&b.htm"};
  const std::string page = UnusedImagesPage(site + "my images/", found);
  EXPECT_NE(page.find("<base href=\"file://" + site + "my%20images/\">"), std::string::npos)
      << page;
  // The image name is HTML-escaped where it is shown and percent-encoded in data-src (& as %26,
  // space as %20, < and > as %3C and %3E).
  EXPECT_NE(page.find(">R&amp;D &lt;1&gt;.png</span>"), std::string::npos) << page;
  EXPECT_NE(page.find("data-src=\"R%26D%20%3C1%3E.png\""), std::string::npos) << page;
  EXPECT_NE(page.find(">" + site + "a&amp;b.htm</a>"), std::string::npos) << page;
  for (const char* text : {"Mouse over the image name<Br>and it will be displayed here.",
                           "The following images do not appear to be referenced by any web page:",
                           "The web pages searched by Quorrel were:"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
}

TEST_F(SiteReportsTest, MetaDescriptionsOfValgrind) {
  const std::string grind = Copy("/usr/share/doc/valgrind/html", "valgrind", "grind");
  Write("grind/described.htm",
        "<html><head><meta name=\"description\" content=\"x\"></head></html>");
  Write("grind/backup.htm.bak", "<html></html>");
  // described.htm carries a description and is counted; backup.htm.bak is not scanned at all.
  const std::string report = MetaReport(grind);
  EXPECT_TRUE(report.starts_with(
      "The following files contain <HTML... but don't have a Meta Description\r\n\r\n"));
  EXPECT_TRUE(report.ends_with("\r\nThere are 1 files with Meta Descriptions.\r\n")) << report;
  size_t listed = 0;
  for (size_t at = report.find(".html\r\n"); at != std::string::npos;
       at = report.find(".html\r\n", at + 1))
    ++listed;
  // 40 .html pages in the copied docs lack a description.
  EXPECT_EQ(listed, 40u);
  EXPECT_EQ(report.find("described.htm"), std::string::npos);
  EXPECT_EQ(report.find("backup.htm"), std::string::npos);
}

TEST_F(SiteReportsTest, LineCountOfASmallSite) {
  Write("index.htm", "a\nb\nc\n");
  Write("page.html", "a\r\nb\r\n");
  Write("style.css", "x\n");
  Write("js/app.js", "1\n2\n3\n4\n");
  Write("old.htm.bak", "no\n");
  const std::string report = LineCountReport(site);
  EXPECT_TRUE(report.starts_with("Line count for files in and below " + site + "\r\n")) << report;
  // A name is padded so that its count sits in column 38.
  EXPECT_NE(report.find("index.htm                            3\r\n"), std::string::npos) << report;
  // .htm and .html files are totalled together: 3 + 2 = 5 lines in 2 files.
  EXPECT_NE(report.find("HTM  Files: 2  Lines: 5\r\n"), std::string::npos) << report;
  // With style.css (1 line) and js/app.js (4 lines): 4 files and 3 + 2 + 1 + 4 = 10 lines. The
  // .bak file is left out.
  EXPECT_NE(report.find("Grand Total:  Files: 4  Lines: 10\r\n"), std::string::npos) << report;
  const size_t order = report.find("Files in descending size order\r\n\r\nFile   Lines\r\n");
  ASSERT_NE(order, std::string::npos);
  // The heading is 30 + 4 + 12 + 2 = 48 characters, so the first entry begins there. js/app.js has
  // the most lines (4), and its entry is 9 + 28 spaces + "4" + CR LF = 40 characters.
  EXPECT_EQ(report.substr(order + 48, 40), "js/app.js                            4\r\n");
  EXPECT_EQ(report.find("old.htm"), std::string::npos);
}

// What wc -l counts over the same files.
size_t WcLines(const std::vector<std::string>& files) {
  QProcess wc;
  QStringList arguments;
  for (const std::string& file : files) arguments << QString::fromStdString(file);
  // Given several files, wc -l prints a line for each and a total line last.
  wc.start("wc", QStringList{"-l"} + arguments);
  wc.waitForFinished(60000);
  // The last line of the trimmed output is the total line, and its first field is the number.
  const QList<QByteArray> lines = wc.readAllStandardOutput().trimmed().split('\n');
  return lines.back().trimmed().split(' ').front().toULong();
}

TEST_F(SiteReportsTest, LineTotalsOfLibVorbisAgreeWithWc) {
  const std::string vorbis = Copy("/usr/share/doc/libvorbis-dev/html", "libvorbis-dev", "vorbis");
  std::vector<std::string> files;
  // Only .html, .css and .htm files are gathered, the kinds the grand total is compared against
  // here.
  for (const auto& entry : fs::recursive_directory_iterator(vorbis)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".html" || ext == ".css" || ext == ".htm"))
      files.push_back(entry.path().string());
  }
  // More than 100 files makes the comparison cover a sizable site.
  ASSERT_GT(files.size(), 100u);
  const std::string report = LineCountReport(vorbis);
  const std::regex total("Grand Total:  Files: (\\d+)  Lines: (\\d+)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(report, match, total)) << report.substr(0, 500);
  EXPECT_EQ(std::stoul(match[1]), files.size());
  EXPECT_EQ(std::stoul(match[2]), WcLines(files));
}

}  // namespace
}  // namespace quorrel::test
