// The compiled-help project made again from its pages: the project file keeps what
// it does not list, the contents and index follow the pages, and Debian's chmcmd
// compiles the result into a help file that holds every page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "sitebuild/HelpProject.h"
#include "support/AbortMessage.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Whether chmls's listing names the file (a name ends its line, or the output).
bool Lists(const std::string& listing, const std::string& name) {
  // Each occurrence of name is tried in turn, so a match that is only the start of a longer entry
  // (for example "/html/a.htm" inside "/html/a.html") does not count. The search steps on one
  // character past each miss, so a later occurrence is still found.
  for (size_t at = 0; (at = listing.find(name, at)) != std::string::npos; ++at) {
    const size_t end = at + name.size();
    // The end of the whole output counts as a line end, so the last name listed needs no newline
    // after it. A CR is accepted as well as an LF.
    if (end == listing.size() || listing[end] == '\n' || listing[end] == '\r') return true;
  }
  return false;
}

// The page is all head: head is spliced in after the title, which is where the keyword meta tags
// of the index tests go. The title is inserted raw, so quotes and entities in it reach the code
// under test as written.
THelpPage Page(const std::string& name, const std::string& title, const std::string& head = "") {
  return {name, "<html><head><title>" + title + "</title>" + head + "</head><body></body></html>"};
}

// A project in CR LF lines with a lower-case [files] heading and its sections in an order the
// regenerated text does not keep. The next test expects [FILES] upper-cased, [ALIAS] and [MAP]
// rebuilt from the pages with IDH_OLD gone, and [INFOTYPES] and [TEXT POPUPS] carried over after
// them.
constexpr char kProject[] =
    "[OPTIONS]\r\nCompiled file=proj.chm\r\nContents file=proj.hhc\r\nIndex file=proj.hhk\r\n"
    "Title=Test\r\n\r\n"
    "[files]\r\nhtml\\old.htm\r\n\r\n"
    "[INFOTYPES]\r\nCategory:Manuals\r\n\r\n"
    "[ALIAS]\r\nIDH_OLD=html\\old.htm\r\n\r\n"
    "[MAP]\r\n#define IDH_OLD\t7\r\n\r\n"
    "[TEXT POPUPS]\r\npopups.txt\r\n";

// Alias names come from the file names: "b-c.html" gives IDH_B_C. "b_c.htm" would give the same
// name, so it gets the suffix _3, matching its map number. Map numbers run 1, 2, 3 in the order
// the pages are given.
TEST(HelpProjectTest, ProjectKeepsItsHeadAndTheSectionsItDoesNotWrite) {
  const std::vector<THelpPage> pages = {Page("a.htm", "A"), Page("b-c.html", "B"),
                                        Page("b_c.htm", "C")};
  // Works on text alone: the project's content is passed in. The path turns up in the refusal
  // message of the next test.
  const std::string project = RegeneratedProject("/p/proj.hhp", kProject, pages);
  EXPECT_EQ(
      project,
      "[OPTIONS]\r\nCompiled file=proj.chm\r\nContents file=proj.hhc\r\nIndex file=proj.hhk\r\n"
      "Title=Test\r\n\r\n"
      "[FILES]\r\nhtml\\a.htm\r\nhtml\\b-c.html\r\nhtml\\b_c.htm\r\n\r\n"
      "[ALIAS]\r\nIDH_A=html\\a.htm\r\nIDH_B_C=html\\b-c.html\r\nIDH_B_C_3=html\\b_c.htm\r\n\r\n"
      "[MAP]\r\n#define IDH_A\t1\r\n#define IDH_B_C\t2\r\n#define IDH_B_C_3\t3\r\n\r\n"
      "[INFOTYPES]\r\nCategory:Manuals\r\n\r\n"
      "[TEXT POPUPS]\r\npopups.txt\r\n");
  // Made again from its own output, the project stays the same.
  EXPECT_EQ(RegeneratedProject("/p/proj.hhp", project, pages), project);
}

