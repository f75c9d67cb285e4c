// F10 and Upload in the real window on pages that show images: the Alt question,
// the sizes F10 writes from the image file, and each image compared once with its
// copy on a real FTP server while Upload checks the page.
#include <QtCore/qtestsupport_core.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <filesystem>

#include "commands/CompositionRoot.h"
#include "platform/IniFile.h"
#include "publish/Connection.h"
#include "publish/ImageServerCopy.h"
#include "publish/Transfers.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "support/FtpWindowTest.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "support/WindowSiteTest.h"
#include "ui/shell/WebForm.h"
#include "validate/ImageHeader.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Copied from an installed package; each fixture asserts the package is present before using it.
const std::string HomePng = "/usr/share/doc/libxslt1-dev/html/html/home.png";  // 24 by 24

// A page with the image markup as the only content of one paragraph.
std::string ImagePage(const std::string& img) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Pictures</title>\n</head>\n<body>\n<h1>Pictures</h1>\n<p>" +
         img + "</p>\n</body>\n</html>\n";
}

class ValidateImagesEndToEndTest : public test::WindowSiteTest {
 protected:
  ValidateImagesEndToEndTest() : WindowSiteTest("images-end-to-end/") {}
  void SetUp() override {
    WindowSiteTest::SetUp();
    ASSERT_TRUE(test::Installed(HomePng, "libxslt1-dev"));
    fs::create_directories(site + "pics");
    // The copy's name has a space in it, so the page must refer to it encoded.
    fs::copy_file(HomePng, site + "pics/a b.png");
  }
};

TEST_F(ValidateImagesEndToEndTest, AnImageWithoutAltIsAskedAboutAndGivenABlankOne) {
  OpenNewPage("alt.html", ImagePage("<img src=\"pics/a b.png\" width=\"24\" height=\"24\">"));
  Dialogs().Answer(mrYes);
  PressF10();
  ASSERT_FALSE(Dialogs().Calls().empty());
  // The question names the image by its full path in the site, with the space unencoded.
  EXPECT_EQ(Dialogs().Calls()[0].text,
            "Missing Alt attribute in Img Tag " + site + "pics/a b.png\r\rSet value to blank?");
  const std::string shown = CurrentEditor->GetText();
  // (written in the page's case on the next pass)
  EXPECT_NE(shown.find("<Img Src=\"pics/a%20b.png\" Width=24 Height=24 Alt=\"\">"),
            std::string::npos)
      << shown;
  EXPECT_EQ(Status(), "  Validated");
}

TEST_F(ValidateImagesEndToEndTest, F10WritesBothSizesAndASecondF10ChangesNothing) {
  OpenNewPage("sizes.html", ImagePage("<img src=\"pics/a%20b.png\" alt=\"\">"));
  PressF10();
  // No questions are asked: the sizes come from the file without any prompt.
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
  const std::string once = CurrentEditor->GetText();
  // The height on the first pass, the width on the next.
  EXPECT_NE(once.find("<Img Src=\"pics/a%20b.png\" Alt=\"\" Height=24 Width=24>"),
            std::string::npos)
      << once;
  EXPECT_TRUE(CurrentEditor->Modified());
  EXPECT_EQ(Status(), "  Validated");

  PressF10();
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
  // A second pass asks nothing and leaves the text unchanged.
  EXPECT_EQ(CurrentEditor->GetText(), once);
}

// An icon that Qt's ICO writer makes: no size is read from it, and none is asked for.
TEST_F(ValidateImagesEndToEndTest, AnIconKeepsTheSizesThePageGives) {
  QImage icon(QString::fromStdString(HomePng));
  ASSERT_FALSE(icon.isNull());
  // The icon is written by Qt's own ICO encoder from the same 24 by 24 image.
  ASSERT_TRUE(icon.save(QString::fromStdString(site + "pics/Site.ICO"), "ico"));
  TImageBuffer buffer;
  ASSERT_EQ(buffer.Read(site + "pics/Site.ICO"), "");
  // The header reader classifies this file as NoSize.
  EXPECT_EQ(ReadImageHeader(buffer.Bytes(), site + "pics/Site.ICO").kind, TImageKind::NoSize);

  OpenNewPage("icon.html", ImagePage("<img src=\"pics/Site.ICO\" alt=\"\">"));
  PressF10();
  EXPECT_THAT(Dialogs().Texts(), ::testing::IsEmpty());
  // No Height is added, and no question is asked, when the header gives no size.
  EXPECT_EQ(CurrentEditor->GetText().find("Height"), std::string::npos);
}

// ---- Upload against a real FTP server ----------------------------------------------

using test::SetTime;

// A fixed time, so local and server copies can be set an exact number of days apart (86400 seconds
// each).
constexpr int64_t kMay6 = 1746515290;  // 6 May 2025 07:08:10 UTC

