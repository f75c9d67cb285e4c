// The HTML validator's walk over real pages that Debian ships: libxslt's XHTML
// site, Node.js's HTML5 reference and libvorbis's HTML 4 pages with style blocks.
// It never stops the command on them, keeps every tag, and a page it re-formats is
// re-formatted to the same text again. The tag checker after it passes each page
// it is given, and what it corrected is walked and checked again unchanged.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "support/FtpServer.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/SiteFolder.h"
#include "validate/HtmlTestKit.h"
#include "validate/StyleBlock.h"
#include "validate/TagChecker.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

std::vector<std::string> PagesIn(const std::string& folder) {
  std::vector<std::string> pages;
  if (!std::filesystem::is_directory(folder)) return pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    // Node.js's all.html only repeats the other pages, at eight times their size.
    if (entry.is_regular_file() && (ext == ".html" || ext == ".htm") &&
        entry.path().filename() != "all.html") {
      pages.push_back(entry.path().string());
    }
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// A copy of a Debian folder of pages, with stand-ins for the files that the package
// leaves out (a Debian PNG, an empty SVG image, or the folder's index page for a
// page), as the site it comes from has them.
std::string CopyWithImages(const std::string& folder, const std::string& copy,
                           const std::vector<std::string>& missing) {
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
  std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
  for (const std::string& name : missing) {
    const std::string path = copy + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (name.ends_with(".svg")) {
      std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    } else if (!name.ends_with(".png") && !name.ends_with(".html")) {
      std::ofstream(path) << "\n";  // a script, a style sheet, a document to download
    } else if (name.ends_with(".html")) {
      std::filesystem::copy_file(copy + "index.html", path);
    } else {
      std::filesystem::copy_file("/usr/share/doc/libxslt1-dev/html/html/home.png", path);
    }
  }
  return copy;
}

// Node.js's reference pages link their JSON forms, which Debian ships compressed
// only; a copy has them.
std::string NodejsSite(const std::string& copy) {
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy);
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/doc/nodejs/api")) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() == ".html" || path.filename() == "assets") {
      std::filesystem::copy(path, copy + path.filename().string(),
                            std::filesystem::copy_options::recursive);
      if (path.extension() == ".html") std::ofstream(copy + path.stem().string() + ".json") << "{}\n";
    }
  }
  // Debian's copy of the pages also links Markdown sources it leaves out.
  for (const auto& entry : std::filesystem::directory_iterator(copy)) {
    if (entry.path().extension() != ".html") continue;
    const std::string text = ReadFile(entry.path().string());
    for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at)) {
      at += 6;
      const std::string link = text.substr(at, text.find_first_of("\"#?", at) - at);
      if (link.ends_with(".md") && link.find('/') == std::string::npos &&
          !std::filesystem::exists(copy + link)) {
        std::ofstream(copy + link) << "\n";
      }
    }
  }
  return copy;
}

// Doxygen's JACK pages, with the images, scripts and style sheets Debian leaves out.
std::string JackSite(const std::string& copy) {
  CopyWithImages("/usr/share/doc/libjack-dev/HTML", copy,
                 {"doxygen.svg", "search/close.svg", "search/mag_sel.svg", "search/search.css",
                  "search/search.js", "search/searchdata.js", "dynsections.js", "jquery.js"});
  std::ofstream(copy + "tabs.css") << "div.tabs { }\n";
  return copy;
}

// The page as the editor's working copy holds it.
std::string WorkingCopy(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text =
      Utf8ToAnsi(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return ReplaceAll(text, "\t", " ", true);
}

// How often each tag name opens, outside comments.
std::map<std::string, int> OpeningTags(const std::string& text) {
  std::map<std::string, int> count;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    if (text[i] != '<' || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) continue;
    size_t end = i + 1;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    ++count[UpperCaseAnsi(text.substr(i + 1, end - i - 1))];
  }
  return count;
}

