// Renaming a file with the links to it, on a small hand-made help project and its
// pages (tests/fixtures/helpsite): which texts change, which stay, which files keep
// their times; the overwrite question; and the names a rename refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/Paths.h"
#include "publish/OpenFormFiles.h"
#include "shell/DBoxUnit.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::ReadFile;

// The fixture tree is only ever copied, never touched in place, so each test starts from the same
// pages and project files.
const std::string kFixture = QUORREL_FIXTURES "/helpsite";

class RenameWithLinksTest : public ::testing::Test {
 protected:
  // SetUp first removes any tree left by an earlier run and copies a fresh one. It then sets every
  // entry an hour back and only after that takes the snapshot, so the recorded times are the old
  // ones and any rewrite during the test shows as a newer time.
  void SetUp() override {
    top_ = test::TestHome() + "helpsite/";
    fs::remove_all(top_);
    fs::copy(kFixture, top_, fs::copy_options::recursive);
    html_ = top_ + "html/";
    // Every file an hour old, so that a rewrite shows in its time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The recursive walk also reaches the folders, so their times are set back too.
    for (const auto& entry : fs::recursive_directory_iterator(top_)) {
      fs::last_write_time(entry.path(), old);
    }
    // Each entry gets a snapshot, folders included. Folders get empty bytes through
    // ReadFileOrEmpty, so Untouched can be asked about any path that was there at SetUp.
    for (const auto& entry : fs::recursive_directory_iterator(top_)) {
      before_[entry.path().string()] = {ReadFileOrEmpty(entry.path()),
                                        fs::last_write_time(entry.path())};
    }
  }
  void TearDown() override { fs::remove_all(top_); }

  // A folder reads as an empty string, because ReadFile is only called on regular files.
  static std::string ReadFileOrEmpty(const fs::path& path) {
    return fs::is_regular_file(path) ? ReadFile(path.string()) : "";
  }
  // Whether a file is exactly as the fixture left it, its time included.
  bool Untouched(const std::string& path) const {
    // std::map::at throws for a path that was not there at SetUp, so a file created by the test
    // cannot be called untouched. The time check catches a rewrite even when the bytes come out
    // the same.
    const auto& [bytes, time] = before_.at(path);
    return ReadFile(path) == bytes && fs::last_write_time(path) == time;
  }

  std::string top_;
  std::string html_;
  // Keyed by the path string that SetUp's walk produced; the tests build their keys as top_ or
  // html_ plus a name.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> before_;
};

// Yes is queued for the links question, and it must be the only dialog, because b.htm does not
// exist yet and so no overwrite question comes up. The link to ab.htm stays in one.htm, which
// shows that only the whole name is replaced and not a part of a longer one.
TEST_F(RenameWithLinksTest, APageTakesItsLinksAndTheHelpProjectsTokensWithIt) {
  Dialogs().Answer(mrYes);
  ASSERT_TRUE(RenameWithLinks(html_, "a.htm", "b.htm"));
  EXPECT_FALSE(fs::exists(html_ + "a.htm"));
  EXPECT_TRUE(fs::exists(html_ + "b.htm"));
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text, "Update all HTML files in this folder which link to this page?");

  EXPECT_EQ(ReadFile(html_ + "one.htm"),
            "<html><body><a href=\"b.htm\">A</a> and <a href=\"ab.htm\">AB</a></body></html>\n");
  EXPECT_EQ(ReadFile(html_ + "two.htm"), "<html><body><a href=\"b.htm\">A</a></body></html>\n");
  // Only the whole link: one with an anchor is not the text asked for.
  EXPECT_EQ(ReadFile(html_ + "three.html"),
            "<html><body><a href=\"a.htm#top\">top</a> <a href=\"b.htm\">A</a></body></html>\n");
  // plain.htm and a.gif must keep their bytes and their old time, so they were not even rewritten.
  EXPECT_TRUE(Untouched(html_ + "plain.htm"));
  EXPECT_TRUE(Untouched(html_ + "a.gif"));

  // The page's own line and alias and its #define; "Auto Index", "ab=" and
  // "#define ab" are other tokens.
  EXPECT_EQ(ReadFile(top_ + "help.hhp"),
            "[OPTIONS]\r\nAuto Index=Yes\r\nContents file=help.hhc\r\nIndex file=help.hhk\r\n\r\n"
            "[FILES]\r\nhtml\\b.htm\r\nhtml\\one.htm\r\nhtml\\a.gif\r\n\r\n"
            "[ALIAS]\r\nb=html\\b.htm\r\nab=html\\one.htm\r\n\r\n"
            "[MAP]\r\n#define b 10\r\n#define ab 11\r\n");
  // The contents file writes the path with a backslash and the index with a forward slash; both
  // forms must follow the rename.
  EXPECT_NE(ReadFile(top_ + "help.hhc").find("value=\"html\\b.htm\""), std::string::npos);
  EXPECT_NE(ReadFile(top_ + "help.hhk").find("value=\"html/b.htm\""), std::string::npos);
}

