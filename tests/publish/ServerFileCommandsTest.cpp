// The server window's Select items, Test optimisation against a real pyftpdlib
// server, and Restore on real files: both ways, without a current file, and a swap
// that cannot be made leaving both files as they were.
#include <gtest/gtest.h>

#include "ServerListingTestSupport.h"
#include "platform/Abort.h"
#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "publish/ServerDates.h"
#include "publish/ServerFileCommands.h"

#include "publish/Optimise.h"
#include "shell/ShellState.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::ReadFile;
using test::WriteFile;

// Collects the names of the selected rows of the global ServerList, in row order.
std::vector<std::string> Selected() {
  std::vector<std::string> names;
  for (const TServerRow& row : ServerList.rows)
    if (row.selected) names.push_back(row.name);
  return names;
}

// Each icon 0 to 5 gets two rows. Row 0, icon 0, is selected before each click: it stays only when
// the icon is 0, and otherwise it must be deselected. SelectAll then counts all 12 rows, and an
// unknown command name maps to -1.
TEST(SelectTest, EachLegendSelectsExactlyTheRowsOfItsIconAndSelectAllEveryRow) {
  ServerList.rows.clear();
  for (int icon = 0; icon < 6; ++icon) {
    ServerList.rows.push_back({"a" + std::to_string(icon), icon});
    ServerList.rows.push_back({"b" + std::to_string(icon), icon});
  }
  for (int icon = 0; icon < 6; ++icon) {
    SCOPED_TRACE(SelectIconCommands[icon]);
    EXPECT_EQ(SelectIconOf(SelectIconCommands[icon]), icon);
    ServerList.rows[0].selected = true;  // a row selected before goes unless it matches
    EXPECT_EQ(SelClick(SelectIconCommands[icon]), 2);
    EXPECT_EQ(Selected(),
              (std::vector<std::string>{"a" + std::to_string(icon), "b" + std::to_string(icon)}));
    EXPECT_EQ(ServerList.caption, "Files selected: 2");
  }
  EXPECT_EQ(SelClick(SelectAllCommand), 12);
  EXPECT_EQ(SelectIconOf("Sel"), -1);
  // The rows are cleared so the global list does not reach the next test.
  ServerList.rows.clear();
}

// 970 of 1000 is exactly 97 per cent and is not worth uploading, while 969 is, so the bound is
// strict. A server copy of 0 bytes is never worth it, but a local copy of 0 against 10 is.
TEST(SelectTest, UploadIsWorthItBelowNinetySevenPerCentAndNeverOnAnEmptyServerCopy) {
  struct Case {
    int64_t local, server;
    bool worth;
  } cases[] = {
      {960, 1000, true},
      {970, 1000, false},
      {969, 1000, true},
      {1000, 1000, false},
      {5, 0, false},
      {0, 10, true},
      // Sizes past 32 bits must not wrap in the multiplication.
      {int64_t{3} << 40, int64_t{4} << 40, true},
      {int64_t{99} << 40, int64_t{100} << 40, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OptimisedEnough(c.local, c.server), c.worth) << c.local << " of " << c.server;
  }
}

// Row appends to the global ServerList, so each test clears the rows before building its own.
class ServerFileCommandsTest : public test::ServerListingTestBase {
 protected:
  void Row(const std::string& name, int icon, bool selected = false) {
    TServerRow row{name, icon};
    row.selected = selected;
    ServerList.rows.push_back(row);
  }
};