// Whether what the tag checker refused a page for is in the page: a reference that
// lacks its semicolon (code samples that do not escape their "&"), an id given twice
// (letters in any case), an empty link.
bool FoundInPage(const std::string& page, const std::string& box) {
  const std::string missing = "Missing semicolon, or \"&\" should be \"&amp;\" in\r";
  const std::string duplicate = "Duplicate ID:\r";
  if (box.starts_with(missing)) return page.find(box.substr(missing.size())) != std::string::npos;
  if (box.starts_with(duplicate)) {
    const std::string id = box.substr(duplicate.size());
    size_t n = 0;
    for (const char* attribute : {"id=\"", "name=\""}) {
      const std::string written = attribute + id + "\"";
      for (size_t at = PosNoCase(written, page); at != 0; at = PosNoCase(written, page, at + 1))
        ++n;
    }
    return n >= 2;
  }
  if (box.find("Blank Href.") != std::string::npos) return PosNoCase("href=\"\"", page) != 0;
  // A "#" link whose name no NAME= or ID= of the page begins with.
  const std::string unknown = "Href refers to unknown Id/Name:\r";
  if (box.starts_with(unknown)) {
    const std::string name = box.substr(unknown.size());
    for (const char* attribute : {"id=", "name="}) {
      for (const char* quote : {"", "\"", "'"}) {
        if (PosNoCase(attribute + std::string(quote) + name, page) != 0) return false;
      }
    }
    return true;
  }
  return false;
}

// Whether the box tells of an id of the page that the style sheets define as a
// class ("HTML has Id=reference but CSS uses .reference"), or a class they define as
// an id, and the page has it so.
bool IdUsedAsClass(const std::string& page, const std::string& box) {
  for (const auto& [kind, other] : {std::pair{"Id", '.'}, std::pair{"Class", '#'}}) {
    const std::string has = std::string("HTML has ") + kind + "=";
    const size_t but = box.find(std::string(" but CSS uses ") + other);
    if (!box.starts_with(has) || but == std::string::npos) continue;
    const std::string name = box.substr(has.size(), but - has.size());
    return box.compare(but + 15, name.size() + 1, name + "\r") == 0 &&
           (PosNoCase(kind + std::string("=\"") + name + "\"", page) != 0 ||
            PosNoCase(kind + std::string("=") + name + ">", page) != 0);
  }
  return false;
}

class HtmlRealPagesTest : public HtmlTest {
 protected:
  struct TOutcome {
    int pages = 0;
    int passed = 0;
    std::vector<std::string> stopped;  // the pages the validator stopped on
    std::vector<std::string> refused;  // the pages the tag checker stopped on
  };

  struct TChecked {
    bool passed = false;
    std::string text;
    std::vector<std::string> boxes;
  };
  // The tag checker on the walk's output, as F10 runs it after the walk, with its
  // messages shown and every question answered Yes; it must end without ending the
  // command.
  static TChecked CheckTags(const std::string& path, const std::string& out) {
    THtmlRun run;
    run.in = run.original = run.out = out;
    InitHtmlRun(run);
    IdleReady = true;
    Dialogs().Clear();
    for (int i = 0; i < 100; ++i) Dialogs().Answer(mrYes);
    TChecked checked;
    // As F10 does, again while a pass changes the page (the sizes of an image go in
    // one on each pass).
    for (int pass = 0; pass < 4; ++pass) {
      const std::string before = run.out;
      try {
        CheckHtmlTags(run);
      } catch (const EAbort&) {
        ADD_FAILURE() << path << ": the tag checker ended the command: " << LastBox();
      }
      if (!TagsPassed || run.out == before) break;
    }
    IdleReady = false;
    checked.passed = TagsPassed;
    checked.text = run.out;
    checked.boxes = Dialogs().Texts();
    Dialogs().Clear();
    return checked;
  }

