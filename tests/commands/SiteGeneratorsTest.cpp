// The Web menu's generators and the server compare as a user meets them: a small
// site with its details naming a real FTP server on loopback, the pages opened from
// the File menu, every command started from its menu item.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "commands/CompositionRoot.h"
#include "commands/SiteGenerators.h"
#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "publish/Connection.h"
#include "publish/ServerDates.h"
#include "publish/SiteDetailsDialog.h"
#include "publish/SiteOnServer.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "sitebuild/SiteMapXml.h"
#include "support/FtpServer.h"
#include "support/HttpServer.h"
#include "support/Installed.h"
#include "support/MemoryMainWindow.h"
#include "support/PageCheckers.h"
#include "support/RecordedArguments.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Four links test the generator's filtering. A plain page, and a query whose '&' must be escaped
// in XML, are expected in the sitemap; the noindex link and the mailto link are not.
const std::string kMapPage =
    "<html>\n<head>\n<title>Site map</title>\n</head>\n<body>\n"
    "<A Href=\"index.htm\">Home</A>\n"
    "<A Href=\"private.htm\" Class=noindex>Private</A>\n"
    "<A Href=\"mailto:me@example.org\">Mail</A>\n"
    "<A Href=\"news.htm?a=1&b=2\">News</A>\n"
    "</body>\n</html>\n";

class SiteGeneratorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connected-state variable is set to "1" for the fixture's lifetime and unset in TearDown.
    setenv(ConnectedStateVariable, "1", 1);
    ASSERT_TRUE(server_.Running()) << server_.Problem();
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array. Each test gets a
    // fresh site folder in memory-backed storage.
    char pattern[] = "/dev/shm/quorrel-sitegen-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    site_ = std::string(made) + "/";
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "sitegen-settings.ini");
    // Today's first look at the server has been had: opening a page only opens it.
    SettingsIni->WriteString("System", "RunDate", FormatLongDate(NowDateTime()).substr(0, 11));
    SetMainWindow(&window_);
    InstallHandlers();
    AppPhase = PhaseRunning;
    ServerPort = server_.Port();
    // The shell opener records every target and reports success, so no real browser or program is
    // started.
    SetShellOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    // Connection threads may still be running after the reset. Events are processed for up to
    // 15000 ms until none remain, then once more for any queued completions.
    ResetConnection();
    QElapsedTimer waited;
    waited.start();
    while (ConnectThreadsRunning() > 0 && waited.elapsed() < 15000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents();
    ResetProcesses();
    SetShellOpener(nullptr);
    SetServerDetailsForm(nullptr);
    SetMainWindow(nullptr);
    CurrentEditor = nullptr;
    // The settings objects are released before their files are deleted.
    MainIni.reset();
    fs::remove(DocumentsFolder() + MainIniName);
    SettingsIni.reset();
    fs::remove(test::TestHome() + "sitegen-settings.ini");
    fs::remove_all(site_);
    unsetenv(ConnectedStateVariable);
  }

  // The scripted file dialog answers with the path before OpenTab is clicked. The assertion
  // confirms the tab really opened that file.
  void OpenTab(const std::string& path) {
    Dialogs().AnswerPath(path);
    MainMenu().Click("OpenTab");
    ASSERT_EQ(CurrentFileName, path);
  }

  test::FtpServer server_;
  test::MemoryMainWindow window_;
  std::string site_;
  std::vector<std::string> opened_;
};

TEST_F(SiteGeneratorsTest, SitemapFromTheMenuIsWrittenCheckedAndUploaded) {
  ASSERT_TRUE(test::Installed("/usr/bin/xmllint", "libxml2-utils"));
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/map.htm";
  test::WriteFile(page, kMapPage);
  fs::create_directories(server_.Root() + "public_html");
  // The page is opened while off-line, so no server check runs. The command must already be
  // enabled at that point; going on-line afterwards is needed only for the upload.
  SetOnline(false);
  OpenTab(page);
  ASSERT_TRUE(MainMenu().Item(SiteMapXmlCommand).enabled);
  SetOnline(true);
  Dialogs().Clear();
  // Three questions are answered Yes: generate from this page, upload the result, and open the
  // search engine's tools.
  Dialogs().Answer({mrYes, mrYes, mrYes});  // from this page, upload, the search engine's tools

  EXPECT_TRUE(MainMenu().Click(SiteMapXmlCommand));
  EXPECT_EQ(Dialogs().Calls().at(0).text, "Generate sitemap.xml from\r" + page + "?");
  EXPECT_EQ(Dialogs().Calls().at(0).helpContext, SiteMapXmlHelp);
  const std::string sitemap = site_ + "public_html/sitemap.xml";
  const std::string xml = test::ReadFile(sitemap);
  // The file must match SiteMapXml on the same page with the site's web address, which ties the
  // command to the generator exactly.
  EXPECT_EQ(xml, SiteMapXml(kMapPage, "http://www.example.org/"));
  EXPECT_NE(xml.find("<loc>http://www.example.org/index.htm</loc>"), std::string::npos);
  EXPECT_NE(xml.find("<loc>http://www.example.org/news.htm?a=1&amp;b=2</loc>"), std::string::npos);
  EXPECT_EQ(xml.find("private"), std::string::npos);
  EXPECT_EQ(xml.find("mailto"), std::string::npos);
  // xmllint must have nothing to say about the file.
  EXPECT_EQ(test::CheckerComplaints({"xmllint", "--noout"}, sitemap), "");
  // Shown in a tab of its own, then sent.
  EXPECT_EQ(CurrentFileName, sitemap);
  EXPECT_EQ(test::ReadFile(server_.Root() + "public_html/sitemap.xml"), xml);
  ASSERT_EQ(opened_.size(), 1u);
  // One address is opened, carrying the sitemap's URL percent-encoded in its query.
  EXPECT_TRUE(opened_[0].starts_with("https://search.google.com/")) << opened_[0];
  EXPECT_NE(opened_[0].find("http%3A%2F%2Fwww.example.org%2Fsitemap.xml"), std::string::npos)
      << opened_[0];
}

