// ValidateHtml from end to end on real pages that Debian ships, opened from a site
// folder: libvorbis's XHTML pages (a title at odds with the first heading) and
// Node.js's HTML 5 reference. Each is validated to a text that a second validation
// leaves as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Abort.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Hooks.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "validate/SiteCss.h"
#include "validate/ValTestKit.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

const std::string kDoc = "/usr/share/doc/";
const std::string kVorbis = kDoc + "libvorbis-dev/html/";
const std::string kNode = kDoc + "nodejs/api/";
// Debian ships Node.js's pages in nodejs-doc (a nodejs from elsewhere carries them).
const char kNodePackage[] = "nodejs-doc";

class HtmlRealSiteTest : public ValidationTest {
 protected:
  void SetUp() override {
    ValidationTest::SetUp();
    SetValidatorStandIn(nullptr);
    IdleReady = true;
    // Node.js's sheets use some names as an id and as a class, and its pages use
    // them the other way round: each F10 says so. That cross-check is met on these
    // pages by HtmlRealPagesTest; here the pages are to settle without a word.
    CheckSelectorListHook.Set(nullptr);
  }
  void TearDown() override {
    CheckSelectorListHook.Set([](const std::string& sheets) { return CheckSelectorList(sheets); });
    ValidationTest::TearDown();
  }
  // Opens a copy of a real page, which the package installs, from the site folder.
  ::testing::AssertionResult OpenCopy(const std::string& path, const std::string& package) {
    ::testing::AssertionResult there = Installed(path, package);
    if (there) {
      CopyStyleSheets(path, site + ExtractFileName(path));
      Open(ExtractFileName(path), AsFixed(Read(path)));
    }
    return there;
  }
  // Sphinx writes an empty link into every page, which F10 refuses ("Blank Href.  Use
  // Href="#" instead."): the copies carry the fix the message asks for.
  static std::string AsFixed(const std::string& page) {
    return ReplaceAll(page, "<a href=\"\">", "<a href=\"#\">", true);
  }
  // The local files a real page links (style sheets, images and, unless left out,
  // pages), copied beside its copy as its site has them; an empty stand-in where the
  // package leaves one out.
  static void CopyStyleSheets(const std::string& path, const std::string& copy,
                              bool pages = true) {
    const std::string text = Read(path);
    for (const char* attribute : {"href=\"", "src=\""}) {
      for (size_t at = PosNoCase(attribute, text); at != 0;
           at = PosNoCase(attribute, text, at + 1)) {
        const size_t open = at - 1 + std::string(attribute).size();
        const std::string link = text.substr(open, text.find('"', open) - open);
        const std::string file = link.substr(0, link.find_first_of("?#"));
        if (pages || !(file.ends_with(".html") || file.ends_with(".htm")))
          CopyLinked(path, copy, file);
      }
    }
  }
  static void CopyLinked(const std::string& path, const std::string& copy,
                         const std::string& link) {
    if (link.empty() || link.find(':') != std::string::npos || link[0] == '/' ||
        link.starts_with("..") || link.find('.') == std::string::npos) {
      return;
    }
    const std::filesystem::path from = ExtractFilePath(path) + link;
    const std::filesystem::path to = ExtractFilePath(copy) + link;
    if (std::filesystem::exists(to)) return;
    std::filesystem::create_directories(to.parent_path());
    if (std::filesystem::is_regular_file(from)) {
      std::filesystem::copy_file(from, to);
    } else {
      std::ofstream(to) << "\n";
    }
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = PosNoCase(part, text); at != 0; at = PosNoCase(part, text, at + 1)) ++n;
    return n;
  }
  static std::string Validate() {
    try {
      ValidateCurrentFile("Validate");
    } catch (const EAbort&) {
      return Dialogs().Calls().empty() ? "(silent)" : Dialogs().Last().text;
    }
    return "";
  }
  // A second validation finds nothing to change or ask.
  void ExpectSettled() {
    const std::string text = CurrentText;
    Dialogs().Clear();
    EXPECT_EQ(Validate(), "");
    EXPECT_EQ(CurrentText, text);
    EXPECT_EQ(ValidationPass, 1);
    EXPECT_TRUE(Dialogs().Calls().empty());
  }
};

