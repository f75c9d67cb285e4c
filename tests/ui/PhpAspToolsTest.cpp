// The PHP/ASP menu in the real program, each command started from its item: the
// newest server log of a dated folder tree, the PHP error log, the PHP settings
// file, re-indenting as the option is ticked, and the braces of real jQuery shown
// in colour without touching the document.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <fstream>

#include "commands/HelpMenuCommands.h"
#include "commands/LocalPhpServer.h"
#include "commands/OpenDocs.h"
#include "commands/PhpAspTools.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// A file whose time is seconds after a fixed moment.
void Dated(const std::string& path, int seconds) {
  // Writes the path as the file's content, then sets both access and modification times, so
  // Dated(p, 500) stamps p at 1700000500.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << path << "\n";
  const timeval times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
  utimes(path.c_str(), times);
}

class PhpAspToolsTest : public test::ShownWindowTest {
 protected:
  PhpAspToolsTest() : ShownWindowTest("php-asp/") {}
  // Shown() gives the text control of the current tab, where Show curlies puts its coloured copy.
  TTextControl* Shown() const { return Control(); }
};

TEST_F(PhpAspToolsTest, TheNewestLogOfTheNewestSubFolderElseOfTheFolder) {
  const std::string logs = site + "logs/";
  // W3SVC1 holds the newest file overall, yet W3SVC2 wins below because the folder's own time
  // decides first.
  Dated(logs + "W3SVC1/u_ex1.log", 500);  // the newest file, in the older folder
  Dated(logs + "W3SVC2/u_ex2.log", 100);
  Dated(logs + "W3SVC2/U_EX3.LOG", 200);
  // notes.txt is newer than both logs in W3SVC2 but is passed over, while the upper-case U_EX3.LOG
  // counts, so only log files are compared and the extension is matched without regard to case.
  Dated(logs + "W3SVC2/notes.txt", 300);
  Dated(logs + "W3SVC1/stamp", 0);
  const timeval older[2] = {{1700000000, 0}, {1700000000, 0}};
  const timeval newer[2] = {{1700009000, 0}, {1700009000, 0}};
  // Folder times are set after the files, because creating a file in a folder updates the folder's
  // modification time.
  utimes((logs + "W3SVC1").c_str(), older);
  utimes((logs + "W3SVC2").c_str(), newer);
  Dated(site + "flat/access.log", 10);
  Dated(site + "flat/error.log", 20);
  fs::create_directories(site + "empty/");

  EXPECT_EQ(NewestServerLog(logs), logs + "W3SVC2/U_EX3.LOG");
  // A folder with no subfolders gives its own newest log: error.log at 20 beats access.log at 10.
  EXPECT_EQ(NewestServerLog(site + "flat"), site + "flat/error.log");
  // No file matches the mask, so the result is an empty string rather than a path.
  EXPECT_EQ(NewestFileByMask(logs + "W3SVC1/*.txt"), "");

  OpenFile("page.php", "<?php echo 1; ?>\n");
  // The "Logs" key in "System" names the folder the IisLog item searches.
  MainIni->WriteString("System", "Logs", logs);
  ASSERT_TRUE(MainMenu().Click("IisLog"));
  EXPECT_EQ(CurrentFileName, logs + "W3SVC2/U_EX3.LOG");

  MainIni->WriteString("System", "Logs", site + "empty");
  // An empty folder makes the click fail, and the message names the folder with a trailing slash.
  EXPECT_FALSE(MainMenu().Click("IisLog"));
  ASSERT_FALSE(test::Dialogs().Texts().empty());
  EXPECT_NE(test::Dialogs().Texts().back().find(site + "empty/"), std::string::npos);
}

