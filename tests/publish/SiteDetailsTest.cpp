/*
 * Checks how a site's FTP details are found and kept: LoadServerDetails climbs from the document's
 * folder to the nearest Data.FTP in any letter case, reads the set named by Section in [System]
 * and fills the shared globals (server name and start folder, user, password, web address and
 * root). When the site changes it also empties ServerCheckedFiles. ReadDetails runs the same
 * lookup into a TSiteDetails without writing the file or changing any global. DoSave writes the
 * globals back as a set, keeping the other sets. The globals persist between tests, so tests that
 * load twice call ResetSiteDetails and set OnlineTicked first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/Abort.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "publish/Connection.h"
#include "publish/PasswordCodec.h"
#include "publish/ServerPaths.h"
#include "publish/SiteDetails.h"
#include "shell/FastStrings.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::ReadFile;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A Data.FTP as the program writes it on Windows (CR LF line ends).
constexpr char kHandMadeDetails[] =
    "[System]\r\n"
    "Section=1\r\n"
    "[1]\r\n"
    "FTPAddr=ftp.example.org/www/\r\n"
    "User=alice\r\n"
    "Palbrtqv=OQ1I8E6Y0G9QQGED\r\n"
    "WWWAddr=http://www.example.org/\r\n"
    "WebRoot=public_html\\\r\n"
    "[2]\r\n"
    "FTPAddr=None\r\n"
    "[3]\r\n"
    "FTPAddr=ftp.three.net\r\n"
    "User=bob\r\n"
    "Password=\xA7\x9D\x90\x9D\r\n";  // the older raw form of "bob"

using SiteDetailsTest = test::SiteFixture;

// The FTP address is split at its first slash into server name and start folder, and the trailing
// slash is dropped. The web root is kept as typed in SiteWebRoot, while WebRootPath uses forward
// slashes ending in one.
TEST_F(SiteDetailsTest, ReadsAHandMadeFileWithItsPassword) {
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  OpenDocument(site_ + "public_html/index.htm");
  // A stale checked-file set is seeded, so the test can show that loading a new site empties it.
  ServerCheckedFiles = {"old/page.htm"};

  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(DataFtpPath, site_ + "Data.FTP");
  EXPECT_EQ(DataFtpFolder, site_);
  EXPECT_EQ(SiteFolder, site_);
  EXPECT_EQ(ServerSet, "1");
  EXPECT_EQ(ServerName, "ftp.example.org");
  EXPECT_EQ(ServerStartDir, "www");
  EXPECT_EQ(JoinFtpAddress(), "ftp.example.org/www");
  EXPECT_EQ(ServerUser, "alice");
  EXPECT_EQ(ServerPassword, "Secret1!");
  EXPECT_EQ(SiteWebAddress, "http://www.example.org/");
  EXPECT_EQ(SiteWebRoot, "public_html\\");
  EXPECT_EQ(WebRootPath, "public_html/");
  EXPECT_TRUE(ServerCheckedFiles.empty());
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
}

// The lower-case "data.ftp" two levels up beats the root's file, and SiteFolder becomes the folder
// that holds the file used, not the document's folder.
TEST_F(SiteDetailsTest, TheNearestFileWinsAndAnyLetterCaseIsFound) {
  WriteFile(root_ + "Data.FTP", "[System]\r\nSection=1\r\n[1]\r\nFTPAddr=outer.net\r\n");
  WriteFile(site_ + "Sub Dir/data.ftp", "[System]\r\nSection=1\r\n[1]\r\nFTPAddr=inner.net\r\n");
  OpenDocument(site_ + "Sub Dir/Deeper/page.htm");
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerName, "inner.net");
  EXPECT_EQ(DataFtpPath, site_ + "Sub Dir/data.ftp");
  EXPECT_EQ(SiteFolder, site_ + "Sub Dir/");

  // "Other" holds no file, so the search climbs to root_ and the site folder follows it.
  OpenDocument(site_ + "Other/page.htm");
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerName, "outer.net");
  EXPECT_EQ(SiteFolder, root_);
}

// Stale values are seeded to show that a failed search clears the server fields and returns the
// set to "1". With no file, SiteFolder falls back to the document's own folder.
TEST_F(SiteDetailsTest, NoFileLeavesASiteWithoutServer) {
  ServerName = "stale.net";
  ServerStartDir = "www";
  ServerSet = "4";
  SiteFolder = "?";
  OpenDocument(site_ + "a/page.htm");
  EXPECT_FALSE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(DataFtpPath, "");
  EXPECT_EQ(DataFtpFolder, "");
  EXPECT_EQ(ServerSet, "1");
  EXPECT_EQ(ServerName, "");
  EXPECT_EQ(ServerStartDir, "");
  EXPECT_EQ(SiteFolder, site_ + "a/");
  EXPECT_EQ(WebRootPath, "");
  // A relative path or none at all is not looked up from the current directory.
  EXPECT_FALSE(LoadServerDetails("page.htm"));
  EXPECT_FALSE(LoadServerDetails(""));
}

// Section=3 makes every key come from the [3] section, password included, which is stored there in
// another form and still reads back.
TEST_F(SiteDetailsTest, TheSetInUseComesFromTheSystemSection) {
  WriteFile(site_ + "Data.FTP", ReplaceAll(kHandMadeDetails, "Section=1", "Section=3", true));
  OpenDocument(site_ + "index.htm");
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerSet, "3");
  EXPECT_EQ(ServerName, "ftp.three.net");
  EXPECT_EQ(ServerUser, "bob");
  EXPECT_EQ(ServerPassword, "bob");
}

// Section=5 names a set that has no section, so a Yes/No question is asked. Yes loads [1] and
// rewrites Section=1 in the file. No keeps set 5 and reads what keys there are from [System]
// itself. State is reset each round so the second run asks again.
TEST_F(SiteDetailsTest, AnUnknownSetCanSwitchToSetOne) {
  for (bool yes : {true, false}) {
    ResetSiteDetails();
    OnlineTicked = false;
    Dialogs().Clear();
    WriteFile(site_ + "Data.FTP",
              "[System]\r\nSection=5\r\nFTPAddr=fallback.net\r\n[1]\r\nFTPAddr=one.net\r\n"
              "User=u1\r\n");
    OpenDocument(site_ + "index.htm");
    Dialogs().Answer(yes ? mrYes : mrNo);
    EXPECT_TRUE(LoadServerDetails(CurrentFileName));
    EXPECT_EQ(Dialogs().Last().text, "Set 5 not known.  Switch to set 1?");
    EXPECT_EQ(Dialogs().Last().kind, DialogKind::YesNo);
    TIniFile ini(site_ + "Data.FTP");
    if (yes) {
      EXPECT_EQ(ServerSet, "1");
      EXPECT_EQ(ServerName, "one.net");
      EXPECT_EQ(ServerUser, "u1");
      EXPECT_EQ(ini.ReadString("System", "Section", ""), "1");
    } else {
      EXPECT_EQ(ServerSet, "5");
      EXPECT_EQ(ServerName, "fallback.net");
      EXPECT_EQ(ServerUser, "");
      EXPECT_EQ(ini.ReadString("System", "Section", ""), "5");
    }
  }
}

// A set without FTPAddr aborts a normal command with a message and turns online off. In the
// details command the same file loads without a message, the other keys still come through and
// online stays on.
TEST_F(SiteDetailsTest, NoAddressAnywhereIsAnErrorExceptInTheDetailsCommand) {
  WriteFile(site_ + "Data.FTP", "[System]\r\nSection=1\r\n[1]\r\nUser=u\r\n");
  OpenDocument(site_ + "index.htm");
  OnlineTicked = true;
  CurrentCommand = "Upload";
  EXPECT_THROW(LoadServerDetails(CurrentFileName), EAbort);
  EXPECT_THAT(Dialogs().Last().text, HasSubstr("Error in Data.FTP"));
  EXPECT_FALSE(OnlineChecked());
  EXPECT_EQ(ServerName, "");

  Dialogs().Clear();
  OnlineTicked = true;
  CurrentCommand = ServerDetailsCommand;
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
  EXPECT_EQ(ServerName, "");
  EXPECT_EQ(ServerUser, "u");
  EXPECT_EQ(SiteFolder, site_);
  EXPECT_TRUE(OnlineChecked());
}

// "None" is kept as the server name and marks a site without a server, which turns online off.
TEST_F(SiteDetailsTest, ASiteWithoutServerTurnsOnLineOff) {
  WriteFile(site_ + "Data.FTP", ReplaceAll(kHandMadeDetails, "Section=1", "Section=2", true));
  OpenDocument(site_ + "index.htm");
  OnlineTicked = true;
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerName, "None");
  EXPECT_EQ(ServerUser, "");
  EXPECT_FALSE(OnlineChecked());
}

// With an empty WebRoot a guess is made from the document's path, where names match only in their
// own case. Failing that, a known-named subfolder of the document's folder is used, matched in any
// case and spelt as on disk. The guess is written back into [1].
TEST_F(SiteDetailsTest, AnEmptyWebRootIsGuessedAndWrittenBack) {
  struct Case {
    std::string document;   // below the site folder
    std::string subFolder;  // made below the document's folder; "" for none
    std::string webRoot;
  } cases[] = {
      {"public_html/index.htm", "", "public_html/"},
      {"www/html/index.htm", "", "www/html/"},
      {"wwwroot/htdocs/index.htm", "", "htdocs/"},  // a later name wins
      {"index.htm", "httpdocs", "httpdocs/"},
      {"index.htm", "Public_HTML", "Public_HTML/"},  // as the folder is spelt on disk
      {"index.htm", "", ""},
      {"Public_Html/index.htm", "", ""},  // names in the path match in their own case
  };
  // The site folder is removed each round so that subfolders made by one case cannot feed the next
  // guess.
  for (const auto& c : cases) {
    ResetSiteDetails();
    OnlineTicked = false;
    fs::remove_all(site_);
    WriteFile(site_ + "Data.FTP", "[System]\r\nSection=1\r\n[1]\r\nFTPAddr=h.net\r\nWebRoot=\r\n");
    OpenDocument(site_ + c.document);
    if (!c.subFolder.empty()) fs::create_directories(CurrentFolder + c.subFolder);
    EXPECT_TRUE(LoadServerDetails(CurrentFileName));
    EXPECT_EQ(SiteWebRoot, c.webRoot) << c.document << " " << c.subFolder;
    EXPECT_EQ(WebRootPath, c.webRoot) << c.document;
    EXPECT_EQ(TIniFile(site_ + "Data.FTP").ReadString("1", "WebRoot", ""), c.webRoot);
  }
}

// The file asks a question and lacks a web root, to show that ReadDetails only reports the user's
// choice and the guess in flags. The file stays byte for byte the same, the globals keep their
// seeded values and no connection is made.
TEST_F(SiteDetailsTest, ReadingDetailsWritesNothingChangesNoSiteAndConnectsNowhere) {
  const std::string file =
      "[System]\r\nSection=5\r\n[1]\r\nFTPAddr=one.net/www\r\nUser=u1\r\nWebRoot=\r\n";
  WriteFile(site_ + "Data.FTP", file);
  OpenDocument(site_ + "public_html/index.htm");
  OnlineTicked = true;
  ServerName = "current.net";
  SiteFolder = "/elsewhere/";
  ServerCheckedFiles = {"kept.htm"};
  Dialogs().Answer(mrYes);

  const TSiteDetails details = ReadDetails(CurrentFileName);
  EXPECT_TRUE(details.found);
  EXPECT_EQ(details.DataFtpPath, site_ + "Data.FTP");
  EXPECT_EQ(details.SiteFolder, site_);
  EXPECT_EQ(details.ServerSet, "1");
  EXPECT_EQ(details.FtpAddress, "one.net/www");
  EXPECT_EQ(details.ServerUser, "u1");
  EXPECT_EQ(details.SiteWebRoot, "public_html/");
  EXPECT_TRUE(details.switchedToSetOne) << "the user's choice, for the caller to write";
  EXPECT_TRUE(details.webRootGuessed);
  EXPECT_THAT(Dialogs().Texts(), ElementsAre("Set 5 not known.  Switch to set 1?"));

  EXPECT_EQ(ReadFile(site_ + "Data.FTP"), file);
  EXPECT_EQ(ServerName, "current.net");
  EXPECT_EQ(SiteFolder, "/elsewhere/");
  EXPECT_EQ(ServerCheckedFiles, std::set<std::string>{"kept.htm"});
  EXPECT_FALSE(FtpConnected());

  // A file nowhere above: the folder of the path, no server.
  const TSiteDetails none = ReadDetails(root_ + "index.htm");
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.SiteFolder, root_);
  EXPECT_EQ(none.FtpAddress, "");
  EXPECT_EQ(none.ServerSet, "1");
}

// Details are cached by SiteFolder. A document in the same site reuses them even after the file
// has changed, and keeps the checked files. Setting SiteFolder to "?" forces a fresh read, which
// picks up "carol" and empties the checked files.
TEST_F(SiteDetailsTest, TheDetailsAreReadAgainOnlyForAnotherSite) {
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  OpenDocument(site_ + "index.htm");
  ASSERT_TRUE(LoadServerDetails(CurrentFileName));
  ServerCheckedFiles = {"index.htm"};
  WriteFile(site_ + "Data.FTP", ReplaceAll(kHandMadeDetails, "alice", "carol", true));

  OpenDocument(site_ + "sub/page.htm");
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerUser, "alice");  // the same site: cached
  EXPECT_THAT(ServerCheckedFiles, ElementsAre("index.htm"));

  SiteFolder = "?";
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerUser, "carol");
  EXPECT_TRUE(ServerCheckedFiles.empty());

  // A path that merely holds the site folder further on is another site.
  const std::string elsewhere = root_ + "copy" + site_ + "page.htm";
  // The site match is a prefix test on the path, so a path that only contains the site folder
  // further along finds no file of its own.
  OpenDocument(elsewhere);
  EXPECT_FALSE(LoadServerDetails(elsewhere));
}

// A read-only document outside the site keeps the current site and still returns true, flagging
// CurrentFileReadOnly. Forcing a reread with "?" then finds no file above it, and the folder
// becomes the document's own.
TEST_F(SiteDetailsTest, AReadOnlyDocumentKeepsTheDetailsItHas) {
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  OpenDocument(site_ + "index.htm");
  ASSERT_TRUE(LoadServerDetails(CurrentFileName));
  const std::string outside = root_ + "Elsewhere/notes.htm";
  OpenDocument(outside);
  chmod(outside.c_str(), 0444);
  EXPECT_TRUE(LoadServerDetails(outside));
  EXPECT_TRUE(CurrentFileReadOnly);
  EXPECT_EQ(SiteFolder, site_);
  EXPECT_EQ(ServerName, "ftp.example.org");

  // "?" reads again even then.
  SiteFolder = "?";
  EXPECT_FALSE(LoadServerDetails(outside));
  EXPECT_EQ(SiteFolder, root_ + "Elsewhere/");
}

// The password holds a non-ASCII byte, a space and "=", ";" and brackets. It is written as hex
// digits, two per byte, so the INI syntax never sees those characters, and it reads back
// unchanged.
TEST_F(SiteDetailsTest, SavedDetailsReadBackTheSame) {
  ServerName = "ftp.example.org";
  ServerStartDir = "www";
  ServerUser = "alice";
  ServerPassword = "p\xE9 ss=;[x]";
  SiteWebAddress = "www.example.org";
  SiteWebRoot = "public_html";
  ServerSet = "1";
  OpenDocument(site_ + "public_html/index.htm");
  const std::string file = site_ + "Data.FTP";
  DoSave(file);

  EXPECT_EQ(ReadFile(file),
            "[System]\r\nSection=1\r\n[1]\r\nFTPAddr=ftp.example.org/www\r\nUser=alice\r\n"
            "Pahybfxu=7E47KV5R1PY9P6T195N0\r\n"
            "WWWAddr=http://www.example.org/\r\nWebRoot=public_html\r\n");
  // Saving with a server name marks the site as having a server.
  EXPECT_TRUE(SiteHasServer);

  ResetSiteDetails();
  OnlineTicked = false;
  EXPECT_TRUE(LoadServerDetails(CurrentFileName));
  EXPECT_EQ(ServerName, "ftp.example.org");
  EXPECT_EQ(ServerStartDir, "www");
  EXPECT_EQ(ServerUser, "alice");
  EXPECT_EQ(ServerPassword, "p\xE9 ss=;[x]");
  EXPECT_EQ(SiteWebAddress, "http://www.example.org/");
  EXPECT_EQ(SiteWebRoot, "public_html");
  EXPECT_EQ(WebRootPath, "public_html/");
  EXPECT_EQ(SiteFolder, site_);
}

TEST_F(SiteDetailsTest, SavingWebAddresses) {
  struct Case {
    std::string typed;
    std::string saved;
  } cases[] = {
      {"www.example.org", "http://www.example.org/"},
      {"http://www.example.org", "http://www.example.org/"},
      {"https://secure.example.org/", "https://secure.example.org/"},
      {"HTTP://WWW.EXAMPLE.ORG", "HTTP://WWW.EXAMPLE.ORG/"},
      {"", ""},
  };
  for (const auto& c : cases) {
    ServerName = "h.net";
    SiteWebAddress = c.typed;
    DoSave(site_ + "Data.FTP");
    EXPECT_EQ(TIniFile(site_ + "Data.FTP").ReadString("1", "WWWAddr", "?"), c.saved) << c.typed;
  }
}

// A file with no [System] section is rewritten from scratch: its sections are dropped, only
// [System] and [1] are written, and the set in use becomes "1".
TEST_F(SiteDetailsTest, AFileTheProgramDidNotWriteIsReplacedBySetOne) {
  WriteFile(site_ + "Data.FTP", "[3]\r\nFTPAddr=old.net\r\n[Other]\r\nKey=1\r\n");
  ServerName = "new.net";
  ServerSet = "3";
  DoSave(site_ + "Data.FTP");
  TIniFile ini(site_ + "Data.FTP");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"System", "1"}));
  EXPECT_EQ(ini.ReadString("1", "FTPAddr", ""), "new.net");
  EXPECT_EQ(ServerSet, "1");
}

// Saving set 4 adds that section and points Section at it, while [1] keeps its original address
// and user. The in-memory password is left as typed.
TEST_F(SiteDetailsTest, SavingANewSetKeepsTheOtherSets) {
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  ServerName = "four.net";
  ServerUser = "dora";
  ServerPassword = "pw4";
  ServerSet = "4";
  DoSave(site_ + "Data.FTP");
  TIniFile ini(site_ + "Data.FTP");
  EXPECT_EQ(ini.ReadString("System", "Section", ""), "4");
  EXPECT_EQ(ini.ReadString("4", "FTPAddr", ""), "four.net");
  EXPECT_EQ(ini.ReadString("1", "FTPAddr", ""), "ftp.example.org/www/");
  EXPECT_EQ(ini.ReadString("1", "User", ""), "alice");
  EXPECT_EQ(ServerPassword, "pw4");
}

// SplitFtpAddress("None") clears the start folder loaded from set 1, so the saved address is
// "None" alone rather than "None/www".
TEST_F(SiteDetailsTest, SavingNoneDropsTheStartFolder) {
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  OpenDocument(site_ + "index.htm");
  ASSERT_TRUE(LoadServerDetails(CurrentFileName));
  SplitFtpAddress("None");
  DoSave(site_ + "Data.FTP");
  EXPECT_EQ(TIniFile(site_ + "Data.FTP").ReadString("1", "FTPAddr", ""), "None");
  EXPECT_EQ(ServerName, "None");
}

// The shell, preview and help callbacks are replaced so each request can be seen. Without a
// "cpanel" page the help opens with the control panel context. Once the page exists, true sends it
// to the shell and false to the preview, and help is not used again. Details are loaded on the
// way, which sets SiteHasServer.
TEST_F(SiteDetailsTest, ControlPanelOpensWithTheShellOrInThePreview) {
  std::vector<std::string> shell, preview;
  std::vector<int> help;
  SetShellOpener([&](const std::string& target) { return shell.push_back(target), true; });
  SetPreviewOpener([&](const std::string& target) { return preview.push_back(target), true; });
  SetHelpViewer([&](int context) { help.push_back(context); });

  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  OpenDocument(site_ + "public_html/index.htm");
  OpenControlPanel(true);
  EXPECT_THAT(help, ElementsAre(ControlPanelHelp));
  EXPECT_TRUE(SiteHasServer);

  WriteFile(site_ + "cpanel.HTM", "<html></html>");
  OpenControlPanel(true);
  OpenControlPanel(false);
  EXPECT_THAT(shell, ElementsAre(site_ + "cpanel.HTM"));
  EXPECT_THAT(preview, ElementsAre(site_ + "cpanel.HTM"));
  EXPECT_THAT(help, ElementsAre(ControlPanelHelp));
  SetHelpViewer(nullptr);
}

// Neither a missing file nor an empty path raises a message. An existing file is removed.
TEST_F(SiteDetailsTest, DeletingADetailsFile) {
  DeleteDetailsFile(site_ + "Data.FTP");  // missing: no error
  DeleteDetailsFile("");
  WriteFile(site_ + "Data.FTP", kHandMadeDetails);
  DeleteDetailsFile(site_ + "Data.FTP");
  EXPECT_FALSE(fs::exists(site_ + "Data.FTP"));
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace quorrel
