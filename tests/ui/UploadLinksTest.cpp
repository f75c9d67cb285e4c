// Web > Upload this file in the real window, against a real FTP server: the files
// the page links are compared with their server copies as the page goes up, each
// once while the site stays the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/FtpWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::SetTime;

constexpr int64_t kMay6 = 1746515290;  // 6 May 2025 07:08:10 UTC

class UploadLinksTest : public test::FtpWindowTest {
 protected:
  UploadLinksTest() : FtpWindowTest("upload-links/") {}
  void SetUp() override {
    FtpWindowTest::SetUp();
    ServerCheckedFiles.clear();
    fs::create_directories(site_ + "public_html/docs");
    fs::create_directories(server_.Root() + "public_html/docs");
    linked_ = site_ + "public_html/docs/notes.htm";
    test::WriteFile(linked_, "<p>notes</p>\n");
    SetTime(linked_, kMay6);
    page_ = Page("index.htm");
    Dialogs().AnswerPath(page_);
    Choose("OpenTab");
    Dialogs().Clear();
  }
  void TearDown() override {
    ServerCheckedFiles.clear();
    FtpWindowTest::TearDown();
  }
  std::string Page(const std::string& name) {
    const std::string path = site_ + "public_html/" + name;
    test::WriteFile(path,
                    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>Links</title>\n</head>\n<body>\n<h1>Links</h1>\n"
                    "<p><a href=\"docs/notes.htm\">Notes</a></p>\n</body>\n</html>\n");
    return path;
  }
  // The questions Upload asked about the linked page.
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const std::string& text : Dialogs().Texts()) {
      if (text.find("docs/notes.htm") != std::string::npos) asked.push_back(text);
    }
    return asked;
  }
  std::string OnServer() const { return server_.Root() + "public_html/docs/notes.htm"; }

  std::string page_;
  std::string linked_;
};

TEST_F(UploadLinksTest, ALinkedFileTheServerLacksIsOfferedOncePerSite) {
  Dialogs().Answer(mrYes);
  Choose("Upload");
  EXPECT_THAT(Asked(),
              ::testing::ElementsAre("public_html/docs/notes.htm\rnot on server.  Upload it?"));
  EXPECT_EQ(test::ReadFile(OnServer()), test::ReadFile(linked_));
  EXPECT_TRUE(fs::exists(server_.Root() + "public_html/index.htm"));
  // A second page linking the same file: nothing more is asked.
  Dialogs().Clear();
  Dialogs().AnswerPath(Page("second.htm"));
  Choose("OpenTab");
  Choose("Upload");
  EXPECT_THAT(Asked(), ::testing::IsEmpty());
  EXPECT_TRUE(fs::exists(server_.Root() + "public_html/second.htm"));
}

TEST_F(UploadLinksTest, NoKeepsThePageBack) {
  Dialogs().Answer(mrNo);
  Choose("Upload");
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_FALSE(fs::exists(OnServer()));
  EXPECT_FALSE(fs::exists(server_.Root() + "public_html/index.htm"));
}

TEST_F(UploadLinksTest, AnOlderServerCopyIsOfferedAndANewerOneIsLeftAlone) {
  test::WriteFile(OnServer(), "old");
  SetTime(OnServer(), kMay6 - 86400);
  Dialogs().Answer(mrYes);
  Choose("Upload");
  EXPECT_THAT(Asked(), ::testing::ElementsAre(
                           "public_html/docs/notes.htm\ris newer than version on server.  "
                           "Upload it?"));
  EXPECT_EQ(test::ReadFile(OnServer()), test::ReadFile(linked_));

  // A server copy as new or newer: nothing is asked (compared afresh, as in another
  // site's visit).
  ServerCheckedFiles.clear();
  SetTime(linked_, kMay6);
  test::WriteFile(OnServer(), "newer");
  SetTime(OnServer(), kMay6 + 86400);
  Dialogs().Clear();
  CurrentEditor->SetModified(true);
  Choose("Upload");
  EXPECT_THAT(Asked(), ::testing::IsEmpty());
  EXPECT_EQ(test::ReadFile(OnServer()), "newer");
}

TEST_F(UploadLinksTest, NothingIsComparedOffLine) {
  SetOnline(false);
  CurrentEditor->SetModified(true);
  Choose("Save");
  EXPECT_THAT(Asked(), ::testing::IsEmpty());
  EXPECT_FALSE(fs::exists(OnServer()));
}

}  // namespace
}  // namespace quorrel