TEST_F(PhpAspToolsTest, TheErrorLogIsTheLocalOneOnlyWhenTheUserSaysNo) {
  OpenFile("page.php", "<?php echo 1; ?>\n");
  LocalServerRoot = site + "www";
  Dated(site + "www/PHP_errors.log", 0);
  // Answering Yes to "Log file on server?" leads to the second message and no document; only No
  // opens PHP_errors.log under LocalServerRoot.
  test::Dialogs().Answer(mrYes);
  EXPECT_FALSE(MainMenu().Click("PhpErrorLog"));
  ASSERT_EQ(test::Dialogs().Texts().size(), 2u);
  EXPECT_NE(test::Dialogs().Texts()[0].find("Log file on server?"), std::string::npos);
  EXPECT_NE(test::Dialogs().Texts()[1].find("Sorry, I don't know where to find the PHP Error Log"),
            std::string::npos);
  test::Dialogs().Answer(mrNo);
  ASSERT_TRUE(MainMenu().Click("PhpErrorLog"));
  EXPECT_EQ(CurrentFileName, site + "www/PHP_errors.log");
}

TEST_F(PhpAspToolsTest, EditPhpIniOpensThePhpSettingsWithItsWarning) {
  const std::string ini = FindPhpIni();
  if (ini.empty()) GTEST_SKIP() << "php-cli has no php.ini here";
  OpenFile("page.php", "<?php echo 1; ?>\n");
  ASSERT_TRUE(MainMenu().Click("EditPhpIni"));
  EXPECT_EQ(CurrentFileName, ini);
  EXPECT_NE(CurrentText.find("[PHP]"), std::string::npos);
  EXPECT_NE(StatusShownText.find("Warning: Need to be elevated to to save this."),
            std::string::npos);
}

TEST_F(PhpAspToolsTest, TickingCorrectIndentingReindentsTheScriptAtOnce) {
  OpenFile("loop.php", "<?php\nif ($a) {\necho $a;\n}\n?>\n");
  // Forced unticked first, so the click always ticks it; ticking re-indents straight away, giving
  // the echo line two spaces inside the if block.
  MainMenu().SetChecked("IndentPHP", false);
  MainMenu().Click("IndentPHP");
  EXPECT_TRUE(MainMenu().Checked("IndentPHP"));
  EXPECT_NE(CurrentText.find("\n  echo $a;"), std::string::npos) << CurrentText;
  MainMenu().Click("IndentPHP");
  EXPECT_FALSE(MainMenu().Checked("IndentPHP"));
}

TEST_F(PhpAspToolsTest, PhpInfoFetchesThePageFromTheLocalServerAndRemovesTheScript) {
  OpenFile("page.php", "<?php echo 1; ?>\n");
  fs::create_directories(site + "www/");
  LocalServerRoot = site + "www";
  std::vector<std::string> launched;
  // Launches are recorded instead of started, and the recorder reports success.
  SetShellOpener([&](const std::string& target) {
    launched.push_back(target);
    return true;
  });
  ASSERT_TRUE(MainMenu().Click("PhpInfo"));
  // The script written to the server root is gone by the time the click returns; the fetched page
  // is handed to the opener as TempFolder()+"PHPInfo.htm".
  EXPECT_FALSE(fs::exists(site + "www/PHPInfo.php")) << "the script goes at once";
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], TempFolder() + "PHPInfo.htm");
  std::ifstream copy(launched[0]);
  const std::string page((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("PHP Version"), std::string::npos);
  ASSERT_FALSE(test::Dialogs().Texts().empty());
  EXPECT_NE(test::Dialogs().Texts().back().find("Done"), std::string::npos);

  // A folder that is not there: nothing is written, nothing started, no "Done".
  launched.clear();
  LocalServerRoot = site + "missing";
  // The missing folder is not created, nothing is launched, and the message names the folder with
  // a trailing slash.
  EXPECT_FALSE(MainMenu().Click("PhpInfo"));
  EXPECT_FALSE(fs::exists(site + "missing"));
  EXPECT_TRUE(launched.empty());
  EXPECT_NE(test::Dialogs().Texts().back().find(site + "missing/"), std::string::npos);
  // LocalServerRoot, the server and the opener are global, so they are stopped and reset before
  // the next test.
  StopLocalServer();
  SetShellOpener(nullptr);
}