TEST_F(HtmlRealSiteTest, AVorbisPageGetsItsHeadingAsTitle) {
  const std::string page = kVorbis + "floor1_inverse_dB_table.html";
  ASSERT_TRUE(OpenCopy(page, "libvorbis-dev"));
  const std::string heading = "Ogg Vorbis I format specification: floor1_inverse_dB_table";
  // Blank lines are not kept; heading to title.
  Dialogs().Answer({mrNo, mrYes, mrYes});
  EXPECT_EQ(Validate(), "");
  ASSERT_EQ(Dialogs().Calls().size(), 3u);
  EXPECT_EQ(Dialogs().Calls()[1].text, "<Title>: Ogg Vorbis Documentation\rFirst <H1>: " + heading +
                                           "\rMake these consistent?");
  EXPECT_NE(CurrentText.find("<title>" + heading + "</title>"), std::string::npos);
  // Its DOCTYPE is its own; its html tag says its language; the old character set
  // stays and the viewport is added.
  EXPECT_EQ(CurrentText.find("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\""), 0u);
  EXPECT_NE(CurrentText.find("\n<html lang=\"en\">\n"), std::string::npos);
  EXPECT_NE(CurrentText.find("charset=iso-8859-15\" />"), std::string::npos);
  EXPECT_NE(CurrentText.find("<meta name=\"viewport\""), std::string::npos);
  EXPECT_TRUE(CurrentEditor->Modified());
  ExpectSettled();
}

TEST_F(HtmlRealSiteTest, AnInconsistentVorbisPageStopsAtItsHeading) {
  const std::string page = kVorbis + "floor1_inverse_dB_table.html";
  ASSERT_TRUE(OpenCopy(page, "libvorbis-dev"));
  Dialogs().Answer({mrNo, mrNo});
  EXPECT_EQ(Validate(),
            "Inconsistent tags.\r<Title>: Ogg Vorbis Documentation\rFirst <H1>: Ogg Vorbis I "
            "format specification: floor1_inverse_dB_table");
  // The editor holds the page as re-laid, with the caret on the heading.
  EXPECT_EQ(CurrentEditor->SelStart(), CurrentText.find("Ogg Vorbis I format"));
  EXPECT_EQ(CurrentText.find("<!DOCTYPE"), 0u);
  EXPECT_TRUE(CurrentEditor->Modified());
  EXPECT_EQ(CurrentCommand, "");
}

// Pages that documentation generators write (AsciiDoc, Sphinx, DocBook, Node.js's
// own), with tables, nested lists, long link texts, code blocks and comments: they
// are re-laid in one pass, which the next pass only confirms (the open command
// re-lays a page whose head does not start a line, otherwise F10 does); the second
// F10 changes nothing and asks nothing.
TEST_F(HtmlRealSiteTest, GeneratedPagesSettleInOnePass) {
  MainMenu().SetChecked("CheckH", false);
  const std::string kNotice = "\"<A Name=...\" replaced by \"<A Id=...\".";
  struct Case {
    const char* page;  // under /usr/share/doc
    const char* package;
    std::vector<int> answers;  // to what the open and the first F10 ask
    std::vector<std::string> asked;
    // Quoted phrases the re-laid page breaks over two lines: the first F10 asks about
    // each after the questions above, and Yes writes its quotes as entities.
    int brokenQuotes = 0;
  } cases[] = {
      // AsciiDoc XHTML: the head's added lines end " />". The page has the run's
      // first empty line outside a script: blank lines are still not kept.
      {"git-doc/git-add.html", "git-doc", {mrNo}, {"Blank line at offset"}},
      // Sphinx: a line end before the DOCTYPE, UTF-8 text, SVG paths closed at once.
      // Link texts "https://www...", tables, comments.
      {"nodejs/api/crypto.html", kNodePackage, {}, {}},
      // DocBook: "<A" and "HREF" on two lines.
      {"shared-mime-info/shared-mime-info-spec.html/x34.html",
       "shared-mime-info",
       {mrOk},
       {kNotice}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Dialogs().Clear();
    for (int answer : c.answers) Dialogs().Answer(answer);
    for (int i = 0; i < c.brokenQuotes; ++i) Dialogs().Answer(mrYes);
    ValidationPass = 0;
    const ::testing::AssertionResult opened = OpenCopy(kDoc + c.page, c.package);
    EXPECT_TRUE(opened);
    if (!opened) continue;
    const int openPasses = ValidationPass;
    EXPECT_EQ(Validate(), "");
    const std::vector<std::string> texts = Dialogs().Texts();
    ASSERT_EQ(texts.size(), c.asked.size() + c.brokenQuotes);
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string asked =
          i < c.asked.size() ? c.asked[i] : "Unmatched double-quote in text ending\r";
      EXPECT_EQ(texts[i].find(asked), 0u) << texts[i];
    }
    if (openPasses > 0) {
      EXPECT_EQ(openPasses, 2);
      EXPECT_EQ(ValidationPass, 1);
    } else {
      EXPECT_EQ(ValidationPass, 2);
    }
    ExpectSettled();
  }
}

// Git's user manual names two anchors def_HEAD and def_head: the validator makes
// them ids, which the tag checker refuses as one id given twice (a case-blind server
// cannot tell them apart). Its no-break spaces are left as they are.
TEST_F(HtmlRealSiteTest, TheGitManualGivesAnIdTwice) {
  MainMenu().SetChecked("CheckH", false);
  Dialogs().Answer({mrNo, mrNo, mrOk});
  for (int i = 0; i < 30; ++i) Dialogs().Answer(mrYes);  // quoted phrases broken over lines
  ASSERT_TRUE(OpenCopy(kDoc + "git-doc/user-manual.html", "git-doc"));
  EXPECT_EQ(Validate(), "Duplicate ID:\rdef_HEAD");
  // The caret on the second of them.
  EXPECT_EQ(CurrentText.substr(CurrentEditor->SelStart(), 14), "Id=\"def_HEAD\">");
  Dialogs().Clear();
}

