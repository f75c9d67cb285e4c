// Saving a style sheet: the site's selector list is gathered again at its next use,
// so the checks see the names the sheet now defines.
#include "shell/CssClassList.h"
#include "shell/SaveTestKit.h"
#include "shell/SiteState.h"
#include "validate/SiteCss.h"

namespace quorrel::test {
namespace {

using SaveStyleSheetTest = SaveFixture;

TEST_F(SaveStyleSheetTest, SavingAStyleSheetClearsTheSelectorList) {
  Open("index.htm", "<p class=fresh>\n");
  SiteFolder = site;
  EXPECT_EQ(CheckSelectorList("All"), "");  // the site has no sheet yet
  EXPECT_EQ(CssClassRoot, site);
  Open("style.css", ".old {\n}\n");
  Type(".fresh {\r\n}\r\n");
  ASSERT_TRUE(MainMenu().Click("Save"));
  EXPECT_TRUE(CssClassRoot.empty());
  EXPECT_EQ(CheckSelectorList("All"), ".fresh");

  // Another kind of file leaves the list alone.
  Open("notes.txt", "one\r\n");
  Type("two\r\n");
  ASSERT_TRUE(MainMenu().Click("Save"));
  EXPECT_EQ(CssClassRoot, site);
}

}  // namespace
}  // namespace quorrel::test
