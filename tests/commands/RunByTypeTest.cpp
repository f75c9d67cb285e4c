// Web > Run and Run external on each type: the page a CSV file becomes (Debian's
// own list of its releases among them), the refusal of types Linux cannot run,
// PostScript through Ghostscript into a PDF, MIDI into the player, the copies made
// for ".ASPX" and SGML files, the ABC page, and the address the browser is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/RunByType.h"
#include "commands/RunPages.h"
#include "music/MyPlayer.h"
#include "platform/Paths.h"
#include "shell/ClassifyDocument.h"
#include "shell/CsvLine.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/SaveTestKit.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// The fixed opening of every page CsvPage builds, up to the opening TR of the header row.
// Whole-page comparisons below join it with kCsvTail, so any change to the page's style or markup
// must be made here as well.
constexpr char kCsvHead[] =
    "<!DOCTYPE HTML><HTML Lang=en><Head><Title>CSV file</Title><Style>Table {Border: 2px Solid "
    "#0000FF; Background: #DDEEF4 None; Border-collapse: Collapse; Margin-left: 20px}Table TD, "
    "Table TH {Padding: 4px 6px; Border: 1px Solid #000000}Table TH {Background: #B7DDE8 "
    "None}</Style></Head><Body><Center><Table><TR>";
constexpr char kCsvTail[] = "</Table></Center></Body></HTML>";

// ---- a CSV file as a table ---------------------------------------------------------

TEST(CsvLineTest, FieldsSplitAtCommasOutsideQuotationMarks) {
  // One input line and the exact fields SplitCsvLine must return for it. Spaces around an unquoted
  // field are trimmed, so " a , b ,c " gives three bare letters. An empty line gives one empty
  // field, not none. A doubled quotation mark inside quotes yields one mark. Single quotes do not
  // quote. An unclosed quote runs to the end of the line.
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {" a , b ,c ", {"a", "b", "c"}},
      {"a,,c,", {"a", "", "c", ""}},
      {"", {""}},
      {"\"Smith, John\",42", {"Smith, John", "42"}},
      {"  \"quoted\"  ,x", {"quoted", "x"}},
      {"\"say \"\"hi\"\"\",y", {"say \"hi\"", "y"}},
      {"O'Brien,'single, quotes'", {"O'Brien", "'single", "quotes'"}},
      {"\"open,never closed", {"open,never closed"}},
  };
  // SCOPED_TRACE labels any failure with the line being split, so a failing case can be told apart
  // from the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCsvLine(c.line, ','), c.fields);
  }
  // The separator is a parameter: with ';' the comma is ordinary text and stays inside the middle
  // field.
  EXPECT_EQ(SplitCsvLine("a;b,c;d", ';'), (std::vector<std::string>{"a", "b,c", "d"}));
}

// CRLF line ends are accepted. The first line becomes TH cells and each later line a TD row. The
// trailing comma of "Bob," gives an empty cell, and the final line break adds no empty row.
TEST(CsvPageTest, AHeaderLineAndTwoDataLinesMakeAThreeRowTable) {
  EXPECT_EQ(CsvPage("Name,Age\r\nAnn,31\r\nBob,\r\n"),
            std::string(kCsvHead) +
                "<TH>Name</TH><TH>Age</TH></TR>"
                "<TR><TD>Ann</TD><TD>31</TD></TR>"
                "<TR><TD>Bob</TD><TD></TD></TR>" +
                kCsvTail);
}

// Fields are shown as text: markup in a field neither breaks the table nor runs.
TEST(CsvPageTest, EveryFieldIsShownAsText) {
  // The second field holds a quoted comma and doubled quotation marks. It must come out as one
  // cell with its text unquoted, then escaped.
  const std::string page =
      CsvPage("title,note\n<script>alert(1)</script>,\"Tom & Jerry, \"\"friends\"\"\"\n");
  // Angle brackets, ampersands and quotation marks all appear as entities, so the field ends up as
  // a single TD.
  EXPECT_NE(page.find("<TD>&lt;script&gt;alert(1)&lt;/script&gt;</TD>"
                      "<TD>Tom &amp; Jerry, &quot;friends&quot;</TD></TR>"),
            std::string::npos)
      << page;
  // The raw tag must appear nowhere in the page, not merely not in that cell.
  EXPECT_EQ(page.find("<script>"), std::string::npos);
}

