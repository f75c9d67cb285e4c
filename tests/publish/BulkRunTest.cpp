// The runs over the whole site: on-line validation against replies recorded from
// Debian's markup validator and played back on loopback, the archive and
// Synchronise against a real pyftpdlib server, and "Stop after this one", which
// ends fetches only while such a run goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "ServerListingTestSupport.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "publish/ArchiveSettings.h"
#include "publish/BulkRun.h"
#include "publish/FetchUrl.h"
#include "publish/ServerDates.h"
#include "publish/ServerWindow.h"
#include "publish/UpDown.h"
#include "publish/ValidationReplies.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/MenuModel.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "support/FtpServer.h"
#include "support/HttpServer.h"
#include "support/MemoryMainWindow.h"
#include "support/RecordingServerWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::kHour;
using test::kTen;
using test::ReadFile;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The texts of the boxes shown, without the blanks that centre short ones.
std::vector<std::string> Shown() {
  // Tests the whole-site runs. Recorded validator replies are read into a kind and a report, and
  // the validated page address is encoded so that it reaches the service as one parameter. Full
  // runs start from the menu against a local FTP server and an HTTP server on loopback. Each test
  // sets the scripted dialog answers before the run, and afterwards checks the addresses the
  // service logged, the results page, the status text and the run flags. Archive, Synchronise and
  // "Stop after this one" are covered with real transfers and fetches.
  return Dialogs().UncentredTexts();
}

// Fixtures come from the validator folder under the fixture path fixed at build time.
std::string Fixture(const std::string& name) {
  return ReadFile(std::string(QUORREL_FIXTURES) + "/validator/" + name);
}

// ---- replies of the service ------------------------------------------------------

TEST(ValidationReplyTest, EachFormOfReplyIsReadAsThePagesResult) {
  struct Case {
    const char* what;
    std::string reply;
    bool styleSheet;
    TReplyKind kind;
    std::string reportStart;
    int items;  // "<UL>" lists in the report
  } cases[] = {
      {"a valid page", Fixture("valid-page.html"), false, TReplyKind::Valid, "", 0},
      {"a page with errors", Fixture("faulty-page.html"), false, TReplyKind::Errors,
       "<UL><li class=\"msg_err\">", 2},
      {"a faulty style sheet", Fixture("css-errors.html"), true, TReplyKind::Errors, "<table>", 0},
      {"a refusal", Fixture("abuse.html"), false, TReplyKind::Abused, "", 0},
      {"nothing", "", false, TReplyKind::Errors, "<H3>Blank page returned by validator!</H3>", 0},
      {"a page of another kind", "<html><BODY class=x>Busy</body></html>", false,
       TReplyKind::Errors,
       "<H2>Returned page not as Quorrel expected!&nbsp; Whole page follows:</H2>Busy", 0},
      {"a sheet's reply of another kind", "<html><body>Busy</body></html>", true,
       TReplyKind::Errors, "<H2>Returned page not as expected!&nbsp; Whole page follows:</H2>Busy",
       0},
      // "error" items are taken before "msg_err" ones; obsolete elements are no errors.
      {"items of both kinds",
       "<li class=\"msg_err\">a</li><li class=\"error\">b</li>"
       "<li class=\"error\">c element is obsolete</li>",
       false, TReplyKind::Errors, "<UL><li class=\"error\">b</li></ul>\n", 1},
  };
  // Each reply is read and its kind checked. The report's start is matched, and its "<UL>" lists
  // are counted by searching again from one past the last match.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TValidationReply result = ReadValidationReply(c.reply, c.styleSheet);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_THAT(result.report, StartsWith(c.reportStart));
    int lists = 0;
    for (size_t at = result.report.find("<UL>"); at != std::string::npos;
         at = result.report.find("<UL>", at + 1))
      ++lists;
    EXPECT_EQ(lists, c.items);
  }
  // A style sheet's report is the table of errors alone, so it ends at "</table>".
  const std::string sheet = ReadValidationReply(Fixture("css-errors.html"), true).report;
  EXPECT_THAT(sheet, EndsWith("</table>"));
  EXPECT_THAT(sheet, HasSubstr("Property “colour” doesn't exist"));
  const std::string page = ReadValidationReply(Fixture("faulty-page.html"), false).report;
  EXPECT_THAT(page, HasSubstr("element &quot;CENTER&quot; undefined"));
}