TEST_F(PhpAspToolsTest, ShowCurliesMarksEveryBraceOfRealJqueryQuickly) {
  const std::string jquery = "/usr/share/javascript/jquery/jquery.js";
  ASSERT_TRUE(test::Installed(jquery, "libjs-jquery"));
  std::ifstream in(jquery, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  OpenFile("jquery.js", source);
  const std::string text = CurrentText;
  // Counts every brace in the text as loaded, the number the coloured copy must mark.
  const auto braces =
      std::count_if(text.begin(), text.end(), [](char c) { return c == '{' || c == '}'; });
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(MainMenu().Click("ShowCurlies"));
  const qint64 ms = clock.elapsed();
  // The marks go into a temporary RTF copy that is unmodified and has the same text, so the source
  // document is left untouched.
  EXPECT_EQ(CurrentFileName, TempFolder() + "Quorrel.rtf");
  EXPECT_FALSE(CurrentEditor->Modified());
  EXPECT_EQ(CurrentEditor->GetText(), text);
  long marked = 0, wrong = 0;
  for (QTextBlock block = Shown()->Document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      // A fragment counts as marked only when it is bold, red on yellow; wrong counts braces that
      // are not marked and marked characters that are not braces.
      const bool red = format.fontWeight() == QFont::Bold &&
                       format.foreground().color() == QColor(255, 0, 0) &&
                       format.background().color() == QColor(255, 255, 0);
      for (QChar c : fragment.text()) {
        const bool brace = c == '{' || c == '}';
        marked += brace && red;
        wrong += brace != red;
      }
    }
  }
  EXPECT_EQ(marked, braces);
  EXPECT_EQ(wrong, 0);
  // The time is only recorded and printed, never asserted.
  RecordProperty("ShowCurliesMs", static_cast<int>(ms));
  std::cout << "Show curlies on jquery.js (" << braces << " braces): " << ms << " ms\n";
}

TEST_F(PhpAspToolsTest, AspToPhpOpensThePhpAndItsLogFromTheMenu) {
  OpenFile("shop.asp",
           "<%@ Language=VBScript %>\r\n<%\r\nitems = Request.Form(\"n\")\r\n"
           "If items = 0 Then\r\n  Response.Redirect \"empty.asp\"\r\nEnd If\r\n%>\r\n"
           "<p><%= items %> items</p>\r\n");
  const int tabs = form->PC()->count();
  Trigger("AspToPhp");
  // Two new tabs open: the converted shop.php at the first new index, then AspToPhp.log, which
  // becomes current.
  ASSERT_EQ(form->PC()->count(), tabs + 2);
  EXPECT_EQ(TabPath(tabs), TempFolder() + "shop.php");
  EXPECT_EQ(CurrentFileName, TempFolder() + "AspToPhp.log");
  EXPECT_NE(CurrentText.find("Warning: You need a function called FQ"), std::string::npos);
  EXPECT_NE(CurrentText.find("8: <p><%= items %> items</p>"), std::string::npos) << CurrentText;
  std::ifstream php(TempFolder() + "shop.php", std::ios::binary);
  const std::string converted((std::istreambuf_iterator<char>(php)),
                              std::istreambuf_iterator<char>());
  // Response.Redirect becomes a Location header followed by Die, with .asp in the target changed
  // to .php.
  EXPECT_NE(converted.find("If ($items == 0) {\r\n  Header(\"Location: empty.php\"); Die;"),
            std::string::npos)
      << converted;
  EXPECT_NE(converted.find("<p><?= $items ?> items</p>"), std::string::npos);

  // A missing "then": the message, and no new document.
  std::ofstream(site + "broken.asp", std::ios::binary) << "<%\r\nIf a = 1\r\n%>\r\n";
  // Opened from disk, so the conversion works on a saved file of its own.
  OpenThis(site + "broken.asp");
  ASSERT_EQ(CurrentFileName, site + "broken.asp");
  const int before = form->PC()->count();
  EXPECT_FALSE(MainMenu().Click("AspToPhp"));
  EXPECT_EQ(form->PC()->count(), before);
  ASSERT_FALSE(test::Dialogs().Texts().empty());
  EXPECT_EQ(test::Dialogs().Texts().back(), "\"then\" missing in line 2\rIf a = 1");
}

}  // namespace
}  // namespace quorrel