// A Sphinx page as Debian ships it stops at its empty link; with the link mended, at
// two ids that differ only in case.
TEST_F(HtmlRealSiteTest, ASphinxGlossaryStopsWhereTheTagCheckerRefusesIt) {
  MainMenu().SetChecked("CheckH", false);
  const std::string page = kDoc + "python3.11/html/glossary.html";
  ASSERT_TRUE(Installed(page, "python3-doc"));
  Dialogs().Answer(mrNo);  // blank lines are not kept
  CopyStyleSheets(page, site + "glossary.html");
  Open("glossary.html", Read(page));
  EXPECT_EQ(Validate(), "        Blank Href.  Use Href=\"#\" instead.        ");
  EXPECT_EQ(CurrentEditor->SelStart(), PosNoCase("Href=\"\"", CurrentText) - 1);
  Dialogs().Clear();
  Open("mended.html", AsFixed(Read(page)));
  EXPECT_EQ(Validate(), "Duplicate ID:\rcpython-language-and-version");
  Dialogs().Clear();
}

// A site of pages that generators write, validated with Validate all (headings not
// checked): it stops on none of them. Each page, opened again, then passes F10, and
// a second F10 changes nothing and asks nothing.
TEST_F(HtmlRealSiteTest, ValidateAllStopsOnNoGeneratedPage) {
  MainMenu().SetChecked("CheckH", false);
  // The pages these link would be validated by the run too: links are not looked for.
  MainMenu().SetChecked("CheckRefs", false);
  // Node's sheet defines both "#changelog" and ".changelog": not what this is about.
  MainMenu().SetChecked(SensibleCssOption, false);
  AskServerImages = false;
  AppPhase = 1;
  const struct {
    const char* page;  // under /usr/share/doc
    const char* package;
  } pages[] = {
      {"git-doc/git-add.html", "git-doc"},
      {"git-doc/gitworkflows.html", "git-doc"},
      {"nodejs/api/tls.html", kNodePackage},
  };
  std::vector<std::string> copied;
  for (const auto& p : pages) {
    ASSERT_TRUE(Installed(kDoc + p.page, p.package));
    copied.push_back(Write(p.page, AsFixed(Read(kDoc + p.page))));
    CopyStyleSheets(kDoc + p.page, copied.back(), false);
  }
  // Node's code-colouring sheet nests its rules, which the CSS validator does not
  // read (the CSS tests show where it stops): here it has them unnested.
  const std::string nested = site + "nodejs/api/assets/hljs.css";
  ASSERT_TRUE(std::filesystem::exists(nested));
  Write("nodejs/api/assets/hljs.css", "pre code.hljs {\r\n  display: block;\r\n}\r\n");
  Dialogs().AnswerPath(site);
  Dialogs().Answer(mrNo);  // the run's blank-line question: blank lines are not kept
  ValidateFolder(ValidateAllPatterns);
  // The pages and Node's two style sheets.
  EXPECT_EQ(Status().find("  " + std::to_string(copied.size() + 2) + " files validated"), 0u)
      << Status();
  ASSERT_EQ(Dialogs().Calls().size(), 1u) << Dialogs().Last().text;
  for (const std::string& path : copied) {
    SCOPED_TRACE(path);
    Dialogs().Clear();
    Open(path.substr(site.size()), Read(path));
    EXPECT_EQ(Validate(), "");
    EXPECT_TRUE(Dialogs().Calls().empty());
    ExpectSettled();
  }
  MainMenu().SetChecked("CheckRefs", true);
}

TEST_F(HtmlRealSiteTest, NodeReferencePagesKeepTheirHead) {
  for (const char* name : {"addons.html", "events.html"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(OpenCopy(kNode + name, kNodePackage));
    EXPECT_EQ(Validate(), "");
    EXPECT_TRUE(Dialogs().Calls().empty());
    // An HTML 5 page with its language, character set and viewport gets none of them
    // again (the tag checker writes the names in its case and drops needless quotes).
    EXPECT_EQ(CurrentText.find("<!DOCTYPE html>\n<HTML Lang=en>\n"), 0u);
    EXPECT_EQ(Count(CurrentText, "Lang="), 1u);
    EXPECT_EQ(Count(CurrentText, "<Meta Charset=\"utf-8\">"), 1u);
    EXPECT_EQ(Count(CurrentText, "Name=viewport"), 1u);
    ExpectSettled();
  }
}

}  // namespace
}  // namespace quorrel::test