// A project with no files section aborts. The message is the path, then CR, then the complaint,
// and it spells the heading [Files], unlike the [FILES] that is written out.
TEST(HelpProjectTest, ProjectWithoutFilesSectionIsRefused) {
  EXPECT_EQ(AbortMessage([] { RegeneratedProject("/p/proj.hhp", "[OPTIONS]\r\nTitle=x\r\n", {}); }),
            "/p/proj.hhp\r[Files] not found.");
}

TEST(HelpProjectTest, ContentsListThePagesInOrderByTitle) {
  const std::string contents =
      HelpContents({Page("one.htm", "The \"first\" page"), Page("two.htm", "Wait&hellip;")});
  EXPECT_EQ(contents,
            "<HTML>\n<!--Sitemap 1.0-->\n<Object type=\"text/site properties\"></Object>\n<UL>\n"
            "  <LI><Object type=\"text/sitemap\">\n"
            "    <param name=\"Name\" value=\"The first page\">\n"
            "    <param name=\"Local\" value=\"html\\one.htm\">\n"
            "    </Object>\n"
            "  <LI><Object type=\"text/sitemap\">\n"
            "    <param name=\"Name\" value=\"Wait...\">\n"
            "    <param name=\"Local\" value=\"html\\two.htm\">\n"
            "    </Object>\n"
            "</UL>\n</HTML>\n");
}

// Keywords are read from both the mixed-case meta form and the unquoted-attribute form. They are
// split on commas and trimmed, and the empty item between the two commas is dropped. "apple" and
// "Apple" merge into one entry spelled Apple, and under it Ant comes before Bee although Bee was
// given first. Cat has no keywords and appears nowhere. Note that the sitemap comment here has
// blanks inside it, unlike the one in the contents.
TEST(HelpProjectTest, IndexGroupsSortedKeywordsWithTheirPages) {
  // The second argument is the pages' folder; the keyword errors in the next test name a page by
  // that folder joined with its file name.
  const std::string index =
      HelpIndex({Page("b.htm", "Bee", "<Meta Name=\"Keywords\" Content=\"zebra, apple\">"),
                 Page("a.htm", "Ant", "<meta name=keywords content=\"Apple,  ,mango\" />"),
                 Page("c.htm", "Cat")},
                "/p/html/");
  EXPECT_EQ(index,
            "<HTML>\n<!-- Sitemap 1.0 -->\n<Object type=\"text/site properties\"></Object>\n<UL>\n"
            "  <LI><Object type=\"text/sitemap\">\n"
            "    <param name=\"Keyword\" value=\"Apple\">\n"
            "    <param name=\"Name\" value=\"Ant\">\n"
            "    <param name=\"Local\" value=\"html\\a.htm\">\n"
            "    <param name=\"Name\" value=\"Bee\">\n"
            "    <param name=\"Local\" value=\"html\\b.htm\">\n"
            "    </Object>\n"
            "  <LI><Object type=\"text/sitemap\">\n"
            "    <param name=\"Keyword\" value=\"mango\">\n"
            "    <param name=\"Name\" value=\"Ant\">\n"
            "    <param name=\"Local\" value=\"html\\a.htm\">\n"
            "    </Object>\n"
            "  <LI><Object type=\"text/sitemap\">\n"
            "    <param name=\"Keyword\" value=\"zebra\">\n"
            "    <param name=\"Name\" value=\"Bee\">\n"
            "    <param name=\"Local\" value=\"html\\b.htm\">\n"
            "    </Object>\n"
            "</UL>\n</HTML>\n");
}

