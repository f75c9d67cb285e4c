// Web > HTMLHelp: "Regenerate" (Alt+2) and "Add to index" (Alt+1) from their menu
// items, on a page of a help project's "html" folder.
#include <filesystem>

#include "commands/SiteGenerators.h"
#include "shell/SaveTestKit.h"
#include "support/Installed.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Each test starts with the site-generator commands installed and an "html" folder inside the
// site, where the pages of the help project live.
class HelpProjectCommandsTest : public test::SaveFixture {
 protected:
  void SetUp() override {
    // The base SetUp runs first, and the site path used below is read after it.
    SaveFixture::SetUp();
    InstallSiteGeneratorCommands();
    fs::create_directories(site + "html");
  }
};

TEST_F(HelpProjectCommandsTest, RegenerateFromTheMenuWritesAndCompilesTheProject) {
  // The test needs chmcmd from fp-utils to compile the .chm; without it the test stops here.
  ASSERT_TRUE(test::Installed("/usr/bin/chmcmd", "fp-utils-3.2.2"));
  // The project's [FILES] section starts empty, so regenerating has to fill it from the html
  // folder.
  Write("help.hhp",
        "[OPTIONS]\r\nCompiled file=help.chm\r\nContents file=help.hhc\r\nIndex file=help.hhk\r\n"
        "\r\n[FILES]\r\n");
  Write("html/second.htm", "<html><head><title>Second</title></head><body>2</body></html>\r\n");
  Open("html/first.htm",
       "<html><head><title>First</title>\r\n<Meta Name=\"Keywords\" Content=\"start\">\r\n"
       "</head><body>1</body></html>\r\n");
  EXPECT_EQ(MainMenu().Item("HelpRegen").shortcut, "Alt+2");
  ASSERT_TRUE(MainMenu().Item("HelpRegen").enabled);
  // Cleared so that the check at the end shows this click added to ReadList.
  ReadList.clear();
  EXPECT_TRUE(MainMenu().Click("HelpRegen"));
  const std::string project = test::Slurp(site + "help.hhp");
  // The pages are listed one per line with backslash separators and CR LF, first.htm before
  // second.htm.
  EXPECT_NE(project.find("[FILES]\r\nhtml\\first.htm\r\nhtml\\second.htm\r\n"), std::string::npos)
      << project;
  // The keyword "start" from first.htm's Keywords meta tag has to reach the index file as a value.
  EXPECT_NE(test::Slurp(site + "help.hhk").find("value=\"start\""), std::string::npos);
  EXPECT_TRUE(fs::exists(site + "help.chm"));
  EXPECT_FALSE(ReadList.empty());
}

TEST_F(HelpProjectCommandsTest, AddToIndexPutsTheKeywordsAfterTheTitle) {
  Open("html/page.htm", "<html><head>\r\n<title>Page</title>\r\n</head></html>\r\n");
  EXPECT_EQ(MainMenu().Item("HelpIndex").shortcut, "Alt+1");
  // The answer is queued before the click because the click asks for the entries.
  Dialogs().AnswerText("cats, dogs");
  EXPECT_TRUE(MainMenu().Click("HelpIndex"));
  EXPECT_EQ(Dialogs().Inputs().at(0).prompt, "Index entries separated by commas");
  // The keyword meta tag goes on its own line, indented by two blanks, right after the title's
  // line.
  EXPECT_EQ(CurrentEditor->GetText(),
            "<html><head>\r\n<title>Page</title>\r\n  <Meta Name=\"Keywords\" Content=\"cats, "
            "dogs\">\r\n</head></html>\r\n");
  // Left empty, the box ends the command; a page without a title stops with the search's
  // message.
  Dialogs().AnswerText("");
  EXPECT_FALSE(MainMenu().Click("HelpIndex"));
  Open("html/untitled.htm", "<html><head></head></html>\r\n");
  // Cleared so that the check below sees only the boxes from this click.
  Dialogs().Clear();
  Dialogs().AnswerText("x");
  EXPECT_FALSE(MainMenu().Click("HelpIndex"));
  EXPECT_FALSE(Dialogs().Calls().empty());
  // The untitled page is left unchanged.
  EXPECT_EQ(CurrentEditor->GetText(), "<html><head></head></html>\r\n");
}

}  // namespace
}  // namespace quorrel