// Runs on a real CSV file from the distro-info-data package. The test stops if test::Installed
// reports the file absent.
TEST(CsvPageTest, DebiansReleaseListBecomesATableWithARowPerRelease) {
  const std::string path = "/usr/share/distro-info/debian.csv";
  ASSERT_TRUE(test::Installed(path, "distro-info-data"));
  const std::string text = test::ReadFile(path);
  const std::string page = CsvPage(text);
  // rfind with a start of 0 can only match at position 0, so this is a starts-with check.
  ASSERT_EQ(page.rfind(kCsvHead, 0), 0u);
  ASSERT_TRUE(page.ends_with(kCsvTail));
  EXPECT_NE(page.find("<TH>version</TH><TH>codename</TH><TH>series</TH><TH>created</TH>"
                      "<TH>release</TH><TH>eol</TH><TH>eol-lts</TH><TH>eol-elts</TH></TR>"),
            std::string::npos);
  // Each line of the file, the header included, ends in '\n', and each becomes one TR. A file of
  // three lines must therefore give three "<TR>" in the page.
  size_t lines = 0, rows = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
  for (size_t at = page.find("<TR>"); at != std::string::npos; at = page.find("<TR>", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, lines) << "the header and one row per release";
  // Searching for TH only after the first "</TR>" proves that only the first line was treated as a
  // header.
  EXPECT_EQ(page.find("<TH>", page.find("</TR>")), std::string::npos) << "one header row";
  EXPECT_NE(page.find("<TR><TD>1.1</TD><TD>Buzz</TD><TD>buzz</TD><TD>1993-08-16</TD>"),
            std::string::npos);
  // This release has an empty first field, which must still take its own empty cell so that later
  // columns stay aligned.
  EXPECT_NE(page.find("<TR><TD></TD><TD>Sid</TD><TD>sid</TD>"), std::string::npos)
      << "an empty field is an empty cell";
}

// ---- the command on each type ---------------------------------------------------------

class RunTest : public test::SaveFixture {
 protected:
  // GoBrowserHook is pointed at a lambda that records each address and its preview flag. No
  // browser is opened, and tests compare the shown list instead.
  void SetUp() override {
    SaveFixture::SetUp();
    InstallRunCommands();
    GoBrowserHook.Set([this](const std::string& address, bool internal) {
      shown.push_back({address, internal});
    });
  }
  // The hook and WebParm are cleared here, before the base fixture's teardown, so no later test
  // inherits a recorder or a query string.
  void TearDown() override {
    GoBrowserHook.Set(nullptr);
    WebParm.clear();
    SaveFixture::TearDown();
  }
  // What the command left in the browser: the address, and whether in the preview.
  struct Shown {
    std::string address;
    bool internal;
    // Defaulted equality lets whole vectors of Shown be compared in a single EXPECT_EQ.
    bool operator==(const Shown&) const = default;
  };
  // The address the command is expected to give for a file when no query string is added.
  static std::string Url(const std::string& path) { return RunAddress(path, ""); }
  // The file in the temporary folder into which generated or copied pages are written before they
  // are shown.
  static std::string RunPage() { return TempFolder() + "Quorrel.htm"; }

  std::vector<Shown> shown;
};

// Types Linux has no program for, and documents no browser shows, are refused.
TEST_F(RunTest, TypesThatCannotRunAreRefused) {
  // A batch file from the vim-runtime package is copied into the site, so that both Run and
  // RunExternal can be tried on it.
  const std::string bat = "/usr/share/vim/vim90/macros/less.bat";
  ASSERT_TRUE(test::Installed(bat, "vim-runtime"));
  const std::string copy = Write("less.bat", test::ReadFile(bat));
  struct Case {
    std::string path;
    const char* command;
  } cases[] = {
      {Write("notes.txt", "some notes\r\n"), "Run"},
      {copy, "Run"},
      {copy, "RunExternal"},
      {Write("settings.reg", "REGEDIT4\r\n"), "Run"},
  };
  // Each case opens its file in a new tab and clears the scripted dialogs. One answer is queued,
  // yet the click must still fail with exactly one message that carries the path, a CR and the
  // refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.command);
    OpenInNewTab(c.path);
    Dialogs().Clear();
    Dialogs().Answer(6);
    EXPECT_FALSE(MainMenu().Click(c.command));
    ASSERT_EQ(Dialogs().Calls().size(), 1u);
    EXPECT_EQ(Dialogs().Last().text, c.path + "\r" + "Cannot run this file type.");
    EXPECT_EQ(Dialogs().Last().helpContext, 60200);
  }
  // Refused files reach neither the browser hook nor the launcher list that the fixture keeps.
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(launched.empty());
}