TEST_F(SiteGeneratorsTest, SitemapQuestionsAnsweredNoStopOrKeepTheFileLocal) {
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/map.htm";
  test::WriteFile(page, kMapPage);
  SetOnline(false);
  OpenTab(page);

  Dialogs().Clear();
  // No to the first question ends the command with a false result before any file is written.
  Dialogs().Answer(mrNo);
  EXPECT_FALSE(MainMenu().Click(SiteMapXmlCommand));
  EXPECT_FALSE(fs::exists(site_ + "public_html/sitemap.xml"));

  // All tabs are closed and the page reopened, so the second attempt starts from a fresh tab.
  MainMenu().Click("CloseAll");
  OpenTab(page);
  Dialogs().Clear();
  // Yes, No, No: the sitemap is written locally but neither uploaded nor reported to the search
  // engine. All three answers must be consumed.
  Dialogs().Answer({mrYes, mrNo, mrNo});
  MainMenu().Click(SiteMapXmlCommand);
  EXPECT_TRUE(fs::exists(site_ + "public_html/sitemap.xml"));
  EXPECT_FALSE(fs::exists(server_.Root() + "public_html/sitemap.xml"));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
}

TEST_F(SiteGeneratorsTest, ShortSiteMapFromTheServerIsReported) {
  test::HttpServer http;
  ASSERT_TRUE(http.Running()) << http.Problem();
  test::WriteFile(http.Root() + "sitemap.asp",
                  "<html>\n<body>\n<A Href=\"a.htm\">a</A>\n</body>\n</html>\n");
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/index.htm";
  test::WriteFile(page, kMapPage);
  // A local SiteMap.asp makes the command download the map from the server instead. The address
  // prompt defaults to the site's web address with that name appended.
  test::WriteFile(site_ + "public_html/SiteMap.asp", "<% ' the server writes the map %>");
  SetOnline(false);
  OpenTab(page);
  Dialogs().Clear();
  Dialogs().AnswerText(http.Url("/sitemap.asp"));

  EXPECT_FALSE(MainMenu().Click(SiteMapXmlCommand));
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "Enter site map URL");
  EXPECT_EQ(Dialogs().Inputs()[0].value, "http://www.example.org/SiteMap.asp");
  // The served map has five lines: html, body, one link, and the two closing tags. The command
  // rejects it as too short and writes no sitemap.
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Downloaded sitemap has only 5 Lines!");
  EXPECT_FALSE(fs::exists(site_ + "public_html/sitemap.xml"));
}

