// The file-list form's root box in core: what it offers while a root is typed (the
// history first, then the sub-folders of the folder typed), the root checked on the
// way out with its history, Cancel putting the last good root back, and the history
// read from and written back to [Root].
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/Exit.h"
#include "commands/FindTestKit.h"
#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "publish/OpenRoot.h"
#include "publish/SiteFileList.h"
#include "shell/DBoxUnit.h"
#include "shell/Settings.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

using Roots = std::vector<std::string>;

class OpenRootTest : public FindTest {
 protected:
  void SetUp() override {
    FindTest::SetUp();
    for (const char* folder : {"www/news", "www/Notes", "www/pics", "www/.git", "www/newer"}) {
      fs::create_directories(site + folder);
    }
    Write("www/nothing.htm", "x");
  }
  void History(const Roots& roots) {
    SettingsIni->EraseSection("Root");
    for (size_t i = 0; i < roots.size(); ++i) {
      SettingsIni->WriteString("Root", std::to_string(i + 1), roots[i]);
    }
  }
};

TEST_F(OpenRootTest, TheHistoryComesFirstThenTheSubFoldersOfTheFolderTyped) {
  const std::string www = site + "www/";
  History({"/srv/alpha/", "/srv/Beta/", www + "pics/"});
  struct Case {
    const char* what;
    std::string typed;
    Roots offers;
  } cases[] = {
      {"history entries beginning so, case aside", "/SRV/", {"/srv/alpha/", "/srv/Beta/"}},
      {"one history entry", "/srv/b", {"/srv/Beta/"}},
      {"a history entry beats the folders", www + "p", {www + "pics/"}},
      {"no entry: sub-folders beginning with the last part, case aside",
       www + "n",
       {www + "newer", www + "news", www + "Notes"}},
      {"narrower", www + "new", {www + "newer", www + "news"}},
      {"a folder ending with /: the history, then its other sub-folders, dot-folders hidden",
       www,
       {www + "pics/", www + "newer", www + "news", www + "Notes"}},
      {"files are not offered", www + "nothing", {}},
      {"a missing folder offers nothing", site + "gone/x", {}},
      {"a text without / names no folder", "www", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RootOffers(c.typed), c.offers) << c.what;
}

// A folder of many sub-folders offers the first 500 by name, so that typing in
// it is not held up.
TEST_F(OpenRootTest, AFolderOfManySubFoldersOffersTheFirstFiveHundred) {
  char name[8];
  for (int i = 0; i < 600; ++i) {
    std::snprintf(name, sizeof name, "f%03d", i);
    fs::create_directories(site + "many/" + name);
  }
  const Roots offers = RootOffers(site + "many/");
  ASSERT_EQ(offers.size(), 500u);
  EXPECT_EQ(offers.front(), site + "many/f000");
  EXPECT_EQ(offers.back(), site + "many/f499");
}

// Leaving the box: the root is checked, gets its "/" and goes to the top of the
// history; a blank or missing one stops with its message, unless the user leaves
// through Cancel, which puts the last good root back without a word.
TEST_F(OpenRootTest, LeavingTheBoxChecksTheRootAndKeepsTheHistory) {
  History({"/srv/alpha/", site});
  EXPECT_EQ(RootDirExit(site + "www"), site + "www/");
  EXPECT_EQ(RootHistory(), (Roots{site + "www/", "/srv/alpha/", site}));
  EXPECT_EQ(RootDirExit(site), site);
  EXPECT_EQ(RootHistory(), (Roots{site, site + "www/", "/srv/alpha/"}));

  struct Case {
    std::string root;
    std::string message;
  } refused[] = {
      {"", "Root directory cannot be blank."},
      {site + "gone", site + "gone does not exist.\rPlease specify a valid root directory"},
  };
  for (const Case& c : refused) {
    const size_t shown = Dialogs().Calls().size();
    EXPECT_THROW(RootDirExit(c.root), EAbort) << c.root;
    ASSERT_EQ(Dialogs().Calls().size(), shown + 1) << c.root;
    EXPECT_EQ(Dialogs().Last().text, MessageText(c.message));

    EXPECT_EQ(RootDirExit(c.root, true), site) << c.root;
    EXPECT_EQ(Dialogs().Calls().size(), shown + 1) << "Cancel is silent: " << c.root;
  }
  EXPECT_EQ(RootHistory(), (Roots{site, site + "www/", "/srv/alpha/"}));

  // With no history at all, Cancel leaves the box blank.
  RootHistory().clear();
  EXPECT_EQ(RootDirExit("", true), "");
}

// The history holds 20 roots at most, newest first, and never one twice; the exit
// writes it back with the root listed last on top.
TEST_F(OpenRootTest, TheHistoryKeepsTwentyAndGoesBackToTheSettings) {
  for (int i = 0; i < 22; ++i) fs::create_directories(site + "r" + std::to_string(i));
  for (int i = 0; i < 22; ++i) RootDirExit(site + "r" + std::to_string(i));
  RootDirExit(site + "r21");
  ASSERT_EQ(RootHistory().size(), 20u);
  EXPECT_EQ(RootHistory().front(), site + "r21/");
  EXPECT_EQ(RootHistory().back(), site + "r2/");

  DelRootEntry(1);
  DelRootEntry(99);
  EXPECT_EQ(RootHistory().size(), 19u);
  EXPECT_EQ(RootHistory()[1], site + "r19/");

  ExitHistories().root = [] { return RootHistory(); };
  ExitHistories().currentRoot = [this] { return site; };
  EXPECT_TRUE(FormCloseQuery());
  const TIniFile stored(site + "settings.ini");
  ASSERT_EQ(stored.ReadSection("Root").size(), 20u);
  EXPECT_EQ(stored.ReadString("Root", "1", ""), site);
  EXPECT_EQ(stored.ReadString("Root", "2", ""), site + "r21/");
}

TEST_F(OpenRootTest, WithNoRootYetTheNewestOfTheHistoryIsTaken) {
  History({"/srv/alpha/", "/srv/beta/"});
  SiteFileList.root.clear();
  LoadRootHistory();
  EXPECT_EQ(SiteFileList.root, "/srv/alpha/");
  SiteFileList.root = "/srv/beta/";
  LoadRootHistory();
  EXPECT_EQ(SiteFileList.root, "/srv/beta/");
}

}  // namespace
}  // namespace quorrel::test