// Each malformed Content value aborts with the page's full path, then CR, then the reason. A lone
// quote with nothing after it counts as an unclosed quote, not a missing opening one.
TEST(HelpProjectTest, KeywordsWithoutTheirQuotesNameThePage) {
  struct Case {
    const char* meta;
    const char* message;
  };
  const Case cases[] = {
      {"<Meta Name=Keywords Content=apple\">",
       "/p/html/x.htm\rNo starting quote for Meta Keywords Content."},
      {"<Meta Name=Keywords Content=\"apple>",
       "/p/html/x.htm\rNo closing quote for Meta Keywords Content."},
      {"<Meta Name=Keywords Content=\">",
       "/p/html/x.htm\rNo closing quote for Meta Keywords Content."},
  };
  for (const Case& c : cases) {
    // Cleared before each case so that every abort starts with empty scripted dialogs.
    Dialogs().Clear();
    EXPECT_EQ(AbortMessage([&] { HelpIndex({Page("x.htm", "X", c.meta)}, "/p/html/"); }), c.message)
        << c.meta;
  }
}

// Offsets are positions in the page text. In the first page, 26 lies just past "</title>\r\n": 6
// for "<head>", 2 for CR LF, 16 for "<title>T</title>", then 2 more. In the second page, 22 lies
// straight after "</TITLE>", since no line end follows it. The title tag is found whatever its
// case.
TEST(HelpProjectTest, IndexEntriesGoOnTheLineAfterTheTitle) {
  struct Case {
    const char* page;
    size_t offset;
  };
  const Case cases[] = {
      {"<head>\r\n<title>T</title>\r\n</head>", 26},
      {"<head><TITLE>T</TITLE></head>", 22},
  };
  for (const Case& c : cases) {
    const TIndexInsertion plan = PlanIndexEntries(c.page, "cats, dogs");
    EXPECT_EQ(plan.offset, c.offset) << c.page;
    // The inserted line is indented by two blanks and ends in LF alone, even when the page uses CR
    // LF.
    EXPECT_EQ(plan.text, "  <Meta Name=\"Keywords\" Content=\"cats, dogs\">\n");
  }
  // A head without a title aborts; only that some message is produced is checked.
  EXPECT_NE(AbortMessage([] { PlanIndexEntries("<head></head>", "x"); }), "");
}

// Each test gets a fresh "help project" folder under the test home, with its html subfolder
// created, and SettingsIni pointed at a scratch settings file. The folder name holds a blank, so
// the shell command below quotes the path.
class HelpProjectFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = TestHome() + "help project/";
    fs::remove_all(root);
    fs::create_directories(root + "html");
    SettingsIni = std::make_unique<TIniFile>(TestHome() + "help-settings.ini");
  }
  void TearDown() override {
    SettingsIni.reset();
    fs::remove(TestHome() + "help-settings.ini");
    fs::remove_all(root);
  }
  std::string root;
};

// The project is looked for in the folder above the page's folder, by any name ending in .HHP; the
// message shows that pattern after root. The second page, in a folder with no project above it,
// must also abort, and only that some message appears is checked.
TEST_F(HelpProjectFilesTest, ProjectFileOfTheFolderAboveIsRequired) {
  WriteFile(root + "html/a.htm", "<title>A</title>");
  EXPECT_EQ(AbortMessage([&] { RegenerateHelpProject(root + "html/a.htm"); }),
            root + "*.HHP not found.");
  WriteFile(root + "other/a.htm", "<title>A</title>");
  EXPECT_NE(AbortMessage([&] { RegenerateHelpProject(root + "other/a.htm"); }), "");
}

// Keywords without quotes make regeneration abort, and the expected result is that nothing is
// written. The project keeps its bytes, no .Bak copy is made and no contents file appears, so the
// failing page must be met before any file is touched.
TEST_F(HelpProjectFilesTest, APageWithBadKeywordsLeavesTheProjectAsItWas) {
  WriteFile(root + "Proj.HHP", kProject);
  WriteFile(root + "html/a.htm", "<title>A</title><Meta Name=Keywords Content=x>");
  EXPECT_NE(AbortMessage([&] { RegenerateHelpProject(root + "html/a.htm"); }), "");
  EXPECT_EQ(ReadFile(root + "Proj.HHP"), kProject);
  EXPECT_FALSE(fs::exists(root + "Proj.HHP.Bak"));
  EXPECT_FALSE(fs::exists(root + "Proj.hhc"));
}