  // Walks every page of a folder; calls `check` with the input and output of every
  // page that passes.
  TOutcome WalkFolder(const std::string& folder,
                      const std::function<void(const std::string&, const std::string&,
                                               const std::string&)>& check = nullptr) {
    TOutcome outcome;
    // Scrambled mailto links are the e-mail tests' subject: here every tag stays.
    Option("EncE", false);
    // The folder is the site: its pages' links are looked for in it.
    const std::string highest = HighestFolder;
    HighestFolder = folder.ends_with('/') ? folder : folder + "/";
    for (const std::string& path : PagesIn(folder)) {
      ++outcome.pages;
      CurrentFolder = ExtractFolder(path);
      const std::string page = WorkingCopy(path);
      ResetInsTagQuestion();
      Dialogs().Answer(mrYes);
      TWalkResult once = WalkPage(page);
      Dialogs().Clear();
      EXPECT_FALSE(once.aborted) << path << ": " << LastBox();
      if (once.aborted || !once.error.empty()) {
        outcome.stopped.push_back(path);
        continue;
      }
      ++outcome.passed;
      EXPECT_EQ(OpeningTags(once.out), OpeningTags(page)) << path;
      TWalkResult twice = WalkPage(once.out);
      EXPECT_EQ(twice.error, "") << path;
      EXPECT_TRUE(twice.out == once.out) << path << ": a second pass changes the page";
      // Then the tag checker. A page it stops on has a reference without its
      // semicolon (code samples that do not escape their "&"); what it passes, walked
      // and checked again, stays as it is and asks nothing.
      const TChecked checked = CheckTags(path, once.out);
      if (!checked.passed) {
        const std::string box = checked.boxes.empty() ? "" : checked.boxes.back();
        EXPECT_TRUE(FoundInPage(page, box)) << path << ": " << box;
        outcome.refused.push_back(path.substr(path.rfind('/') + 1));
      } else {
        const TWalkResult again = WalkPage(checked.text);
        EXPECT_EQ(again.error, "") << path;
        const TChecked rechecked = CheckTags(path, again.out);
        EXPECT_TRUE(rechecked.passed) << path;
        // Nothing is asked; what is told is an id that the style sheets use as a
        // class, which the page really has.
        for (const std::string& box : rechecked.boxes)
          EXPECT_TRUE(IdUsedAsClass(page, box)) << path << ": " << box;
        EXPECT_TRUE(rechecked.text == checked.text) << path << ": a second F10 changes the page";
      }
      if (check) check(path, page, once.out);
    }
    HighestFolder = highest;
    return outcome;
  }

  static std::string ExtractFolder(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
  }
};

TEST_F(HtmlRealPagesTest, LibxsltXhtmlSite) {
  static int xhtmlPages;
  xhtmlPages = 0;
  ASSERT_TRUE(Installed("/usr/share/doc/libxslt1-dev/html", "libxslt1-dev"));
  const TOutcome outcome = WalkFolder(
      CopyWithImages("/usr/share/doc/libxslt1-dev/html", SiteTestFolder() + "libxslt/",
                     {"duck.png", "epatents.png", "gnome2.png", "w3c.png", "ChangeLog.html",
                      "search.php", "site.xsl", "libxslt-api.xml", "EXSLT/search.php",
                      "EXSLT/html/index.html", "EXSLT/html/libexslt-exslt.html",
                      "EXSLT/html/libexslt-exsltexports.html", "EXSLT/html/libexslt-lib.html",
                      "EXSLT/html/libxslt-lib.html", "images/callouts/1.png",
                      "images/callouts/2.png", "images/callouts/3.png", "images/callouts/4.png",
                      "images/callouts/5.png"}),
      [](const std::string& path, const std::string& page, const std::string& out) {
        // XHTML pages: void tags end " /", and paragraphs are not closed.
        if (PosNoCase("//W3C//DTD XHTML", page) == 0) return;
        ++xhtmlPages;
        EXPECT_EQ(PosNoCase("</p>", out), 0u) << path;
        for (size_t at = PosNoCase("<br", out); at != 0; at = PosNoCase("<br", out, at + 1)) {
          EXPECT_EQ(out.compare(out.find('>', at) - 2, 2, " /"), 0) << path << " at " << at;
        }
      });
  ASSERT_GT(outcome.pages, 60) << "too few pages from libxslt1-dev";
  EXPECT_GT(outcome.passed, outcome.pages * 9 / 10);
  // One page links nowhere: <a href="">.
  EXPECT_EQ(outcome.refused, std::vector<std::string>{"APIchunk6.html"});
  EXPECT_GT(xhtmlPages, 40);
  if (!HasFailure()) std::filesystem::remove_all(SiteTestFolder() + "libxslt/");
}

