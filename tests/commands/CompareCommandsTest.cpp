// "Compare", "Compare with..." and "Compare folder": the compare program is a
// setting (here a script that hands its arguments back through a pipe), started
// with each path as one argument, one comparison at a time.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "commands/CompareCommands.h"
#include "platform/Processes.h"
#include "publish/FolderCompare.h"
#include "shell/CompareProgram.h"
#include "shell/Hooks.h"
#include "shell/SaveTestKit.h"
#include "shell/SmallForms.h"
#include "support/RecordedArguments.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Each test gets a fresh bin folder holding a named pipe and a recorder script. The ExamDiff
// setting names that script, so a compare command starts it and Arguments reads back what it was
// given.
class CompareTest : public test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    InstallCompareCommands();
    bin = test::TestHome() + "compare bin/";
    fs::create_directories(bin);
    pipe = bin + "arguments";
    // mkfifo fails on a path that already exists, so a pipe left by an earlier run is removed
    // first.
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    recorder = Program("record args", test::ArgumentRecorderScript(pipe));
    SettingsIni->WriteString("System", "ExamDiff", recorder);
  }
  // A where-form hook set in a test captures that test's locals by reference, so it is cleared
  // here before they are gone. Processes are reset before the folder holding their scripts is
  // removed.
  void TearDown() override {
    ResetProcesses();
    SetWhereForm(nullptr);
    FoldFormHook.Set(nullptr);
    fs::remove_all(bin);
    SaveFixture::TearDown();
  }

  // Writes a shell script with the given body and makes it executable. Names with blanks, such as
  // "record args", test that a path stays one argument.
  std::string Program(const std::string& name, const std::string& body) {
    const std::string path = bin + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path;
  }
  // The arguments the compare program started last was given.
  std::vector<std::string> Arguments() { return test::RecordedArguments(pipe); }
  // Sums the running flags of every started process.
  static int Running() {
    int running = 0;
    for (const TProcessInfo& p : StartedProcesses()) running += p.running;
    return running;
  }

  std::string bin, pipe, recorder;
};

// The back-up is the document's path plus ".Bak" and is passed first, the document second. The
// semicolon and blank in the name must survive as one argument.
TEST_F(CompareTest, TheDocumentBesideItsBackUpOrAChosenFileOneComparisonAtATime) {
  fs::create_directories(site + "old site");
  const std::string path = Open("my page; v2.htm", "<p>new</p>\r\n");
  const std::string backup = Write("my page; v2.htm.Bak", "<p>old</p>\r\n");
  ASSERT_TRUE(MainMenu().Click("Compare"));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{backup, path}));
  // Kept to show that the second comparison is a new process.
  const int64_t first = LastStartedPid();
  EXPECT_EQ(Running(), 1);

  const std::string other = Write("old site/my page; v2.htm", "<p>older</p>\r\n");
  Dialogs().AnswerPath(other);
  ASSERT_TRUE(MainMenu().Click("CompareWith"));
  const auto& dialog = Dialogs().PathCalls().at(0).call;
  EXPECT_EQ(dialog.title, "File to compare with");
  EXPECT_EQ(dialog.filter, "All files|*.*");
  EXPECT_EQ(dialog.folder, site);
  EXPECT_FALSE(dialog.save);
  EXPECT_EQ(Arguments(), (std::vector<std::string>{other, path}));
  EXPECT_NE(LastStartedPid(), first);
  EXPECT_EQ(Running(), 1) << "the first comparison was ended";

  // A cancelled path dialog returns false and leaves the running comparison alone.
  Dialogs().CancelPath();
  EXPECT_FALSE(MainMenu().Click("CompareWith"));
  EXPECT_EQ(Running(), 1);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST_F(CompareTest, AMissingBackUpIsReported) {
  const std::string path = Open("alone.txt", "text\r\n");
  EXPECT_FALSE(MainMenu().Click("Compare"));
  // The message names the back-up path that was looked for.
  EXPECT_EQ(Dialogs().Last().text, path + ".Bak not found");
  EXPECT_TRUE(StartedProcesses().empty());
}

TEST_F(CompareTest, AProgramThatIsGoneIsAskedForAndRemembered) {
  const std::string gone = bin + "ExamDiff/ExamDiff";
  SettingsIni->WriteString("System", "ExamDiff", gone);
  const std::string path = Open("page.txt", "new\r\n");
  const std::string backup = Write("page.txt.Bak", "old\r\n");
  std::vector<std::pair<std::string, int>> asked;
  std::vector<std::string> answers = {bin + "typo", recorder};
  // Hands out answers in order and cancels once they run out. The first answer does not exist, so
  // the question is asked again, and the answer that exists ends up in the setting.
  SetWhereForm([&](std::string& where, int help) {
    asked.push_back({where, help});
    if (asked.size() > answers.size()) return false;
    where = answers[asked.size() - 1];
    return true;
  });
  ASSERT_TRUE(MainMenu().Click("Compare"));
  ASSERT_EQ(asked.size(), 2u) << "asked again until the answer exists";
  EXPECT_EQ(asked[0], std::make_pair(gone, 32120));
  EXPECT_EQ(asked[1].first, bin + "typo");
  EXPECT_EQ(Arguments(), (std::vector<std::string>{backup, path}));
  EXPECT_EQ(SettingsIni->ReadString("System", "ExamDiff", ""), recorder);

  // Cancelled: nothing runs and nothing is said.
  ResetProcesses();
  // The gone path is put back and the answers emptied, so the first question is cancelled.
  SettingsIni->WriteString("System", "ExamDiff", gone);
  answers.clear();
  asked.clear();
  EXPECT_FALSE(MainMenu().Click("Compare"));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(StartedProcesses().empty());
  EXPECT_TRUE(Dialogs().Calls().empty());
  // A cancelled question leaves the setting as it was.
  EXPECT_EQ(SettingsIni->ReadString("System", "ExamDiff", ""), gone);
}