// Renaming a picture asks nothing. The page tokens for a.htm, its alias and its #define, stay as
// they were.
TEST_F(RenameWithLinksTest, APictureChangesOnlyItsProjectLineAndNoPageIsAsked) {
  ASSERT_TRUE(RenameWithLinks(html_, "a.gif", "b.gif"));
  EXPECT_TRUE(Dialogs().Calls().empty());
  const std::string project = ReadFile(top_ + "help.hhp");
  EXPECT_NE(project.find("\r\nhtml\\b.gif\r\n"), std::string::npos);
  EXPECT_NE(project.find("\r\nAuto Index=Yes\r\n"), std::string::npos);
  EXPECT_NE(project.find("\r\na=html\\a.htm\r\n"), std::string::npos);
  EXPECT_NE(project.find("#define a 10"), std::string::npos);
  // The contents and index files and the pages keep their old times, so none of them was
  // rewritten.
  for (const char* name : {"help.hhc", "help.hhk", "html/a.htm", "html/one.htm"}) {
    EXPECT_TRUE(Untouched(top_ + name)) << name;
  }
}

// With No to the links question the rename still succeeds. Every linking page keeps its bytes and
// its time.
TEST_F(RenameWithLinksTest, NoToTheLinksQuestionRenamesThePageAlone) {
  Dialogs().Answer(mrNo);
  ASSERT_TRUE(RenameWithLinks(html_, "a.htm", "b.htm"));
  EXPECT_TRUE(fs::exists(html_ + "b.htm"));
  for (const char* name : {"one.htm", "two.htm", "three.html"}) {
    EXPECT_TRUE(Untouched(html_ + name)) << name;
  }
}

// In round one, No to the overwrite question makes the call return false, and nothing moves, the
// project file included. In round two, Yes overwrites and No declines the links question, so
// one.htm ends up holding what a.htm held at SetUp.
TEST_F(RenameWithLinksTest, AnExistingNameIsReplacedOnlyAfterTheUserAgreed) {
  Dialogs().Answer(mrNo);
  EXPECT_FALSE(RenameWithLinks(html_, "a.htm", "one.htm"));
  EXPECT_EQ(Dialogs().Last().text, html_ + "one.htm\rFile already exists.  Overwrite it?");
  EXPECT_TRUE(Untouched(html_ + "a.htm"));
  EXPECT_TRUE(Untouched(html_ + "one.htm"));
  EXPECT_TRUE(Untouched(top_ + "help.hhp"));

  Dialogs().Answer({mrYes, mrNo});
  EXPECT_TRUE(RenameWithLinks(html_, "a.htm", "one.htm"));
  EXPECT_FALSE(fs::exists(html_ + "a.htm"));
  EXPECT_EQ(ReadFile(html_ + "one.htm"), before_.at(html_ + "a.htm").first);
}

// The project file is removed before the call, and the rename still succeeds. Untouched is only
// asked about help.hhc, whose snapshot still matches.
TEST_F(RenameWithLinksTest, AFolderWithoutAHelpProjectAboveIsRenamedAlone) {
  fs::remove(top_ + "help.hhp");
  ASSERT_TRUE(RenameWithLinks(html_, "a.gif", "c.gif"));
  EXPECT_TRUE(fs::exists(html_ + "c.gif"));
  EXPECT_TRUE(Untouched(top_ + "help.hhc"));
}

// Dots are refused only when they form the whole name ("." and ".."), so ".hidden" and "a..b"
// pass. Any slash, an empty name, and control characters such as tab, CR and 0x7f are refused.
TEST(NewFileNameTest, NamesThatWouldLeaveTheFolderOrHideAControlCharacterAreRefused) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"b.htm", true},     {"new page.htm", true}, {".hidden", true}, {"a..b", true},
      {"", false},         {".", false},           {"..", false},     {"sub/b.htm", false},
      {"../b.htm", false}, {"b\tc.htm", false},    {"b\r", false},    {"\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidNewFileName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace quorrel