// Uses the HTML pages of an installed package as real input. The ASSERTs end the test at once if
// the package or the compiler is missing.
TEST_F(HelpProjectFilesTest, RealPagesCompileIntoAHelpFileHoldingEveryPage) {
  const std::string source = "/usr/share/doc/libvorbis-dev/html/vorbisfile/";
  ASSERT_TRUE(Installed(source + "index.html", "libvorbis-dev"));
  ASSERT_TRUE(Installed("/usr/bin/chmcmd", "fp-utils-3.2.2"));
  std::vector<std::string> names;
  // Only .html files are copied, so names holds exactly the pages that must appear in the project
  // and in the compiled file.
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".html") continue;
    fs::copy_file(entry.path(), root + "html/" + entry.path().filename().string());
    names.push_back(entry.path().filename().string());
  }
  // A backup beside the pages must not be taken for a page: the project text is later checked not
  // to contain its name.
  WriteFile(root + "html/index.html.Bak", "an old copy");
  WriteFile(
      root + "proj.hhp",
      "[OPTIONS]\r\nCompiled file=proj.chm\r\nContents file=proj.hhc\r\nIndex file=proj.hhk\r\n"
      "Default topic=html\\index.html\r\nTitle=Vorbisfile\r\n\r\n"
      "[FILES]\r\nhtml\\index.html\r\n\r\n[INFOTYPES]\r\nCategory:Reference\r\n");
  const std::string before = ReadFile(root + "proj.hhp");
  // Given one page's path, regeneration returns the project's path and keeps the old project as a
  // .Bak beside it.
  const std::string project = RegenerateHelpProject(root + "html/index.html");
  EXPECT_EQ(project, root + "proj.hhp");
  EXPECT_EQ(ReadFile(root + "proj.hhp.Bak"), before);
  const std::string text = ReadFile(project);
  EXPECT_NE(text.find("[INFOTYPES]\r\nCategory:Reference\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("index.html.Bak"), std::string::npos);
  for (const std::string& name : names) {
    EXPECT_NE(text.find("\r\nhtml\\" + name + "\r\n"), std::string::npos) << name;
  }
  // overview.html is among the copied pages; finding it in proj.hhc shows the contents file was
  // written next to the project.
  EXPECT_NE(ReadFile(root + "proj.hhc").find("value=\"html\\overview.html\""), std::string::npos);

  CompileHelpProject(project);
  // On failure, the compiler's captured lines in ReadList are printed to show why no help file
  // appeared.
  ASSERT_TRUE(fs::exists(root + "proj.chm")) << ::testing::PrintToString(ReadList);
  // chmls lists the files stored in the compiled help. Its stderr is discarded, so only the
  // listing is searched.
  const std::string listing = ProgramOutput("chmls list '" + root + "proj.chm' 2>/dev/null");
  for (const std::string& name : names) {
    EXPECT_TRUE(Lists(listing, "/html/" + name)) << name << "\n" << listing;
  }
  // The compiler's output is what the report viewer shows, a line per line it
  // wrote (its progress line is rewritten with CR).
  EXPECT_FALSE(ReadList.empty());
  // Every captured line is checked, so a progress update left joined to another by a CR, or an
  // empty piece between two line ends, fails here.
  for (const std::string& line : ReadList) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_FALSE(line.empty());
  }
}

// The compiler's path is read from the System section of the settings file under HelpCompilerKey.
// A path to a missing file must abort with that path, then CR, then "not found.".
TEST_F(HelpProjectFilesTest, MissingCompilerIsNamed) {
  SettingsIni->WriteString("System", HelpCompilerKey, "/nowhere/chmcmd");
  WriteFile(root + "proj.hhp", kProject);
  Dialogs().Answer(mrYes);  // OK
  EXPECT_EQ(AbortMessage([&] { CompileHelpProject(root + "proj.hhp"); }),
            "/nowhere/chmcmd\rnot found.");
  EXPECT_EQ(Dialogs().Last().helpContext, HelpProjectHelp);
}

}  // namespace
}  // namespace quorrel::test
