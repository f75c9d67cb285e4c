// F10 in the real window on pages whose tags the tag checker corrects or refuses:
// names written in the page's case, the question about an A tag that links nowhere,
// a style sheet the page links but the site lacks, and a link to a file higher up.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/WindowSiteTest.h"

namespace quorrel {
namespace {

using test::Dialogs;

class ValidateTagsEndToEndTest : public test::WindowSiteTest {
 protected:
  ValidateTagsEndToEndTest() : WindowSiteTest("tags-end-to-end/") {}
};

TEST_F(ValidateTagsEndToEndTest, NamesInMixedCaseAndAnAnchorGivenItsHref) {
  MainMenu().SetChecked("MixedCase", true);
  OpenNewPage("names.html",
              "<!DOCTYPE HTML>\n<HTML Lang=en>\n<Head>\n<Title>Names</Title>\n</Head>\n<Body>\n"
              "<H1>Names</H1>\n"
              "<blockquote>Said</blockquote>\n<table cellpadding=2><TR><TD>x</TD></TR></table>\n"
              "<P><A Class=up>Up</A></P>\n</Body>\n</HTML>\n");
  Dialogs().Answer(mrYes);
  PressF10();
  ASSERT_FALSE(Dialogs().Calls().empty());
  EXPECT_EQ(Dialogs().Calls()[0].text.find("No Href or Name in \r<A Class=up>"), 0u)
      << Dialogs().Calls()[0].text;
  EXPECT_EQ(Dialogs().Calls()[0].helpContext, 20762);
  const std::string shown = CurrentEditor->GetText();
  EXPECT_NE(shown.find("<BlockQuote>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<Table CellPadding=2>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<A Href=\"#\" Class=up>Up</A>"), std::string::npos) << shown;
  EXPECT_EQ(Status(), "  Validated");
  EXPECT_TRUE(CurrentEditor->Modified());
}

TEST_F(ValidateTagsEndToEndTest, AMissingStyleSheetIsNamedWithTheCaretOnIt) {
  OpenNewPage("styled.html",
              "<HTML>\n<Head>\n<Title>Styled</Title>\n<Link Rel=stylesheet Href=\"Missing.css\">\n"
              "</Head>\n<Body>\n<H1>Styled</H1>\n</Body>\n</HTML>\n");
  PressF10();
  ASSERT_FALSE(Dialogs().Calls().empty());
  EXPECT_EQ(Dialogs().Last().text, "Style sheet not found:\n" + site + "Missing.css");
  EXPECT_EQ(CurrentEditor->SelStart(), CurrentText.find("Missing.css"));
}

// A picture the page links as if it stood beside it, where it stands in the site's
// top folder: F10 writes the link that reaches it.
TEST_F(ValidateTagsEndToEndTest, ALinkIsWrittenToReachItsFileHigherUp) {
  test::WriteNoServerDetails(site);
  std::filesystem::create_directories(site + "pics");
  std::filesystem::create_directories(site + "sub");
  std::filesystem::copy_file("/usr/share/doc/libxslt1-dev/html/html/home.png", site + "pics/x.png",
                             std::filesystem::copy_options::overwrite_existing);
  OpenNewPage("sub/down.html",
              "<!DOCTYPE HTML>\n<HTML Lang=en>\n<Head>\n<Title>Down</Title>\n</Head>\n<Body>\n"
              "<H1>Down</H1>\n<P><Img Src=\"pics/x.png\" Alt=\"Home\" Width=24 Height=24></P>\n"
              "</Body>\n</HTML>\n");
  PressF10();
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
  const std::string shown = CurrentEditor->GetText();
  EXPECT_NE(shown.find("<Img Src=\"../pics/x.png\""), std::string::npos) << shown;
  EXPECT_EQ(Status(), "  Validated");
  EXPECT_TRUE(CurrentEditor->Modified());
}

}  // namespace
}  // namespace quorrel