// With PATH holding only bin, no known program gives "", kdiff3 alone gives kdiff3, and once meld
// is there too meld wins. The name comes back, not its path. EXPECT rather than ASSERT lets the
// PATH restore at the end run even when a check fails.
TEST_F(CompareTest, WithoutASettingTheFirstKnownProgramOnThePathIsUsed) {
  SettingsIni->DeleteKey("System", "ExamDiff");
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(CompareProgram(), "");
  Program("kdiff3", "");
  EXPECT_EQ(CompareProgram(), "kdiff3");
  Program("meld", "");
  EXPECT_EQ(CompareProgram(), "meld");
  setenv("PATH", oldPath.c_str(), 1);
}

// ---- one folder against another ------------------------------------------------

// Each kind of file against its namesake: a button only for files the editor could
// show, live only where the second copy holds another text.
TEST_F(CompareTest, FolderButtonsAreLiveOnlyWhereTheSecondCopyDiffers) {
  const std::string first = site + "this/", second = site + "that/";
  fs::create_directories(first + "sub folder");
  fs::create_directories(second);
  // button says whether any button is expected for the file; enabled says whether that button is
  // live.
  struct Case {
    const char* name;
    const char* here;
    const char* there;  // nullptr: no such file in the second folder
    bool button;
    bool enabled;
  } cases[] = {
      {"same.htm", "<p>same</p>\r\n", "<p>same</p>\r\n", true, false},
      // The editor reads either line end as one: the texts are the same.
      {"line ends.txt", "one\r\ntwo\r\n", "one\ntwo\n", true, false},
      {"changed.css", "p { color: red }\n", "p { color: blue }\n", true, true},
      {"longer.js", "a();\n", "a();\nb();\n", true, true},
      {"new.htm", "<p>only here</p>\n", nullptr, true, false},
      {"empty.txt", "", "", true, false},
      {"photo.jpg", "\xFF\xD8\xFF\xE0 one", "\xFF\xD8\xFF\xE0 two", false, false},
  };
  for (const Case& c : cases) {
    test::WriteFile(first + c.name, c.here);
    if (c.there) test::WriteFile(second + c.name, c.there);
  }
  // A folder is no file, whatever its twin in the second folder holds.
  fs::create_directories(second + "sub folder");

  // Buttons come from the first folder's files only. new.htm gets one though it has no twin, and
  // that button is not live.
  const std::vector<TFoldButton> buttons = FolderCompareButtons(first, second);
  std::vector<std::string> names;
  for (const TFoldButton& b : buttons) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"changed.css", "empty.txt", "line ends.txt",
                                             "longer.js", "new.htm", "same.htm"}))
      << "in name order, without the picture and the folder";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = std::find_if(buttons.begin(), buttons.end(),
                                    [&](const TFoldButton& b) { return b.name == c.name; });
    // This is an ASSERT, so found is used only when a button was found.
    ASSERT_EQ(found != buttons.end(), c.button);
    if (c.button) {
      EXPECT_EQ(found->enabled, c.enabled);
    }
  }
}

// Rows of buttons 95 pixels apart from the left; once the next place has passed
// 800 pixels, a new row 30 pixels lower.
TEST_F(CompareTest, FolderButtonsWrapIntoRows) {
  const std::string first = site + "many/";
  // The names run from f10 to f21, two digits each, so name order is number order.
  for (int i = 0; i < 12; ++i) test::WriteFile(first + "f" + std::to_string(10 + i) + ".txt", "x");
  const std::vector<TFoldButton> buttons = FolderCompareButtons(first, site + "none/");
  ASSERT_EQ(buttons.size(), 12u);
  std::vector<std::pair<int, int>> places;
  for (const TFoldButton& b : buttons) places.push_back({b.left, b.top});
  // Left is 12 plus 95 per place: 12, 107 and so on up to 772. The next place, 867, is past 800,
  // so the tenth button starts a new row at left 12, top 50 plus 30.
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{12, 50},
                                                      {107, 50},
                                                      {202, 50},
                                                      {297, 50},
                                                      {392, 50},
                                                      {487, 50},
                                                      {582, 50},
                                                      {677, 50},
                                                      {772, 50},
                                                      {12, 80},
                                                      {107, 80},
                                                      {202, 80}}));
  EXPECT_EQ(buttons[0].name, "f10.txt");
  EXPECT_EQ(buttons[11].name, "f21.txt");
  // With the first folder gone there are no buttons, while a missing second folder still gives all
  // twelve.
  EXPECT_TRUE(FolderCompareButtons(site + "none/", first).empty()) << "a folder that is gone";
}

// The second folder's copy goes first; each path, blanks and all, is one argument.
TEST_F(CompareTest, AFolderFileIsComparedSecondCopyFirst) {
  const std::string first = site + "my site/", second = site + "old copy/";
  test::WriteFile(first + "a page.htm", "new\n");
  test::WriteFile(second + "a page.htm", "old\n");
  // The first folder is passed first here, yet its copy is the second argument.
  CompareFolderFile(first, second, "a page.htm");
  EXPECT_EQ(Arguments(),
            (std::vector<std::string>{second + "a page.htm", first + "a page.htm"}));
}

}  // namespace
}  // namespace quorrel
