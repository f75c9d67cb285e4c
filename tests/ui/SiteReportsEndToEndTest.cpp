// The site reports of the Validate site sub-menu on the real program, each started
// from its menu item on a small site: the text reports in a new document, and
// "Unused images" handed to the desktop's browser.
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

class SiteReportsEndToEndTest : public test::ReportWindowTest {
 protected:
  SiteReportsEndToEndTest() : ReportWindowTest("reports/") {}
  void SetUp() override {
    OpenSite({{"index.htm",
               "<html>\n<head>\n<meta name=\"description\" content=\"Home\">\n</head>\n<body>\n"
               "<a href=\"about.html#team\">team</a>\n<img src=\"pics/logo.png\">\n</body>\n"
               "</html>\n"},
              {"about.html", "<html>\n<body>\n<h2 id=\"staff\">Staff</h2>\n</body>\n</html>\n"},
              {"pics/logo.png", "png"},
              {"pics/R&D.png", "png"}});
  }
  // The report the item shows in a new, unmodified document.
  std::string ReportOf(const char* item) {
    Choose(item);
    // One tab for the open page and one for the report.
    EXPECT_EQ(form->TabCount(), 2) << item;
    EXPECT_EQ(CurrentFileName.compare(0, 8, "Untitled"), 0) << item;
    EXPECT_FALSE(CurrentEditor->Modified()) << item;
    return CurrentEditor->GetText();
  }
};

TEST_F(SiteReportsEndToEndTest, ValidateFragments) {
  const std::string report = ReportOf("Fragments");
  // about.html has only the id staff, so the link to #team is the single error.
  EXPECT_NE(
      report.find("index.htm contains about.htm#team but Id=team does not appear in about.html"),
      std::string::npos)
      << report;
  EXPECT_TRUE(report.ends_with("\r\n\r\nErrors: 1\r\n")) << report;
}

TEST_F(SiteReportsEndToEndTest, MetaDescriptions) {
  const std::string report = ReportOf("MetaM");
  // The list names only pages without a description, but the count is of pages that have one.
  EXPECT_NE(report.find("\r\nabout.html\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("index.htm\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("There are 1 files with Meta Descriptions."), std::string::npos) << report;
}

TEST_F(SiteReportsEndToEndTest, CountLinesOfCode) {
  const std::string report = ReportOf("CountW");
  // index.htm has 9 lines and about.html has 5, so 14 in all. The two images are not counted.
  EXPECT_NE(report.find("Grand Total:  Files: 2  Lines: 14"), std::string::npos) << report;
}

TEST_F(SiteReportsEndToEndTest, UnusedImagesGoToTheBrowser) {
  Dialogs().AnswerPath(site + "pics");
  Choose("UnusedImages");
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  EXPECT_EQ(Dialogs().PathCalls()[0].call.title, "Select folder containing images");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], TempFolder() + "Quorrel.htm");
  const std::string page = test::ReadFile(opened[0]);
  // The base points at the chosen folder so that the listed images load in the browser.
  EXPECT_NE(page.find("<base href=\"file://" + site + "pics/\">"), std::string::npos) << page;
  EXPECT_NE(page.find(">R&amp;D.png</span>"), std::string::npos) << page;
  // logo.png is used by index.htm, so it is not listed.
  EXPECT_EQ(page.find("logo.png"), std::string::npos);
  EXPECT_NE(form->StatusText(MessagePanel).find("Validated"), std::string::npos);
  EXPECT_EQ(form->TabCount(), 1);
}

TEST_F(SiteReportsEndToEndTest, AllImagesReferencedOrCancelled) {
  fs::remove(site + "pics/R&D.png");
  // The trailing slash checks that a folder given with a slash finds the same images.
  Dialogs().AnswerPath(site + "pics/");
  Choose("UnusedImages");
  EXPECT_TRUE(opened.empty());
  // When every image is used, the result shows in the status bar, not in the browser or a message
  // box.
  EXPECT_NE(form->StatusText(MessagePanel).find("All images are referenced"), std::string::npos);
  Dialogs().CancelPath();
  Choose("UnusedImages");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Dialogs().Calls().empty());
}

}  // namespace
}  // namespace quorrel
