// Filter and List files of the server window.
#include <gtest/gtest.h>

#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/ServerLists.h"
#include "shell/Hooks.h"
#include "shell/SiteState.h"
#include "support/ScriptedDialogs.h"

namespace quorrel {
namespace {

using test::Dialogs;

// NormaliseFilter lower-cases the typed text and puts a dot in front only when none is there, so
// "html", "HTML" and "html" with a dot all give the same filter. An empty entry stays empty, which
// is what turns filtering off.
TEST(ServerListsTest, TheFilterIsLowerCaseWithADotInFrontAndEmptyRemovesIt) {
  struct Case {
    const char* typed;
    const char* filter;
  } cases[] = {{"html", ".html"}, {"HTML", ".html"}, {".Php", ".php"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(NormaliseFilter(c.typed), c.filter) << c.typed;

  // The test starts from a filter that differs from the answer, so it can show both that the box
  // opens with ".htm" and that the typed "HTML" replaces it once normalised.
  ServerList.nameFilter = ".htm";
  Dialogs().AnswerText("HTML");
  ASSERT_TRUE(FilterClick());
  EXPECT_EQ(ServerList.nameFilter, ".html");
  EXPECT_EQ(Dialogs().Inputs().back().caption, "Enter file type to filter on, such as \"html\"");
  EXPECT_EQ(Dialogs().Inputs().back().value, ".htm") << "the box opens with the filter in force";
  // The extension is compared without regard to case, so "page.HTML" passes ".html" while
  // "page.htm" does not.
  EXPECT_FALSE(PassesNameFilter("page.htm"));
  EXPECT_TRUE(PassesNameFilter("page.HTML"));
  // A cancelled box makes FilterClick return false and leaves the filter in force unchanged.
  Dialogs().CancelText();
  EXPECT_FALSE(FilterClick());
  EXPECT_EQ(ServerList.nameFilter, ".html");
  // ServerList is shared state, so the filter is emptied for the tests that follow.
  ServerList.nameFilter.clear();
}

TEST(ServerListsTest, ListFilesWritesServerAddressesOrPathsOfAllOrTheSelectedRows) {
  ServerList.folder = "public_html/sub/";
  WebRootPath = "public_html/";
  SiteWebAddress = "http://www.example.org/";
  ServerList.rows.clear();
  ServerList.rows.push_back({"a.htm", SameDateIcon});
  ServerList.rows.push_back({"b.htm", NotOnLocalIcon});
  ServerList.rows[1].selected = true;
  std::vector<std::string> texts;
  // The hook collects each text the command would open, so its exact output can be compared.
  OpenTextHook.Set([&texts](const std::string& text) { texts.push_back(text); });
  struct Case {
    bool urls, selectedOnly;
    std::string text;
  } cases[] = {
      {true, false, "http://www.example.org/sub/a.htm\rhttp://www.example.org/sub/b.htm\r"},
      {false, true, "public_html/sub/b.htm\r"},
  };
  for (const Case& c : cases) {
    // The two scripted Yes/No answers are used in order: the first picks URLs over local paths,
    // the second picks only the selected rows over all rows. Each listed line ends with CR.
    Dialogs().Answer({c.urls ? mrYes : mrNo, c.selectedOnly ? mrYes : mrNo});
    ListFilesClick();
    EXPECT_EQ(texts.back(), c.text);
  }
  EXPECT_EQ(Dialogs().Calls()[0].text, "List server URLs rather than local?");
  // The hook, the rows and the folder are shared, so they are reset for the other tests.
  OpenTextHook.Set(nullptr);
  ServerList.rows.clear();
  ServerList.folder.clear();
}

}  // namespace
}  // namespace quorrel