// libxslt's pages of html/, in a site without the files Debian leaves out: the
// checker asks to fetch each of those, and only those, and the pages keep their
// "../" links. (Each file asked for is put in the site, as a download would.)
TEST_F(HtmlRealPagesTest, LibxsltLinksFindTheirFiles) {
  const std::string copy = SiteTestFolder() + "libxslt-links/";
  ASSERT_TRUE(Installed("/usr/share/doc/libxslt1-dev/html", "libxslt1-dev"));
  CopyWithImages("/usr/share/doc/libxslt1-dev/html", copy, {});
  const std::string highest = HighestFolder;
  HighestFolder = copy;
  std::set<std::string> asked;
  int pages = 0;
  for (const std::string& path : PagesIn(copy + "html")) {
    ++pages;
    CurrentFolder = ExtractFolder(path);
    Dialogs().Answer(mrYes);
    const TWalkResult once = WalkPage(WorkingCopy(path));
    Dialogs().Clear();
    ASSERT_EQ(once.error, "") << path;
    bool passed = false;
    for (int round = 0; round < 10 && !passed; ++round) {
      THtmlRun run;
      run.in = run.original = run.out = once.out;
      InitHtmlRun(run);
      IdleReady = true;
      Dialogs().Answer(mrNo);
      EXPECT_NO_THROW(CheckHtmlTags(run)) << path;
      IdleReady = false;
      passed = TagsPassed;
      if (passed) {
        const auto climbing = [](const std::string& text) {
          size_t n = 0;
          for (size_t at = text.find("=\"../"); at != std::string::npos;
               at = text.find("=\"../", at + 1)) {
            ++n;
          }
          return n;
        };
        EXPECT_GT(climbing(once.out), 0u) << path;
        EXPECT_EQ(climbing(run.out), climbing(once.out)) << path;
        EXPECT_EQ(run.out.find("../../"), std::string::npos) << path;
        break;
      }
      ASSERT_EQ(Dialogs().Calls().size(), 1u) << path;
      const DialogCall box = Dialogs().Calls()[0];
      ASSERT_EQ(box.helpContext, 100600) << path << ": " << box.text;
      const size_t from = box.text.find('\r') + 1;
      const std::string missing = box.text.substr(from, box.text.find('\r', from) - from);
      asked.insert(missing.substr(copy.size()));
      std::filesystem::copy_file("/usr/share/doc/libxslt1-dev/html/html/home.png", missing);
      Dialogs().Clear();
    }
    Dialogs().Clear();  // (the answer the passing round did not need)
    EXPECT_TRUE(passed) << path;
  }
  HighestFolder = highest;
  EXPECT_GT(pages, 20);
  EXPECT_EQ(asked, (std::set<std::string>{"ChangeLog.html", "epatents.png", "gnome2.png",
                                           "search.php", "w3c.png"}));
  if (!HasFailure()) std::filesystem::remove_all(copy);
}

TEST_F(HtmlRealPagesTest, NodejsHtml5Reference) {
  ASSERT_TRUE(Installed("/usr/share/doc/nodejs/api", "nodejs-doc"));
  const TOutcome outcome = WalkFolder(
      NodejsSite(SiteTestFolder() + "nodejs/"),
      [](const std::string& path, const std::string& page, const std::string& out) {
        // HTML5: scripts get no type; code samples keep their spread operators.
        auto count = [](const std::string& text, const std::string& part) {
          size_t n = 0;
          for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
          }
          return n;
        };
        EXPECT_LE(count(out, "text/javascript"), count(page, "text/javascript")) << path;
        EXPECT_EQ(count(out, "...args"), count(page, "...args")) << path;
      });
  ASSERT_GT(outcome.pages, 50) << "too few pages from nodejs-doc";
  // Debian's Node.js 18 pages close one table row twice (n-api.html, and all.html,
  // which holds every page): the validator is right to stop there, and only there.
  for (const std::string& path : outcome.stopped) {
    const std::string page = WorkingCopy(path);
    size_t opened = 0, closed = 0;
    for (size_t at = page.find("<tr"); at != std::string::npos; at = page.find("<tr", at + 1)) {
      ++opened;
    }
    for (size_t at = page.find("</tr>"); at != std::string::npos; at = page.find("</tr>", at + 1)) {
      ++closed;
    }
    EXPECT_GT(closed, opened) << path << " stopped but closes no row twice";
  }
  EXPECT_EQ(outcome.passed + static_cast<int>(outcome.stopped.size()), outcome.pages);
  // Two pages give an id twice: errors.html nodejs-error-codes, module.html one in
  // two letter cases.
  EXPECT_EQ(outcome.refused, (std::vector<std::string>{"errors.html", "module.html"}));
  if (!HasFailure()) std::filesystem::remove_all(SiteTestFolder() + "nodejs/");
}