TEST_F(ServerFileCommandsTest, TestOptimisationSelectsTheRowsWhoseLocalCopyShrankEnough) {
  test::FtpServer server;
  const std::string web = "public_html/";
  struct File {
    const char* name;
    size_t local, server;
  } files[] = {{"shrunk.png", 960, 1000},
               {"same.png", 970, 1000},
               {"empty.gif", 5, 0},
               {"kept.jpg", 1000, 1000}};
  for (const File& f : files) {
    WriteFile(server.Root() + web + f.name, std::string(f.server, 'x'));
    WriteFile(site_ + web + f.name, std::string(f.local, 'x'));
  }
  WriteFile(server.Root() + web + "server-only.png", std::string(1000, 'x'));
  Connect(server);
  FlatListing = false;
  ServerList.folder = web;
  ServerList.rows.clear();
  for (const File& f : files)
    Row(f.name, f.name == std::string("kept.jpg") ? 1 : 2, f.name == std::string("kept.jpg"));
  Row("server-only.png", NotOnLocalIcon);

  TestOptClick();
  EXPECT_EQ(Selected(), (std::vector<std::string>{"shrunk.png", "kept.jpg"}))
      << "960 of 1000 selected, 970 not, an empty server copy passed over, earlier "
         "selections kept";
  EXPECT_EQ(ServerList.caption,
            "Highlighted files should be uploaded; other changed files should be downloaded.");
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// Every Restore test works on one selected row, page.htm, in the root folder, so the local file is
// site_ plus page.htm.
class RestoreTest : public ServerFileCommandsTest {
 protected:
  void SetUp() override {
    ServerFileCommandsTest::SetUp();
    FlatListing = false;
    ServerList.folder = "";
    ServerList.rows.clear();
    Row("page.htm", SameDateIcon, true);
    page_ = site_ + "page.htm";
  }
  std::string page_;
};

// The first Yes puts the back-up in place and the second swaps back, so .Bak again holds "backup".
// No then returns false and changes nothing. Exactly two entries in site_ show that no work file
// is left behind.
TEST_F(RestoreTest, TheBackUpAndTheFileTradePlacesBothWaysAfterTheQuestion) {
  WriteFile(page_, "current");
  WriteFile(page_ + ".Bak", "backup");
  for (const char* expected : {"backup", "current"}) {
    Dialogs().Answer(mrYes);
    ASSERT_TRUE(RestoreClick());
    EXPECT_EQ(ReadFile(page_), expected);
    EXPECT_TRUE(Dialogs().Last().text.find("\r\n\r\nSwap files? Y/N") != std::string::npos);
    EXPECT_EQ(Dialogs().Last().text.rfind("Current file \t", 0), 0u);
  }
  EXPECT_EQ(ReadFile(page_ + ".Bak"), "backup");
  Dialogs().Answer(mrNo);
  EXPECT_FALSE(RestoreClick());
  EXPECT_EQ(ReadFile(page_), "current") << "No leaves the files alone";
  EXPECT_EQ(fs::directory_iterator(site_) == fs::directory_iterator(), false);
  EXPECT_EQ(std::distance(fs::directory_iterator(site_), fs::directory_iterator()), 2)
      << "no work file left behind";
}

// Only a lower-case ".bak" exists and no page.htm, so the back-up is found despite the case and
// moved into place without a question.
TEST_F(RestoreTest, AMissingFileTakesTheBackUpWithoutAskingAndABackUpInAnotherCaseIsFound) {
  WriteFile(page_ + ".bak", "backup");
  ASSERT_TRUE(RestoreClick());
  EXPECT_EQ(ReadFile(page_), "backup");
  EXPECT_FALSE(fs::exists(page_ + ".bak"));
  EXPECT_TRUE(Dialogs().Calls().empty()) << "nothing to swap with: no question";
}

// With no back-up, EAbort comes with "No back-up found". Then, with site_ read-only, no work file
// can be made, so EAbort comes again and both files keep their contents. The checks run after the
// block, once the folder is writable again.
TEST_F(RestoreTest, WithoutABackUpOrWhenTheSwapFailsBothFilesStayAsTheyWere) {
  WriteFile(page_, "current");
  EXPECT_THROW(RestoreClick(), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "No back-up found");

  WriteFile(page_ + ".Bak", "backup");
  {
    test::ReadOnlyFolder locked(site_);
    ASSERT_TRUE(locked.Holds());
    Dialogs().Answer(mrYes);
    EXPECT_THROW(RestoreClick(), EAbort);
  }
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Unable to create work file");
  EXPECT_EQ(ReadFile(page_), "current");
  EXPECT_EQ(ReadFile(page_ + ".Bak"), "backup");
}

// An empty list is the root, "". The names are joined, each followed by a slash. No list at all
// throws EAbort with a message.
TEST(TreeCurDirTest, TheTreesFolderIsTheNamesBelowTheRootEachWithASlash) {
  TreeCurDir(std::vector<std::string>{});
  EXPECT_EQ(TreeFolder, "");
  TreeCurDir(std::vector<std::string>{"public_html", "img"});
  EXPECT_EQ(TreeFolder, "public_html/img/");
  EXPECT_THROW(TreeCurDir(std::nullopt), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "No current folder.");
}

// A new folder goes into the folder given as the tree path, or into the root, which the prompt
// shows as [Root]. ".." throws EAbort, and cancelling returns false. Delete set removes only names
// containing the typed text in the same case: 2, then 0 for "9-jan-25". Clip name copies the local
// path and shows it in a box that closes after 1000 ms.
TEST_F(ServerFileCommandsTest, NewFolderDeleteSetAndClipNameWorkOnTheTreesFolder) {
  test::FtpServer server;
  for (const char* name : {"a-9-Jan-25.htm", "b-9-Jan-25.htm", "keep.htm"})
    WriteFile(server.Root() + "public_html/" + name, "x");
  Connect(server);
  // The web root must be set; the later Delete set and Clip name steps use public_html/ as their
  // folder.
  WebRootPath = "public_html/";

  Dialogs().AnswerText("drafts");
  EXPECT_TRUE(NewDirClick(std::vector<std::string>{"public_html"}));
  EXPECT_TRUE(fs::is_directory(server.Root() + "public_html/drafts"));
  EXPECT_EQ(Dialogs().Inputs().back().prompt,
            "Name of folder to be created in folder public_html/");
  Dialogs().AnswerText("top");
  EXPECT_TRUE(NewDirClick(std::vector<std::string>{}));
  EXPECT_TRUE(fs::is_directory(server.Root() + "top"));
  EXPECT_EQ(Dialogs().Inputs().back().prompt, "Name of folder to be created in folder [Root]");
  Dialogs().AnswerText("..");
  EXPECT_THROW(NewDirClick(std::vector<std::string>{}), EAbort);
  Dialogs().CancelText();
  EXPECT_FALSE(NewDirClick(std::vector<std::string>{}));

  Dialogs().AnswerText("9-Jan-25");
  EXPECT_EQ(DelSetClick(), 2);
  EXPECT_EQ(Dialogs().Inputs().back().value, "e.g. \"9-Jan-25\"");
  EXPECT_FALSE(fs::exists(server.Root() + "public_html/a-9-Jan-25.htm"));
  EXPECT_FALSE(fs::exists(server.Root() + "public_html/b-9-Jan-25.htm"));
  EXPECT_TRUE(fs::exists(server.Root() + "public_html/keep.htm"));
  Dialogs().AnswerText("9-jan-25");  // the name must hold the text as it is
  EXPECT_EQ(DelSetClick(), 0);

  ServerList.rows.clear();
  Row("keep.htm", SameDateIcon, true);
  Dialogs().Clear();
  ClipNameClick(std::vector<std::string>{"public_html"});
  EXPECT_EQ(Desktop().ClipboardText(), site_ + "public_html/keep.htm");
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text, site_ + "public_html/keep.htm\rcopied to clipboard.");
  EXPECT_EQ(Dialogs().Last().timeoutMs, 1000);
  ServerList.rows.clear();
}

