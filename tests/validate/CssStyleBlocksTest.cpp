// Style blocks of real pages go through the CSS validator on the HTML validator's
// walk: laid out in place, and an error shown at its place in the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FastStrings.h"
#include "support/Installed.h"
#include "validate/HtmlTestKit.h"
#include "validate/StyleBlock.h"
#include "validate/ValUnit.h"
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

// A block's layout as the page holds it: LF line ends, whatever the carriage returns
// stood beside, and (except on a server page) each line 4 blanks deeper than the least
// indented line after the first.
TEST_F(CssStyleBlocksTest, ABlockIsWrittenOnLinesOfItsOwn) {
  struct Case {
    const char* name;
    std::string block;
    bool serverPage;
    std::string written;
  } cases[] = {
      {"a layout", "a {\r\n  x: y;\r\n}\r\n", false, "    a {\n      x: y;\n    }"},
      {"on a server page", "a {\r\n  x: y;\r\n}\r\n", true, "a {\n  x: y;\n}"},
      {"carriage returns alone, in a row and at the end", "a\r{\r\r\n  b\r", true, "a{\n  b"},
      {"lines indented more than the least keep the difference", "a\n      b\n    c\n\n", false,
       "    a\n      b\n    c"},
      {"nothing", "\r\n", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StyleBlockInPage(c.block, c.serverPage), c.written);
  }
}

// The walk writes a layout the last pass wrote as it was written then, on a server
// page or not as the page is now.
TEST_F(CssStyleBlocksTest, TheNextPassWritesABlockAsThePageIsNow) {
  const std::string layout = "a {\r\n  x: y;\r\n}\r\n";
  for (bool serverPage : {false, true}) {
    SCOPED_TRACE(serverPage ? "a server page" : "a page");
    ResetStyleBlock();
    ValidationPass = 0;
    EXPECT_EQ(WriteStyleBlock(layout, serverPage, true), StyleBlockInPage(layout, serverPage));
    ValidationPass = 1;
    EXPECT_EQ(WriteStyleBlock(layout, !serverPage, true), StyleBlockInPage(layout, !serverPage));
    ValidationPass = 2;
    EXPECT_EQ(WriteStyleBlock(layout, !serverPage, true), StyleBlockInPage(layout, !serverPage));
  }
  ValidationPass = 0;
}

// The next pass of a run finds each block as the last pass wrote it: it keeps the
// layout it was given then, which is the layout that laying it out again gives. The
// pages' blocks hold comments over several lines and rules indented in @media.
TEST_F(CssStyleBlocksTest, TheNextPassKeepsASettledBlockAsItWasLaidOut) {
  const struct {
    const char* path;
    const char* package;
  } pages[] = {
      {"/usr/share/doc/git-doc/git-add.html", "git-doc"},
      {"/usr/share/doc/git-doc/gitworkflows.html", "git-doc"},
      {"/usr/share/doc/libvorbis-dev/html/index.html", "libvorbis-dev"},
  };
  for (bool mixedCase : {false, true}) {
    Option("MixedCase", mixedCase);
    for (const auto& p : pages) {
      SCOPED_TRACE(p.path);
      const std::string page = ReplaceAll(InstalledFile(p.path, p.package), "\r\n", "\n", true);
      ResetStyleBlock();
      ValidationPass = 0;
      const TWalkResult first = WalkPage(page);
      ASSERT_EQ(first.error, "");
      ValidationPass = 1;
      ASSERT_NE(RememberedStyleBlock(Block(first.out)), nullptr);
      const TWalkResult kept = WalkPage(first.out);
      const std::string keptBlock = StyleBlockResult;
      ForgetStyleBlocks();
      const TWalkResult laidOut = WalkPage(first.out);
      EXPECT_EQ(kept.out, laidOut.out);
      EXPECT_EQ(keptBlock, StyleBlockResult);
      EXPECT_EQ(kept.error, laidOut.error);
    }
  }
  Option("MixedCase", false);
  ValidationPass = 0;
}

// A block is laid out again unless the last pass of the run wrote it as it stands,
// with the capitals option as it was then.
TEST_F(CssStyleBlocksTest, ABlockIsLaidOutAgainUnlessTheLastPassWroteItSo) {
  const std::string page = Page("index.html");
  ResetStyleBlock();
  ValidationPass = 0;
  const TWalkResult first = WalkPage(page);
  ASSERT_EQ(first.error, "");
  const std::string block = Block(first.out);
  ValidationPass = 1;
  ASSERT_NE(RememberedStyleBlock(block), nullptr);

  // Changed since: its fault is found.
  std::string changed = first.out;
  const size_t colon = changed.find("color: #3366cc;");
  ASSERT_NE(colon, std::string::npos);
  changed.replace(colon, 6, "color ");
  const TWalkResult again = WalkPage(changed);
  EXPECT_TRUE(again.aborted);
  EXPECT_EQ(Dialogs().UncentredTexts().back(),
            "Missing colon after property name color\rat offset " +
                std::to_string(changed.find("#3366cc")));

  Option("MixedCase", true);
  EXPECT_EQ(RememberedStyleBlock(block), nullptr) << "another capitals option";
  Option("MixedCase", false);
  ValidationPass = 2;
  EXPECT_EQ(RememberedStyleBlock(block), nullptr) << "a pass later";
  ValidationPass = 0;
  EXPECT_EQ(RememberedStyleBlock(block), nullptr) << "a pass earlier";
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
