// A style sheet's url() values are links of the sheet's site: a picture found one
// folder up gets its "../", and one outside the site stops the check on its token.
#include <gtest/gtest.h>

#include <string>

#include "validate/TagTestKit.h"
#include "validate/ValidateCss.h"

namespace quorrel::test {
namespace {

class CssLinksTest : public TagCheckerTest {
 protected:
  void SetUp() override {
    TagCheckerTest::SetUp();
    MainMenu().SetChecked("MixedCase", false);
    WriteNoServerDetails(site);
  }
  TValidation Check(const std::string& name, const std::string& text) {
    Open(name, text);
    CurrentCommand = "Validate";
    TPage page;
    page.path = CurrentFileName;
    page.text = text;
    page.kind = TDocumentKind::Css;
    return ValidateCss(page);
  }
};

TEST_F(CssLinksTest, UrlValuesAreCheckedAsLinks) {
  Write("pics/x.png", "");
  struct Case {
    const char* name;
    std::string sheet;  // the sheet's name in the site
    std::string in;
    std::string out;      // "" when the check stops
    std::string message;  // the link the stop names
    size_t offset = 0;
  };
  const Case cases[] = {
      {"found where it points", "style.css", "a{background:url(pics/x.png)}",
       "a {\r\n  background: URL(pics/x.png);\r\n}\r\n", ""},
      {"found one folder up", "css/style.css", "a{background:url(pics/x.png)}",
       "a {\r\n  background: URL(../pics/x.png);\r\n}\r\n", ""},
      {"outside the site", "css/style.css", "a{background:url(../../../../etc/hostname)}", "",
       "../../../../etc/hostname", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs().Clear();
    const TValidation result = Check(c.sheet, c.in);
    if (c.out.empty()) {
      // The link checker has said why; the caret goes to the url.
      ASSERT_EQ(Dialogs().Calls().size(), 1u);
      EXPECT_EQ(Dialogs().Calls().front().text.rfind(c.message, 0), 0u);
      EXPECT_NE(Dialogs().Calls().front().text.find("is not within site"), std::string::npos);
      ASSERT_TRUE(result.error);
      EXPECT_EQ(result.error->offset, c.offset);
      EXPECT_FALSE(result.text);
    } else {
      ASSERT_FALSE(result.error) << result.error->message;
      ASSERT_TRUE(result.text);
      EXPECT_EQ(*result.text, c.out);
    }
  }
}

}  // namespace
}  // namespace quorrel::test
