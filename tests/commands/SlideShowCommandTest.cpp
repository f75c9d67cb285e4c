// Web > "Slide-show": greyed until a form is installed; opened on a thumbnails page
// it starts from that page; the merge report asks "Abort?", answered both ways.
#include <filesystem>

#include "commands/SlideShowCommand.h"
#include "platform/IniFile.h"
#include "shell/SaveTestKit.h"
#include "sitebuild/SlideScan.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

class SlideShowCommandTest : public test::SaveFixture {
 protected:
  void TearDown() override {
    SetSlideForm(nullptr);
    SaveFixture::TearDown();
  }
};

TEST_F(SlideShowCommandTest, TheItemHasACommandOnlyWithItsForm) {
  EXPECT_FALSE(MainMenu().HasHandler(SlideShowCommand));
  std::vector<std::string> opened;
  SetSlideForm([&](TSlideFields& fields) { opened.push_back(fields.thumbFN); });
  EXPECT_TRUE(MainMenu().HasHandler(SlideShowCommand));
  // A thumbnails page that is the current document is the form's page.
  Open("gallery.htm", "<html><body><Div Id=\"Thumbnails\"></Div></body></html>\r\n");
  EXPECT_TRUE(MainMenu().Click(SlideShowCommand));
  Open("other.htm", "<html><body></body></html>\r\n");
  EXPECT_TRUE(MainMenu().Click(SlideShowCommand));
  EXPECT_EQ(opened, (std::vector<std::string>{"gallery.htm", ""}));
}

TEST_F(SlideShowCommandTest, MergeReportAsksWhetherToAbort) {
  fs::create_directories(site + "photos");
  Write("photos/new.jpg", "not read by the merge");
  Write("photo.htm",
        "<Script>\nvar ImgA = new Array(\"gone.jpg\")\nvar Title = new Array(\"Gone\")\n"
        "var Descr = new Array(\"\")\nShow(\"photos\", \"thumbs\")\n</Script>\n");
  SettingsIni->WriteString("System", "Thumbs", "?photo.htm");
  CurrentFolder = site;
  for (const int answer : {mrYes, mrNo}) {
    TSlideFields fields;
    Dialogs().Clear();
    Dialogs().Answer(answer);
    EXPECT_EQ(SlideChangeSet(fields), answer == mrNo);
    EXPECT_EQ(Dialogs().Last().text,
              "Missing fron disk: gone.jpg\r\nNew on disk: new.jpg\r\n\r\nAbort?");
    EXPECT_EQ(fields.photos, std::vector<std::string>{"new.jpg"});
    EXPECT_EQ(fields.titles, std::vector<std::string>{""});
  }
}

}  // namespace
}  // namespace quorrel