TEST_F(SiteGeneratorsTest, GetSiteAsksForTheWebAddress) {
  const std::string page = site_ + "public_html/index.htm";
  test::WriteFile(page, kMapPage);
  SetOnline(false);
  OpenTab(page);
  // The messages field lists what the user saw. A trailing "" means GetSite returned normally
  // instead of throwing EAbort.
  struct Case {
    const char* what;
    bool details;
    bool mustBeOnline;
    bool formSaves;
    std::vector<std::string> messages;  // "" at the end: the command went on
  };
  const std::vector<Case> cases = {
      {"no details, not needed", false, false, false, {""}},
      {"no details, needed", false, true, false, {"Server not available for \r" + page}},
      {"address missing, dialog cancelled",
       true,
       false,
       false,
       {"Please enter website address and then save server details..."}},
      {"address missing and still missing",
       true,
       false,
       true,
       {"Please enter website address and then save server details...",
        "No website address specified"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without server details. Details are written only where the case asks for
    // them, with the web address blanked.
    fs::remove(site_ + "Data.FTP");
    if (c.details) {
      test::WriteServerDetails(site_, server_);
      TIniFile(site_ + "Data.FTP").WriteString("1", "WWWAddr", "");
    }
    SiteFolder = "?";
    int shown = 0;
    // The details form is replaced by a counter that answers as the case says. It must be shown
    // exactly once where details exist, and never otherwise.
    SetServerDetailsForm([&] {
      ++shown;
      return c.formSaves;
    });
    Dialogs().Clear();
    std::vector<std::string> messages;
    // A normal return appends the "" marker. An EAbort keeps only the messages shown before it.
    try {
      GetSite(c.mustBeOnline);
      messages = Dialogs().UncentredTexts();
      messages.push_back("");
    } catch (const EAbort&) {
      messages = Dialogs().UncentredTexts();
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(shown, c.details ? 1 : 0);
  }
}

// The compare program: a script that writes its arguments into a pipe and stays,
// as a compare window would.
class CompareWithServerTest : public SiteGeneratorsTest {
 protected:
  void SetUp() override {
    SiteGeneratorsTest::SetUp();
    pipe_ = test::TestHome() + "compare-arguments";
    fs::remove(pipe_);
    // A named pipe receives the compare program's arguments. Reading it in Arguments waits until
    // the script has written them.
    ASSERT_EQ(mkfifo(pipe_.c_str(), 0600), 0);
    const std::string program = test::TestHome() + "record-compare";
    std::ofstream(program) << "#!/bin/sh\n" << test::ArgumentRecorderScript(pipe_);
    chmod(program.c_str(), 0755);
    // The ExamDiff setting names the recording script as the compare program.
    SettingsIni->WriteString("System", "ExamDiff", program);
  }
  void TearDown() override {
    SiteGeneratorsTest::TearDown();
    fs::remove(pipe_);
  }
  std::vector<std::string> Arguments() { return test::RecordedArguments(pipe_); }
  std::string pipe_;
};

// The server's copy is downloaded under the same name into the temporary folder. The compare
// program gets that copy first and the local file second, and the local file is left unchanged.
TEST_F(CompareWithServerTest, ServerCopyLandsInTheWorkFolderBesideTheFile) {
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/news page.htm";
  test::WriteFile(page, "local copy");
  test::WriteFile(server_.Root() + "public_html/news page.htm", "server copy");
  SetOnline(true);
  CompareWithServer(page);
  const std::string copy = TempFolder() + "news page.htm";
  EXPECT_EQ(test::ReadFile(copy), "server copy");
  EXPECT_EQ(Arguments(), (std::vector<std::string>{copy, page}));
  EXPECT_EQ(test::ReadFile(page), "local copy");
}

TEST_F(CompareWithServerTest, MenuItemSavesFirstThenCompares) {
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/index.htm";
  const std::string text =
      "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>x</body>\r\n</html>\r\n";
  test::WriteFile(page, text);
  const std::string serverCopy = server_.Root() + "public_html/index.htm";
  test::WriteFile(serverCopy, "server copy");
  // Older than the local page: opening it on-line asks nothing.
  fs::last_write_time(serverCopy, fs::last_write_time(page) - std::chrono::hours(24));
  SetOnline(true);
  OpenTab(page);
  MainMenu().SetChecked("ValSave", false);
  // The caret is moved to the end and text inserted, so the document is modified when the compare
  // starts.
  CurrentEditor->Select(CurrentEditor->TextLength(), 0);
  CurrentEditor->SetSelText("<!-- edited -->\r\n");
  ASSERT_TRUE(MainMenu().Item("CompareServer").enabled);
  Dialogs().Clear();
  // The click must save the edit before comparing. The dialog texts are printed if it fails.
  EXPECT_TRUE(MainMenu().Click("CompareServer")) << ::testing::PrintToString(Dialogs().Texts());
  EXPECT_FALSE(CurrentEditor->Modified());
  EXPECT_NE(test::ReadFile(page).find("<!-- edited -->"), std::string::npos);
  EXPECT_EQ(Arguments(), (std::vector<std::string>{TempFolder() + "index.htm", page}));
  EXPECT_EQ(test::ReadFile(TempFolder() + "index.htm"), "server copy");
}

TEST_F(CompareWithServerTest, FileMissingOnTheServerStartsNoCompare) {
  test::WriteServerDetails(site_, server_);
  const std::string page = site_ + "public_html/new.htm";
  test::WriteFile(page, "local only");
  fs::create_directories(server_.Root() + "public_html");
  SetOnline(true);
  // A file absent from the server ends the command with EAbort after at least one message, and no
  // process is started.
  EXPECT_THROW(CompareWithServer(page), EAbort);
  EXPECT_FALSE(Dialogs().Calls().empty());
  EXPECT_TRUE(StartedProcesses().empty());
}

}  // namespace
}  // namespace quorrel
