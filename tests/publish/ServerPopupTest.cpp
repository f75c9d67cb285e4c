// The server window's pop-up menu states, and the rules its drawing follows: the
// fill of a row, the name cut to the first column, and the place of the picture
// preview.
#include <gtest/gtest.h>

#include <chrono>

#include "publish/ServerDates.h"
#include "publish/ServerPopup.h"
#include "publish/ServerRowLook.h"

namespace quorrel {
namespace {

// Builds a row that is already selected, since the popup state reads only selected rows.
TServerRow Selected(const char* name, int icon) {
  TServerRow row{name, icon};
  row.selected = true;
  return row;
}

TEST(ServerPopupTest, EntriesFollowWhatTheMenuWorksOn) {
  // Entries: upload, download, downloadTo, restore, rename, remove, unarchive,
  // compare, editRun, clipName, playBrowser.
  const TServerPopupState none{};
  // Aggregate order follows the entry list above: upload through unarchive are on except restore,
  // and the four row-only entries stay false.
  const TServerPopupState folderOnly{true, true, true, false, true, true, true};
  // Every entry is on except playBrowser, which needs an mp3 and another browser.
  const TServerPopupState row{true, true, true, true, true, true, true, true, true, true, false};
  // A picture that exists only on the server gets every row entry except Edit / Run.
  TServerPopupState noEdit = row;
  noEdit.editRun = false;
  TServerPopupState play = row;
  play.playBrowser = true;
  // Over the tree, a row still selected in the list also enables restore.
  TServerPopupState treeWithRow = folderOnly;
  treeWithRow.restore = true;

  struct Case {
    const char* what;
    bool onTree;
    bool folderChosen;
    std::vector<TServerRow> rows;
    bool otherBrowser;
    TServerPopupState expected;
  } cases[] = {
      {"tree with its folder chosen", true, true, {{"a.htm", SameDateIcon}}, true, folderOnly},
      {"tree with a row still selected",
       true,
       true,
       {Selected("a.mp3", SameDateIcon)},
       true,
       treeWithRow},
      {"tree without a folder", true, false, {}, false, none},
      {"list without a selected row", false, true, {{"a.htm", SameDateIcon}}, true, none},
      {"list with a row", false, false, {Selected("a.txt", SameDateIcon)}, false, row},
      {"server-only page", false, false, {Selected("page.HTML", NotOnLocalIcon)}, false, row},
      {"server-only picture", false, false, {Selected("logo.png", NotOnLocalIcon)}, false, noEdit},
      {"mp3 with another browser",
       false,
       false,
       {Selected("song.Mp3", LocalNewerIcon)},
       true,
       play},
      {"mp3 without another browser",
       false,
       false,
       {Selected("song.mp3", SameDateIcon)},
       false,
       row},
      {"mp3 selected second",
       false,
       false,
       {Selected("a.htm", SameDateIcon), Selected("song.mp3", SameDateIcon)},
       true,
       row},
      {"first selected row decides Edit / Run",
       false,
       false,
       {{"a.htm", SameDateIcon}, Selected("b.gif", NotOnLocalIcon), Selected("c.htm", 1)},
       true,
       noEdit},
      {"name holding mp3 without the extension",
       false,
       false,
       {Selected("mp3.htm", SameDateIcon)},
       true,
       row},
  };
  // The cases also show that only the first selected row is looked at ("mp3 selected second",
  // "b.gif" before "c.htm"), that the extension is matched without regard to case ("song.Mp3"),
  // and that it is matched only at the end of the name ("mp3.htm").
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TServerPopupState state =
        ServerPopupState(c.onTree, c.folderChosen, c.rows, c.otherBrowser);
    EXPECT_EQ(state, c.expected);
    // Over the tree the row commands never work.
    if (c.onTree) {
      EXPECT_FALSE(state.compare || state.editRun || state.clipName || state.playBrowser);
    }
  }
}

// Selection outranks everything. An unselected row flagged as both header and mismatch still shows
// as Header, so header outranks mismatch, and a row with neither flag gets the background.
TEST(ServerRowLookTest, ARowIsFilledByItsSelectionFirstThenByWhatItIs) {
  TServerRow header{"site/", NoIcon, true, true};
  TServerRow mismatch{"a.htm", LocalNewerIcon, false, true};
  TServerRow plain{"a.htm", SameDateIcon};
  EXPECT_EQ(RowFill(header, true), TRowFill::Selected);
  EXPECT_EQ(RowFill(header, false), TRowFill::Header);
  EXPECT_EQ(RowFill(mismatch, false), TRowFill::Mismatch);
  EXPECT_EQ(RowFill(plain, false), TRowFill::Background);
}

// The cases fit one rule: the name gets a four-space indent and is kept whole if it is no wider
// than column less 20. Otherwise the longest prefix narrower than column less 30 is kept and "..."
// is added. For column 100 the limit is 70, so "    a-very-lo" (65 px) stays and one more
// character (70 px) does not.
TEST(ServerRowLookTest, CaptionsAreCutToTheFirstColumnAndNeverHang) {
  // Each character 5 pixels wide.
  const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 5; };
  struct Case {
    const char* name;
    int column;
    std::string expected;
  } cases[] = {
      {"index.htm", 200, "    index.htm"},  // 65 px fits under 180
      {"index.htm", 85, "    index.htm"},   // exactly column less 20
      {"index.htm", 84, "    index...."},   // cut below 54 px: 10 characters
      {"a-very-long-name.html", 100, "    a-very-lo..."},
      {"index.htm", 30, "..."},  // nothing is narrower than 0
      {"index.htm", 20, "..."},
      {"index.htm", 0, "..."},
      {"", -5, "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.column));
    EXPECT_EQ(FitCaption(c.name, c.column, width), c.expected);
  }
  // A name of 100,000 characters in a narrow column ends at once.
  const auto start = std::chrono::steady_clock::now();
  // The bound on elapsed time checks that the cut does not shrink a huge name one character at a
  // time in a slow way.
  EXPECT_EQ(FitCaption(std::string(100000, 'x'), 25, width), "...");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Beside the row, the preview starts at x 204 + 120 = 324 at the row's top. If 324 + width reaches
// 800 it drops under the row at the list's left, 28 lower (100 becomes 128). A preview whose
// bottom lands at 575 stays; one that lands at 580 moves up.
TEST(ServerRowLookTest, ThePreviewStandsBesideTheRowOrMovesAwayFromTheEdges) {
  // The list from x 200 to 800, the window 600 high, a first column of 120.
  const auto frame = [](int rowTop) { return TPreviewFrame{204, rowTop, 120, 200, 800, 600}; };
  struct Case {
    const char* what;
    int rowTop, width, height;
    TPreviewPlace expected;
  } cases[] = {
      {"beside the row", 100, 64, 64, {324, 100}},
      {"reaching the right edge goes under the row", 100, 476, 64, {200, 128}},
      {"just short of the right edge", 100, 475, 64, {324, 100}},
      {"near the bottom goes up", 500, 64, 80, {324, 2}},
      {"just clear of the bottom", 491, 64, 84, {324, 491}},
      {"under the row and near the bottom goes up", 400, 600, 200, {200, 2}},
      {"under the row and too tall to go up stays", 150, 600, 500, {200, 178}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PreviewPlace(frame(c.rowTop), c.width, c.height), c.expected);
  }
}

}  // namespace
}  // namespace quorrel