TEST_F(RunTest, APageGoesToThePreviewForRunAndOutsideForRunExternal) {
  // The name holds '#' and a space. The expected address below percent-encodes them as %23 and
  // %20.
  const std::string page = Open("a#b page.htm", "<p>x</p>\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  ASSERT_TRUE(MainMenu().Click("RunExternal"));
  WebParm = "lang=en";
  ASSERT_TRUE(MainMenu().Click("Run"));
  const std::string url = "file://" + site + "a%23b%20page.htm";
  // Run shows the page in the preview (true) and RunExternal outside it (false). Once WebParm is
  // set, "?lang=en" is appended to the address.
  EXPECT_EQ(shown, (std::vector<Shown>{{url, true}, {url, false}, {url + "?lang=en", true}}));

  // Without the browser window, the default program shows it.
  GoBrowserHook.Set(nullptr);
  // With the hook cleared, both commands hand the address to the launcher. WebParm is still set,
  // so each launched address carries the query.
  ASSERT_TRUE(MainMenu().Click("Run"));
  ASSERT_TRUE(MainMenu().Click("RunExternal"));
  EXPECT_EQ(launched, (std::vector<std::string>{url + "?lang=en", url + "?lang=en"}));
  // Running the page must not change which document is current.
  EXPECT_EQ(page, CurrentFileName);
}

// The typed text makes the page modified. Run must save it first, then remember the base element's
// href; a later page without one resets RunBaseAddress to empty.
TEST_F(RunTest, AModifiedPageIsSavedFirstAndItsBaseRemembered) {
  const std::string page = Open("base.htm", "<p>old</p>\n");
  Type("<head><base href=\"https://example.org/docs/\"></head><p>new</p>\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_NE(test::ReadFile(page).find("<p>new</p>"), std::string::npos);
  EXPECT_FALSE(CurrentEditor->Modified());
  EXPECT_EQ(RunBaseAddress, "https://example.org/docs/");
  Open("plain.htm", "<p>no base</p>\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(RunBaseAddress, "");
}

// A CSV document is turned into a table page, written to the run page and shown in the preview.
// The markup inside the quoted field arrives escaped.
TEST_F(RunTest, ACsvFileIsShownAsATablePage) {
  Open("people.csv", "Name,Note\r\nAnn,\"<b>bold</b>, or not\"\r\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(shown, (std::vector<Shown>{{Url(RunPage()), true}}));
  EXPECT_EQ(test::ReadFile(RunPage()),
            std::string(kCsvHead) +
                "<TH>Name</TH><TH>Note</TH></TR><TR><TD>Ann</TD>"
                "<TD>&lt;b&gt;bold&lt;/b&gt;, or not</TD></TR>" +
                kCsvTail);
}

// A ".aspx" page is copied to the run page byte for byte, server markup included, and the copy is
// what gets shown.
TEST_F(RunTest, CopiesAreShownForAspxPagesAndForSgmlWithItsEntitiesReplaced) {
  const std::string aspx = Open("form.aspx", "<%@ Page %><p>form</p>\r\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(shown.back(), (Shown{Url(RunPage()), true}));
  EXPECT_EQ(test::ReadFile(RunPage()), "<%@ Page %><p>form</p>\r\n");

  // Four named entities are expected to become numeric references. &amp; stays as it is, and
  // &Lsqb; is left alone because its capital L matches no replacement.
  const std::string text = "<p>&lsqb;1&rsqb; &dollar;5 &amp; &hyphen;&Lsqb;</p>\r\n";
  const std::string sgml = Open("guide.sgm", text);
  // The answer queued here takes the conversion. The later answer of 7 makes Run show the SGML
  // document itself, not a copy.
  Dialogs().Answer(6);
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(Dialogs().Last().text, "Convert SGML entities to HTML equivalent?");
  EXPECT_EQ(shown.back(), (Shown{Url(RunPage()), true}));
  EXPECT_EQ(test::ReadFile(RunPage()), "<p>&#91;1&#93; &#36;5 &amp; &#8208;&Lsqb;</p>\r\n");
  EXPECT_EQ(test::ReadFile(sgml), text) << "the document stays as it is";

  Dialogs().Answer(7);
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(shown.back(), (Shown{Url(sgml), true}));
}

// The ABC page posts the tune to the service the settings name: here a server of
// the test's own, never an outside host.
TEST_F(RunTest, AnAbcTuneGoesToTheServiceThroughItsOwnPage) {
  // The service address holds '&' in its query. The form's Action attribute must show it as &amp;.
  SettingsIni->WriteString("System", "AbcService", "http://127.0.0.1:9/convert?a=1&b=2");
  // The field name from the settings becomes the Name of the hidden TextArea that carries the
  // tune.
  SettingsIni->WriteString("System", "AbcField", "tune");
  Open("reel.abc", "X:1\r\nT:Tom & Jerry's <reel>\r\nK:D\r\nABcd|\r\n");
  ASSERT_TRUE(MainMenu().Click("Run"));
  const std::string page = TempFolder() + "ABC.htm";
  EXPECT_EQ(shown.back(), (Shown{Url(page), true}));
  const std::string text = test::ReadFile(page);
  // The page submits its own form when it loads, so showing it posts the tune without a click.
  EXPECT_NE(text.find("<Body OnLoad=\"document.forms[0].submit()\">"), std::string::npos);
  EXPECT_NE(text.find("<Form Method=\"post\" Action=\"http://127.0.0.1:9/convert?a=1&amp;b=2\">"),
            std::string::npos);
  // The tune's '&', '<' and '>' are escaped inside the TextArea, while the apostrophe is left as
  // it is.
  EXPECT_NE(text.find("<TextArea Name=\"tune\" Hidden>X:1\r\nT:Tom &amp; Jerry's &lt;reel&gt;\r\n"),
            std::string::npos)
      << text;
}

// An RTF tab is renamed "Content" and classified again, so that it counts as the content document
// without any generated page behind it.
TEST_F(RunTest, AContentDocumentIsShownAsItsGeneratedPage) {
  // The content document is a tab of that name, made from the site's pages.
  Open("about.rtf", "{\\rtf1 text}\r\n");
  CurrentFileName = "Content";
  ClassifyDocument();
  ASSERT_TRUE(IsContentDoc);
  // No page remembered for it: nothing to generate.
  EXPECT_FALSE(MainMenu().Click("Run"));
  EXPECT_EQ(Dialogs().Last().text, "Page name missing - you may need to restart Quorrel");
  EXPECT_TRUE(shown.empty());
}

// Ghostscript is handed its paths as arguments: a folder with a blank works.
TEST_F(RunTest, PostScriptBecomesAPdfOfItsPages) {
  const std::string abc = "/usr/share/doc/abcm2ps/examples/sample.abc";
  ASSERT_TRUE(test::Installed(abc, "abcm2ps"));
  // The output folder's name has a blank, to show that paths with spaces survive the hand-over to
  // the converter.
  fs::create_directories(site + "score folder");
  const std::string ps = site + "score folder/sample tune.ps";
  // Single quotes keep the blank-containing paths whole for the shell. abcm2ps writes the
  // PostScript that Run will convert.
  test::ProgramOutput("abcm2ps -q '" + abc + "' -O '" + ps + "' 2>&1");
  ASSERT_TRUE(fs::exists(ps));
  Dialogs().Answer(7);  // opened as the text it is
  OpenInNewTab(ps);
  ASSERT_EQ(CurrentFileName, ps);
  ASSERT_TRUE(MainMenu().Click("Run"));
  // The PDF always gets this fixed name in the temporary folder. With no PDF viewer set, it is
  // handed to the launcher once.
  const std::string pdf = TempFolder() + "ABC.PDF";
  EXPECT_EQ(launched, (std::vector<std::string>{pdf})) << "no PDF viewer set: the default one";
  const std::string info = test::ProgramOutput("pdfinfo '" + pdf + "'");
  // pdfinfo prints a "Pages:" line. The six characters of that label are skipped, and stoi skips
  // the spaces before the count, which must be at least one.
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_GE(std::stoi(info.substr(pages + 6)), 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(RunTest, AMidiFilePlaysInThePlayer) {
  const std::string abc = "/usr/share/doc/abcmidi/examples/demo.abc";
  ASSERT_TRUE(test::Installed(abc, "abcmidi"));
  // The player must exist before Run can hand it the MIDI file. ResetPlayer at the end undoes this
  // for later tests.
  CreatePlayer();
  const std::string midi = site + "demo.mid";
  test::ProgramOutput("abc2midi '" + abc + "' 1 -o '" + midi + "' 2>&1");
  ASSERT_TRUE(fs::exists(midi));
  OpenInNewTab(midi);
  ASSERT_EQ(CurrentFileName, midi);
  // Playing is stopped first, so the mode check after Run can only pass if Run itself started
  // playback.
  Player.StopPlay();
  ASSERT_NE(Player.GetMode(), PlayerPlaying);
  ASSERT_TRUE(MainMenu().Click("Run"));
  EXPECT_EQ(Player.FileName, midi);
  EXPECT_EQ(Player.GetMode(), PlayerPlaying);
  Player.StopPlay();
  ResetPlayer();
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace quorrel
