// Style blocks of real pages go through the CSS validator on the HTML validator's
// walk: laid out in place, and an error shown at its place in the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FastStrings.h"
#include "support/Installed.h"
#include "validate/HtmlTestKit.h"
#include "validate/StyleBlock.h"
#include "validate/ValidateCss.h"

namespace quorrel::test {
namespace {

const char kVorbis[] = "/usr/share/doc/libvorbis-dev/html/";

class CssStyleBlocksTest : public HtmlTest {
 protected:
  void SetUp() override {
    HtmlTest::SetUp();
    Option("MixedCase", false);
    Dialogs().Clear();
  }
  void TearDown() override { Option("MixedCase", true); }

  // The page as the walk reads it, and its style block as the walk hands it over.
  static std::string Page(const char* name) {
    return ReplaceAll(InstalledFile(std::string(kVorbis) + name, "libvorbis-dev"), "\r\n", "\n",
                      true);
  }
  static std::string Block(const std::string& page) {
    size_t from = PosNoCase("<style", page);
    if (from == 0) return "";
    from = page.find('>', from - 1) + 1;
    const size_t to = PosNoCase("</style", page, from + 1) - 1;
    std::string block = page.substr(from, to - from);
    while (!block.empty() && IsWhite(block.front())) block.erase(0, 1);
    while (!block.empty() && IsWhite(block.back())) block.pop_back();
    return block;
  }
  static bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
};

TEST_F(CssStyleBlocksTest, RealPagesLayOutTheirBlocksInPlace) {
  const char* pages[] = {"index.html",     "framing.html",         "helper.html",
                         "oggstream.html", "programming.html",     "stereo.html",
                         "v-comment.html", "vorbis-fidelity.html", "floor1_inverse_dB_table.html"};
  for (const char* name : pages) {
    SCOPED_TRACE(name);
    const std::string page = Page(name);
    const std::string block = Block(page);
    ASSERT_FALSE(block.empty());
    ResetStyleBlock();
    const TWalkResult r = WalkPage(page);
    // The validator had the block where the page holds it.
    EXPECT_EQ(StyleBlockText, block);
    EXPECT_EQ(page.substr(StyleBlockOffset - 1, block.size()), block);
    // Its layout stands in the page, each line indented as the page's head.
    TPage sheet;
    sheet.text = block;
    const TValidation laidOut = ValidateCss(sheet);
    ASSERT_TRUE(laidOut.text);
    EXPECT_EQ(StyleBlockResult, *laidOut.text);
    EXPECT_NE(r.out.find("    body {\n      margin: 0 18px 0 18px;\n"), std::string::npos)
        << r.out.substr(0, 600);
    EXPECT_EQ(r.out.find("  margin: 0 18px 0 18px;\n  padding-bottom"), std::string::npos);
  }
}

// The caret goes to the word at fault in the page, not in the block.
TEST_F(CssStyleBlocksTest, AnErrorInABlockPointsIntoThePage) {
  std::string page = Page("index.html");
  const size_t colon = page.find("color: #3366cc;");
  ASSERT_NE(colon, std::string::npos);
  page.replace(colon, 6, "color ");
  const TWalkResult r = WalkPage(page);
  EXPECT_TRUE(r.aborted);
  ASSERT_FALSE(Dialogs().Calls().empty());
  EXPECT_EQ(
      Dialogs().UncentredTexts().back(),
      "Missing colon after property name color\rat offset " + std::to_string(page.find("#3366cc")));
}

}  // namespace
}  // namespace quorrel::test