TEST_F(HtmlRealPagesTest, LibvorbisStyleBlocksReachTheCssValidator) {
  Option("CheckH", false);  // these pages skip heading levels
  int blocks = 0;
  ASSERT_TRUE(Installed("/usr/share/doc/libvorbis-dev/html", "libvorbis-dev"));
  const TOutcome outcome = WalkFolder(
      CopyWithImages("/usr/share/doc/libvorbis-dev/html", SiteTestFolder() + "vorbis/",
                     {"Vorbis_I_spec.html", "Vorbis_I_spec.pdf", "rfc5215.txt"}),
      [&](const std::string& path, const std::string& page, const std::string& out) {
        if (PosNoCase("<style", page) == 0) return;
        ++blocks;
        // The last walk went over the re-formatted page.
        ASSERT_GT(StyleBlockOffset, 0u) << path;
        EXPECT_EQ(out.substr(StyleBlockOffset - 1, StyleBlockText.size()), StyleBlockText) << path;
        ResetStyleBlock();
      });
  ASSERT_GT(outcome.pages, 100) << "too few pages from libvorbis-dev";
  EXPECT_GT(outcome.passed, outcome.pages / 2);
  // Two pages of code samples pass "&vi" and "&ov" to functions, unescaped.
  EXPECT_EQ(outcome.refused.size(), 2u);
  EXPECT_GT(blocks, 5);
  if (!HasFailure()) std::filesystem::remove_all(SiteTestFolder() + "vorbis/");
}

// Doxygen's pages in a site (with a stand-in for the tabs.css Debian leaves out),
// checked on a second pass: each "#" link finds its name, except where the page
// really has no such name.
TEST_F(HtmlRealPagesTest, DoxygenReferencesFindTheirNames) {
  Option("CheckH", false);
  const std::string jack = SiteTestFolder() + "jack/";
  std::filesystem::remove_all(jack);
  ASSERT_TRUE(Installed("/usr/share/doc/libjack-dev/HTML", "libjack-dev"));
  JackSite(jack);
  int checked = 0;
  std::vector<std::string> refused;
  WalkFolder(jack, [&](const std::string& path, const std::string& page, const std::string& out) {
    ValidationPass = 1;
    const TChecked second = CheckTags(path, out);
    ValidationPass = 0;
    ++checked;
    if (second.passed) return;
    const std::string box = second.boxes.empty() ? "" : second.boxes.back();
    EXPECT_TRUE(FoundInPage(page, box)) << path << ": " << box;
    refused.push_back(box);
  });
  EXPECT_GT(checked, 80);
  EXPECT_LT(refused.size(), 10u);
  std::filesystem::remove_all(jack);
}

// What the tag checker writes of a page parses, with Debian's html5lib, to the same
// elements, attributes and text as what it was given: its changes of case and quotes,
// and its typography, change how the page is written, never what it says.
TEST_F(HtmlRealPagesTest, TheTagCheckerKeepsTheElementTree) {
  Option("CheckH", false);
  const std::string folder = SiteTestFolder() + "trees/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  std::vector<std::string> pages;
  int n = 0;
  const auto keep = [&](const std::string& path, const std::string&, const std::string& out) {
    const TChecked checked = CheckTags(path, out);
    if (!checked.passed) return;
    for (const std::string* text : {&out, &checked.text}) {
      const std::string file = folder + std::to_string(n++) + ".html";
      std::ofstream(file, std::ios::binary) << AnsiToUtf8(*text);
      files.push_back(file);
    }
    pages.push_back(path);
  };
  ASSERT_TRUE(Installed("/usr/share/doc/nodejs/api", "nodejs-doc"));
  ASSERT_TRUE(Installed("/usr/share/doc/libjack-dev/HTML", "libjack-dev"));
  WalkFolder(NodejsSite(folder + "nodejs/"), keep);
  const std::string jack = folder + "jack/";
  JackSite(jack);
  WalkFolder(jack, keep);
  ASSERT_GT(pages.size(), 100u);

  std::string command = "/usr/bin/python3 " + SupportDir() + "htmltree.py";
  for (const std::string& file : files) command += " " + file;
  const std::string trees = ProgramOutput(command);
  std::vector<std::string> each;
  for (size_t from = 0, at; (at = trees.find("\f\n", from)) != std::string::npos; from = at + 2) {
    each.push_back(trees.substr(from, at - from));
  }
  ASSERT_EQ(each.size(), files.size()) << "python3-html5lib did not read the pages";
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(each[2 * i] == each[2 * i + 1])
        << pages[i] << ": the element tree changed (" << files[2 * i] << ")";
  }
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorrel::test