TEST(ValidationReplyTest, ThePageAddressReachesTheServiceAsOneParameter) {
  // EncodeUrlPath escapes the space, "#" and "?" but leaves "&". ValidationRequest then escapes
  // the whole address again, so "%20" becomes "%2520" and "&" becomes "%26", and the address stays
  // one uri value.
  const std::string page = "http://www.example.org/" + EncodeUrlPath("my page&x#1?.htm");
  EXPECT_EQ(page, "http://www.example.org/my%20page&x%231%3F.htm");
  EXPECT_EQ(ValidationRequest("https://validator.w3.org/check", page),
            "https://validator.w3.org/check?uri="
            "http%3A%2F%2Fwww.example.org%2Fmy%2520page%26x%25231%253F.htm");
}

// ---- runs over a site ------------------------------------------------------------

// The window as a run sees it: shown without waiting, the Flat box, closed at the end.
class RunWindow : public test::TestServerView {
 public:
  // Records the Flat box instead of drawing it, so the test can check that the run unticks it at
  // the end.
  void TickFlat(bool ticked) override { flat = ticked; }
  void ShowWithoutWaiting() override { ++shown; }
  bool FlatTicked() const override { return flat; }
  // Stores the list caption together with the application title, so a test can see that both carry
  // the progress text.
  void RowsChanged() override { captions.push_back(ServerList.caption + " | " + ApplicationTitle); }
  bool flat = false;
  int shown = 0;
  std::vector<std::string> captions;
};