class UploadImagesTest : public test::FtpWindowTest {
 protected:
  UploadImagesTest() : FtpWindowTest("upload-images/") {}
  void SetUp() override {
    FtpWindowTest::SetUp();
    ASSERT_TRUE(test::Installed(HomePng, "libxslt1-dev"));
    fs::create_directories(site_ + "public_html/pics");
    page_ = site_ + "public_html/index.htm";
    image_ = site_ + "public_html/pics/home.png";
    fs::copy_file(HomePng, image_);
    SetTime(image_, kMay6);
    test::WriteFile(page_,
                    ImagePage("<img src=\"pics/home.png\" alt=\"\" width=\"24\" height=\"24\">"));
    // The server folder exists but holds no image until a test puts one there.
    fs::create_directories(server_.Root() + "public_html/pics");
    serverImage_ = server_.Root() + "public_html/pics/home.png";
    Dialogs().AnswerPath(page_);
    Choose("OpenTab");
    // Cleared after opening, so the only questions recorded are the ones the test's own Upload
    // asks.
    Dialogs().Clear();
  }
  void TearDown() override {
    FtpWindowTest::TearDown();
    // Reset after the base TearDown, so an image compared in one test is compared again in the
    // next.
    ServerCheckedImages = "|";
  }
  // The questions Upload asked about the image.
  std::vector<std::string> ImageQuestions() const {
    // Keeps only the message texts that mention the image's path.
    std::vector<std::string> asked;
    for (const std::string& text : Dialogs().Texts()) {
      if (text.find("pics/home.png") != std::string::npos) asked.push_back(text);
    }
    return asked;
  }

  std::string page_;
  std::string image_;
  std::string serverImage_;
};

TEST_F(UploadImagesTest, AnImageMissingOnTheServerIsOfferedOnceWhileTheProgramRuns) {
  Dialogs().Answer(mrYes);
  Choose("Upload");
  EXPECT_THAT(ImageQuestions(),
              ::testing::ElementsAre("public_html/pics/home.png\rnot on server.  Upload it?"));
  // Yes uploads the local copy byte for byte, and the page itself goes up too.
  EXPECT_EQ(test::ReadFile(serverImage_), test::ReadFile(image_));
  EXPECT_TRUE(fs::exists(server_.Root() + "public_html/index.htm"));

  // Newer locally now, but compared once only.
  SetTime(image_, kMay6 + 86400 * 30);
  Dialogs().Clear();
  Choose("Upload");
  EXPECT_THAT(ImageQuestions(), ::testing::IsEmpty());
}

TEST_F(UploadImagesTest, TheNewerCopyIsOffered) {
  // The local copy newer: offered for upload.
  test::WriteFile(serverImage_, "old");
  // The server copy is one day older than the local one.
  SetTime(serverImage_, kMay6 - 86400);
  Dialogs().Answer(mrYes);
  Choose("Upload");
  EXPECT_THAT(ImageQuestions(),
              ::testing::ElementsAre("public_html/pics/home.png\ris newer than version on server.  "
                                     "Upload it?"));
  EXPECT_EQ(test::ReadFile(serverImage_), test::ReadFile(image_));
}

TEST_F(UploadImagesTest, ANewerServerCopyReplacesTheLocalOneWithItsBackUpKept) {
  const std::string local = test::ReadFile(image_);
  fs::copy_file(HomePng, serverImage_);
  // The server copy is the same image plus five extra bytes, one day newer.
  test::WriteFile(serverImage_, test::ReadFile(serverImage_) + "newer");
  SetTime(serverImage_, kMay6 + 86400);
  Dialogs().Answer(mrYes);
  Choose("Upload");
  EXPECT_THAT(ImageQuestions(), ::testing::ElementsAre("public_html/pics/home.png\rVersion on "
                                                       "server is newer.  Download it?"));
  EXPECT_EQ(test::ReadFile(image_), local + "newer");
  // Yes downloads the server copy over the local one, and the old local bytes are kept in a .Bak
  // file beside it.
  EXPECT_EQ(test::ReadFile(site_ + "public_html/pics/home.png.Bak"), local);
}

TEST_F(UploadImagesTest, NoLeavesBothCopiesAsTheyAre) {
  test::WriteFile(serverImage_, "server copy");
  SetTime(serverImage_, kMay6 + 86400);
  Dialogs().Answer(mrNo);
  Choose("Upload");
  EXPECT_EQ(ImageQuestions().size(), 1u);
  // No leaves both copies unchanged and writes no backup.
  EXPECT_EQ(test::ReadFile(serverImage_), "server copy");
  EXPECT_EQ(test::ReadFile(image_), test::ReadFile(HomePng));
  EXPECT_FALSE(fs::exists(image_ + ".Bak"));
}

TEST_F(UploadImagesTest, NothingIsComparedOffLineOrOutsideUpload) {
  SetOnline(false);
  // Saving off line compares nothing.
  Choose("Save");
  EXPECT_THAT(ImageQuestions(), ::testing::IsEmpty());
  SetOnline(true);
  CurrentEditor->SetModified(true);
  // Saving on line with a modified editor also compares nothing, and the server image is still
  // absent afterwards.
  Choose("Save");
  EXPECT_THAT(ImageQuestions(), ::testing::IsEmpty());
  EXPECT_FALSE(fs::exists(serverImage_));
}

}  // namespace
}  // namespace quorrel