// A stub program that writes each of its arguments on a line of the file.
std::string Recorder(const std::string& folder, const std::string& record) {
  const std::string path = folder + "record-args";
  WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// Row 0 has a local copy, so Edit opens its local path. Run on server gives the web address, with
// the web root cut from the folder: public_html/sub/ becomes sub/. Row 1 has no local copy, so
// both Edit and Play give the web address. EditClick acts on the selected row 0, and Play in
// browser hands the other browser row 0's local path.
TEST_F(ServerFileCommandsTest, EditRunPlayAndRunOnServerOpenTheRowsPathOrWebAddress) {
  FlatListing = false;
  ServerList.folder = "public_html/sub/";
  WebRootPath = "public_html/";
  SiteWebAddress = "http://www.example.org/";
  ServerList.rows.clear();
  Row("song.mp3", SameDateIcon, true);
  Row("only.htm", NotOnLocalIcon);
  struct Case {
    const char* command;
    size_t row;
    std::string target;
  } cases[] = {
      {EditRunCommand, 0, site_ + "public_html/sub/song.mp3"},
      {RunServerCommand, 0, "http://www.example.org/sub/song.mp3"},
      {EditRunCommand, 1, "http://www.example.org/sub/only.htm"},
      {PlayBrowserCommand, 1, "http://www.example.org/sub/only.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditTarget(c.command, c.row), c.target) << c.command;

  std::vector<std::string> opened;
  SetShellOpener([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  EditClick(RunServerCommand);
  SetShellOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.org/sub/song.mp3"});

  // Play in browser starts the other browser with the target as its one argument.
  const std::string record = site_ + "browser.txt";
  OtherBrowserPath = Recorder(site_, record);
  EditClick(PlayBrowserCommand);
  // The browser runs as a separate program, so its exit must be awaited before the record is read.
  EXPECT_EQ(WaitForLastProgram(), 0);
  EXPECT_EQ(test::ReadFile(record), site_ + "public_html/sub/song.mp3\n");
  OtherBrowserPath.clear();
  ServerList.rows.clear();
}

// The ExamDiff entry of the settings file points the compare program at the recorder. The server
// copy must land in TempFolder() under the same name, and it is passed second, after the local
// path. The local file keeps its own text.
TEST_F(ServerFileCommandsTest, CompareFetchesTheServerCopyIntoTheWorkFolderAndShowsBoth) {
  test::FtpServer server;
  WriteFile(server.Root() + "public_html/page.htm", "server text");
  WriteFile(site_ + "public_html/page.htm", "local text");
  Connect(server);
  FlatListing = false;
  ServerList.folder = "public_html/";
  ServerList.rows.clear();
  Row("page.htm", LocalNewerIcon, true);
  const std::string record = site_ + "compare.txt";
  // SettingsIni is global, so it is reset at the end of the test.
  SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "compare.ini");
  SettingsIni->WriteString("System", "ExamDiff", Recorder(site_, record));
  CompareClick();
  EXPECT_EQ(WaitForLastProgram(), 0);
  const std::string copy = TempFolder() + "page.htm";
  EXPECT_EQ(test::ReadFile(record), site_ + "public_html/page.htm\n" + copy + "\n");
  EXPECT_EQ(test::ReadFile(copy), "server text");
  EXPECT_EQ(test::ReadFile(site_ + "public_html/page.htm"), "local text");
  SettingsIni.reset();
  ServerList.rows.clear();
}

// With no box ticked the list is a single bar. Each ticked type adds its extensions, each followed
// by a bar, and JPG brings both ".JPG" and ".JPEG".
TEST(OptimiseTypesTest, EachTickedTypeAddsItsExtensionsBetweenBars) {
  EXPECT_EQ(OptimiseTypeList({}), "|");
  EXPECT_EQ(OptimiseTypeList({true, true, true, true}), "|.GIF|.JPG|.JPEG|.PNG|.MP3|");
  EXPECT_EQ(OptimiseTypeList({false, true, false, false}), "|.JPG|.JPEG|");
}

// With only PNG ticked, b.png and a.PNG are passed in row order, so the extension matches in any
// case, and "e.png.txt" is left out. After every row is deselected, ticking MP3 finds no row and
// throws EAbort with the message. A missing optimiser brings a box with its path and help context,
// and Cancel makes the call return false.
TEST_F(ServerFileCommandsTest, OptimiseWithOnlyPngTickedPassesThePngRowsInListOrder) {
  FlatListing = false;
  ServerList.folder = "public_html/";
  ServerList.rows.clear();
  for (const char* name : {"b.png", "c.gif", "a.PNG", "d.jpg", "e.png.txt"}) Row(name, 2);
  const std::string record = site_ + "optimised.txt";
  OptimiserPath = Recorder(site_, record);
  SetExtForm([](TExtChoice& choice) {
    choice.png = true;
    return true;
  });
  ASSERT_TRUE(OptimiseClick());
  EXPECT_EQ(WaitForLastProgram(), 0);
  EXPECT_EQ(test::ReadFile(record),
            site_ + "public_html/b.png\n" + site_ + "public_html/a.PNG\n");
  EXPECT_EQ(ServerList.caption, "Files selected: 2");

  // No row of the ticked types: nothing starts.
  for (TServerRow& row : ServerList.rows) row.selected = false;
  SetExtForm([](TExtChoice& choice) {
    choice.mp3 = true;
    return true;
  });
  EXPECT_THROW(OptimiseClick(), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts().back(),
            "No files selected.  Try again when the folder contents are displayed.");
  SetExtForm(nullptr);

  OptimiserPath = site_ + "no-such-optimiser";
  Dialogs().Answer(mrCancel);
  EXPECT_FALSE(OptimiseClick());
  EXPECT_EQ(Dialogs().Last().text, site_ + "no-such-optimiser\rnot found.");
  EXPECT_EQ(Dialogs().Last().helpContext, OptimiserMissingHelp);
  OptimiserPath.clear();
  ServerList.rows.clear();
}

}  // namespace
}  // namespace quorrel