class BulkRunTest : public test::ServerListingTestBase {
 protected:
  void SetUp() override {
    ServerListingTestBase::SetUp();
    // The old site folder is removed before site_ points to bulk/, and bulk/ is emptied as well,
    // so no files are left over from an earlier run.
    fs::remove_all(site_);
    site_ = test::SiteTestFolder() + "bulk/";
    fs::remove_all(site_);
    fs::create_directories(site_ + "public_html");
    SiteFolder = site_;
    WebRootPath = "public_html/";
    SiteWebAddress = "http://www.example.org/";
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "bulk.ini");
    SetMainWindow(&main_);
    SetServerView(&window_);
    SetServerWindowView(&transfers_);
    // The opener records each target and reports success, so no program is launched; the tests
    // check which page was handed over.
    SetShellOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
    InstallBulkRunCommands();
    MainMenu().SetChecked("Condense", false);
  }
  void TearDown() override {
    // Hooks are cleared before the members they point to are destroyed, so nothing later reaches
    // this fixture's window or lambda.
    SetShellOpener(nullptr);
    SetServerWindowView(nullptr);
    SetMainWindow(nullptr);
    SettingsIni.reset();
    fs::remove_all(test::SiteTestFolder());
    ServerListingTestBase::TearDown();
  }
  std::string Status() const { return main_.StatusText(MessagePanel); }
  static int Count(const test::FtpServer& server, const std::string& command) {
    const std::vector<std::string> commands = server.Commands();
    // Counts exact command strings in the server's log, for example each "STOR" sent.
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
  }
  // A page on both sides of the same date, for the service to be asked about.
  void Page(const test::FtpServer& server, const std::string& name) {
    // Same content and the same time on both sides, so the page matches and is only asked about,
    // not transferred.
    Put(server.Root() + "public_html/" + name, kTen, "<p>" + name + "</p>");
    Put(site_ + "public_html/" + name, kTen, "<p>" + name + "</p>");
  }
  // The validation service on loopback, with a recorded reply for a page name.
  void Service(test::HttpServer& http, const std::map<std::string, std::string>& replies) {
    ASSERT_TRUE(http.Running()) << http.Problem();
    for (const auto& [page, fixture] : replies)
      test::WriteFile(http.Root() + "replies/" + page, Fixture(fixture));
    // This settings key points the run at the loopback service instead of the real validator.
    SettingsIni->WriteString("System", ValidatorAddressKey, http.Url("/check"));
  }
  static std::vector<std::string> Checked(const test::HttpServer& http) {
    std::vector<std::string> lines;
    // The loopback service writes one address per line for each page it was asked about.
    std::istringstream in(ReadFile(http.Root() + "checks.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::MemoryMainWindow main_;
  RunWindow window_;
  test::RecordingServerWindow transfers_;
  std::vector<std::string> opened_;
};

TEST_F(BulkRunTest, OnlineValidateAllCountsEachPageAndWritesTheResultsPage) {
  test::FtpServer server;
  Page(server, "good.htm");
  Page(server, "bad.htm");
  Page(server, "style.css");
  Page(server, "my page&x#.htm");
  Put(server.Root() + "public_html/logo.png", kTen, "png");  // no page: not asked about
  Page(server, "google1234/verify.htm");                     // an exempt folder: passed over
  test::HttpServer http;
  Service(http, {{"good.htm", "valid-page.html"},
                 {"bad.htm", "faulty-page.html"},
                 {"style.css", "css-errors.html"},
                 {"my page&x#.htm", "valid-page.html"}});
  Connect(server);
  CurrentFileName = site_ + "public_html/good.htm";
  Dialogs().Answer({mrYes, mrNo});  // go on although it may not work; not from the current file

  ASSERT_TRUE(MainMenu().Click(OnlineValidateAllCommand));

  EXPECT_THAT(Dialogs().Texts(), ElementsAre("This probably won't work correctly!\rDo you want "
                                             "to continue?",
                                             "Start from current file?"));
  EXPECT_EQ(Dialogs().Calls()[1].helpContext, StartFromCurrentHelp);
  // Four pages are asked about, and in name order rather than the order they were put. The image
  // and the exempt folder are left out.
  EXPECT_THAT(
      Checked(http),
      ElementsAre("http://www.example.org/bad.htm", "http://www.example.org/good.htm",
                  "http://www.example.org/my%20page&x%23.htm", "http://www.example.org/style.css"));
  const std::string results = ReadFile(TempFolder() + "Validate.htm");
  EXPECT_THAT(results, StartsWith("<html>"));
  EXPECT_THAT(results, HasSubstr("<title>Validation Results</title>"));
  EXPECT_THAT(results, HasSubstr("<Base href=\"" + http.Url("/check") + "\">"));
  EXPECT_THAT(results, HasSubstr("<HR><Center><Big><B>bad.htm</B></Big></Center><HR><P>\n<UL>"));
  EXPECT_THAT(results,
              HasSubstr("<HR><Center><Big><B>style.css</B></Big></Center><HR><P>\n<table>"));
  // Two valid replies (good.htm and my page&x#.htm) give OK 2. The faulty page and style sheet
  // give Errors 2.
  EXPECT_THAT(results, EndsWith("<p>\n<h2>OK: 2 &nbsp; &nbsp; <font color=Red>Errors: 2"
                                "</font></h2></body></html>"));
  EXPECT_EQ(opened_, std::vector<std::string>{TempFolder() + "Validate.htm"});
  // "3 of 4" is the third of the four pages asked about, shown both in the list caption and in the
  // application title.
  EXPECT_THAT(window_.captions,
              ::testing::Contains("Validating 3 of 4: my page&x#.htm | Validating 3 of 4: my "
                                  "page&x#.htm"));
  EXPECT_EQ(ApplicationTitle, "Quorrel") << "boxes have their own title back";
  EXPECT_THAT(Status(), ::testing::Not(HasSubstr("No validation errors")));
  // The run has ended: the window closed, back to normal listings.
  EXPECT_EQ(window_.shown, 1);
  EXPECT_EQ(window_.closed, 1);
  EXPECT_FALSE(window_.flat);
  EXPECT_FALSE(FlatListing);
  EXPECT_EQ(BulkRunMode, ' ');
  EXPECT_FALSE(BulkRunActive);
}

// Starting from b.htm asks about b and c only. A current file that is missing shows one error and
// then validates from the first page.
TEST_F(BulkRunTest, ValidationStartsFromTheCurrentFileWhenAskedAndSaysWhenItIsMissing) {
  struct Case {
    const char* current;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
  } cases[] = {
      {"b.htm", {"http://www.example.org/b.htm", "http://www.example.org/c.htm"}, {}},
      {"gone.htm",
       {"http://www.example.org/a.htm", "http://www.example.org/b.htm",
        "http://www.example.org/c.htm"},
       {"Error: gone.htm not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    test::FtpServer server;
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) Page(server, name);
    test::HttpServer http;
    Service(
        http,
        {{"a.htm", "valid-page.html"}, {"b.htm", "valid-page.html"}, {"c.htm", "valid-page.html"}});
    Connect(server);
    CurrentFileName = site_ + "public_html/" + c.current;
    Dialogs().Clear();
    Dialogs().Answer({mrYes, mrYes});

    ASSERT_TRUE(MainMenu().Click(OnlineValidateAllCommand));

    EXPECT_EQ(Checked(http), c.asked);
    std::vector<std::string> texts = Shown();
    // The first two boxes are the warning and the start-from question, which both cases share.
    texts.erase(texts.begin(), texts.begin() + 2);
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(Status(), "  No validation errors");
  }
}

// The refusal on a.htm stops the run before b.htm, and the results page still closes with zero
// counts.
TEST_F(BulkRunTest, ARefusalFromTheServiceEndsTheRunWithoutClaimingSuccess) {
  test::FtpServer server;
  Page(server, "a.htm");
  Page(server, "b.htm");
  test::HttpServer http;
  Service(http, {{"a.htm", "abuse.html"}, {"b.htm", "valid-page.html"}});
  Connect(server);
  Dialogs().Answer({mrYes, mrNo});

  ASSERT_TRUE(MainMenu().Click(OnlineValidateAllCommand));

  EXPECT_EQ(Checked(http), std::vector<std::string>{"http://www.example.org/a.htm"});
  EXPECT_EQ(Dialogs().Texts().back(), "IP address blocked.  You may have to try again later.");
  EXPECT_THAT(Status(), ::testing::Not(HasSubstr("No validation errors")));
  EXPECT_THAT(ReadFile(TempFolder() + "Validate.htm"),
              EndsWith("OK: 0 &nbsp; &nbsp; <font color=Red>Errors: 0</font></h2></body></html>"));
}

// Validating one page asks no questions and sends only the current page's address, including its
// sub-folder.
TEST_F(BulkRunTest, OnlineValidateOneAsksAboutTheCurrentPageOnly) {
  test::FtpServer server;
  Page(server, "a.htm");
  Page(server, "sub/b.htm");
  test::HttpServer http;
  Service(http, {{"b.htm", "faulty-page.html"}});
  Connect(server);
  CurrentFileName = site_ + "public_html/sub/b.htm";

  ASSERT_TRUE(MainMenu().Click(OnlineValidateOneCommand));

  EXPECT_TRUE(Dialogs().Texts().empty()) << "nothing asked";
  EXPECT_EQ(Checked(http), std::vector<std::string>{"http://www.example.org/sub/b.htm"});
  EXPECT_THAT(ReadFile(TempFolder() + "Validate.htm"), HasSubstr("Errors: 1"));

  // Off-line the listing is empty, and so is the run.
  SetOnline(false);
  // The log is removed so that an empty list proves nothing was asked off-line.
  fs::remove(http.Root() + "checks.log");
  ASSERT_TRUE(MainMenu().Click(OnlineValidateOneCommand));
  EXPECT_EQ(Shown(), std::vector<std::string>{"You are not online"});
  EXPECT_TRUE(Checked(http).empty());
}

// A web root within a folder of the account puts its own folder's name in front
// of each address.
TEST_F(BulkRunTest, AWebRootWithinAFolderLendsItsInnerNameToTheAddresses) {
  // With web root "www/html/", the page www/html/sub/a.htm is asked about as "html/sub/a.htm"
  // under the site address.
  test::FtpServer server;
  WebRootPath = "www/html/";
  Put(server.Root() + "www/html/sub/a.htm", kTen, "<p>a</p>");
  Put(site_ + "www/html/sub/a.htm", kTen, "<p>a</p>");
  test::HttpServer http;
  Service(http, {{"a.htm", "valid-page.html"}});
  Connect(server);
  CurrentFolder = site_ + "www/html/sub/";
  Dialogs().Answer({mrYes, mrNo});

  ASSERT_TRUE(MainMenu().Click(OnlineValidateAllCommand));

  EXPECT_EQ(Checked(http), std::vector<std::string>{"http://www.example.org/html/sub/a.htm"});
  EXPECT_EQ(Status(), "  No validation errors");
}

TEST_F(BulkRunTest, ArchiveCopiesNewPagesOnceAndASecondRunTransfersNothing) {
  test::FtpServer server;
  Page(server, "index.htm");
  Page(server, "sub/a.htm");
  Connect(server);
  // An earlier day is stored first, so the run's rewrite of ArchDate to today can be seen.
  SettingsIni->WriteString("System", "ArchDate", "01-Jan-2026");

  Dialogs().Answer(mrYes);
  BulkServerRun(ArchiveCommand);

  EXPECT_EQ(ReadFile(server.Root() + "Archive/index.htm"), "<p>index.htm</p>");
  EXPECT_EQ(ReadFile(server.Root() + "Archive/sub/a.htm"), "<p>sub/a.htm</p>");
  EXPECT_EQ(Status(), "  Website archived");
  EXPECT_EQ(SettingsIni->ReadString("System", "ArchDate", ""),
            FormatLongDate(NowDateTime()).substr(0, 11));
  // The counts after the first run are the baseline, so the second run must add neither uploads
  // nor downloads.
  const int stored = Count(server, "STOR"), fetched = Count(server, "RETR");
  EXPECT_EQ(stored, 2);

  Dialogs().Answer(mrYes);
  BulkServerRun(ArchiveCommand);
  EXPECT_EQ(Count(server, "STOR"), stored) << "nothing sent the second time";
  EXPECT_EQ(Count(server, "RETR"), fetched) << "nothing fetched the second time";
  // The archive is not copied into itself, and no backup is made of local pages.
  EXPECT_FALSE(fs::exists(server.Root() + "Archive/Archive"));
  EXPECT_FALSE(fs::exists(site_ + "public_html/index.htm.Bak"));
}

// "/A" at two logons on one day: the first start archives the site of ArchFN, found
// from its "Data.FTP", and marks the day; the second finds the day marked.
TEST_F(BulkRunTest, AutoArchiveAtStartArchivesOnceADay) {
  test::FtpServer server;
  Page(server, "index.htm");
  Page(server, "sub/a.htm");
  test::WriteServerDetails(site_, server);
  Connect(server);
  SettingsIni->WriteString("System", "ArchFN", site_ + "public_html/index.htm");
  SettingsIni->WriteString("System", "ArchDate", "01-Jan-2026");
  SiteFolder = "?";
  WebRootPath.clear();
  int runs = 0;
  for (int logon = 0; logon < 2; ++logon) {
    // ArchiveDue is false once the first run has marked today, so only one of the two logons
    // archives.
    if (!ArchiveDue()) continue;
    ++runs;
    Dialogs().Answer(mrYes);
    ArchiveAtStart();
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Count(server, "STOR"), 2);
  EXPECT_EQ(ReadFile(server.Root() + "Archive/sub/a.htm"), "<p>sub/a.htm</p>");
  EXPECT_EQ(SettingsIni->ReadString("System", "ArchDate", ""), ArchiveDateToday());
  EXPECT_EQ(CurrentFolder, site_ + "public_html/");
}

TEST_F(BulkRunTest, SynchroniseWithNothingToDoAsksWithNoughtsAndSaysSo) {
  test::FtpServer server;
  Page(server, "index.htm");
  Connect(server);
  Dialogs().Answer({mrYes, mrYes});

  ASSERT_TRUE(MainMenu().Click(SynchroniseCommand));

  // With nothing to move, the confirmation still shows both counts as zero, and nothing is
  // transferred.
  EXPECT_THAT(Dialogs().Texts(),
              ElementsAre("This probably won't work correctly!\rDo you want to continue?",
                          "Files to upload (white or yellow):  0\rFiles to download (black or "
                          "red):  0"));
  EXPECT_EQ(Status(), "  Files synchronised: 0");
  EXPECT_EQ(Count(server, "STOR") + Count(server, "RETR"), 0);
}

TEST_F(BulkRunTest, SynchroniseMovesEachNewerFileItsWayAndKeepsTheBackUp) {
  test::FtpServer server;
  // The local up.htm is three hours newer and the server's down.htm is three hours newer, so each
  // moves its own way.
  Put(server.Root() + "public_html/up.htm", kTen - 3 * kHour, "old");
  Put(site_ + "public_html/up.htm", kTen, "newer here");
  Put(server.Root() + "public_html/down.htm", kTen + 3 * kHour, "newer there");
  Put(site_ + "public_html/down.htm", kTen, "old here");
  Put(site_ + "public_html/new/only.htm", kTen, "new folder");
  Connect(server);
  Dialogs().Answer({mrYes, mrYes});

  ASSERT_TRUE(MainMenu().Click(SynchroniseCommand));

  EXPECT_EQ(Dialogs().Texts().at(1),
            "Files to upload (white or yellow):  3\rFiles to download (black or red):  1");
  EXPECT_EQ(ReadFile(server.Root() + "public_html/up.htm"), "newer here");
  EXPECT_EQ(ReadFile(server.Root() + "public_html/new/only.htm"), "new folder");
  EXPECT_EQ(ReadFile(site_ + "public_html/down.htm"), "newer there");
  // The local copy that was overwritten is kept beside it with ".Bak" added.
  EXPECT_EQ(ReadFile(site_ + "public_html/down.htm.Bak"), "old here");
  EXPECT_EQ(Status(), "  Files synchronised: 3");
}

// "Stop after this one" ends a fetch only during a run; pressed in the window and
// left set, it stops no later fetch.
TEST_F(BulkRunTest, StopAfterThisOneStopsFetchesOnlyWhileARunGoes) {
  test::HttpServer http;
  ASSERT_TRUE(http.Running()) << http.Problem();
  test::WriteFile(http.Root() + "page.htm", "<p>the page</p>");

  // Opening this window presses "Stop after this one" at once, which leaves StopAfterThis set.
  class StoppedWindow : public RunWindow {
   public:
    void ShowModal() override { StopAfterThisClick(); }
  } stopped;
  SetServerView(&stopped);
  ServerMClick(ServerWindowCommand);
  // No run is active, so the set stop flag does not cut this fetch short.
  EXPECT_EQ(FetchUrl(http.Url("/page.htm"), ""), "<p>the page</p>");

  struct Case {
    bool running;
    bool stop;
    std::string text;
  } cases[] = {
      {false, true, "<p>the page</p>"},
      {true, false, "<p>the page</p>"},
      {true, true, ""},
  };
  // Only a run that is going with the stop flag set makes the fetch return empty.
  for (const Case& c : cases) {
    BulkRunActive = c.running;
    StopAfterThis = c.stop;
    EXPECT_EQ(FetchUrl(http.Url("/page.htm"), ""), c.text) << c.running << c.stop;
  }
  // Both flags are global and are cleared so that no later test starts with them set.
  BulkRunActive = false;
  StopAfterThis = false;
}

}  // namespace
}  // namespace quorrel
