// Web | Download entire site on the real main window against a real FTP server:
// into an empty folder, the server's web root arrives whole, byte for byte and
// with the server's dates; what lies outside the web root and the dot-files stay
// on the server; nothing lands outside the folder; a second run moves nothing.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <map>
#include <string>

#include "commands/OpenDocs.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "publish/ServerWindow.h"
#include "publish/SiteDetails.h"
#include "publish/SiteDetailsDialog.h"
#include "publish/Transfers.h"
#include "publish/WholeSiteDownload.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/FtpWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/publish/OpenForm.h"
#include "ui/publish/ServForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

constexpr int64_t kMay6 = 1746515290;  // 6 May 2025 07:08:10 UTC

// Every file below a folder with its bytes and time, by its path in the folder.
std::map<std::string, std::pair<std::string, int64_t>> Tree(const std::string& folder) {
  std::map<std::string, std::pair<std::string, int64_t>> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    files[path.substr(folder.size())] = {test::ReadFile(path), FileAge(path)};
  }
  return files;
}

std::string HomeFolderForTest() {
  std::string home = getenv("HOME");
  return home.back() == '/' ? home : home + "/";
}

class WholeSiteDownloadTest : public test::FtpWindowTest {
 protected:
  WholeSiteDownloadTest() : FtpWindowTest("entire-home/") {}
  void SetUp() override {
    FtpWindowTest::SetUp();
    open_ = CreateOpenForm(form_.get());
    serv_ = CreateServForm(form_.get());
    target_ = test::SiteTestFolder() + "entire/";
    fs::remove_all(target_);
    fs::create_directories(target_);
    const std::string root = server_.Root();
    int64_t time = kMay6;
    for (const char* name :
         {"public_html/index.htm", "public_html/news/item.htm", "public_html/news/deep/x.css",
          "public_html/pic.png", "public_html/.htaccess", "private/secret.txt", ".profile"}) {
      test::WriteFile(root + name, std::string("bytes of ") + name + "\n");
      test::SetTime(root + name, time += 3600);
    }
    // The details the user types into the Server Details dialog: no web root.
    SetServerDetailsForm([this] {
      ++detailsAsked_;
      test::WriteServerDetails(SiteFolder, server_, "");
      return true;
    });
  }
  void CloseWindows() override {
    SetServerDetailsForm(nullptr);
    delete serv_;
    FtpWindowTest::CloseWindows();
  }

  TOpenForm* open_ = nullptr;
  TServForm* serv_ = nullptr;
  std::string target_;
  int detailsAsked_ = 0;
};

TEST_F(WholeSiteDownloadTest, TheWebRootArrivesWholeAndASecondRunMovesNothing) {
  // A page of another folder is open: the run works on its own site all the same.
  const std::string note = test::SiteTestFolder() + "elsewhere/note.txt";
  test::WriteFile(note, "a note\r\n");
  OpenThis(note);
  ASSERT_EQ(CurrentFileName, note);
  const auto outside = Tree(test::SiteTestFolder());
  open_->RootDir->setEditText(AnsiToQString(target_));
  Dialogs().AnswerPath(target_);  // the folder chooser
  Dialogs().Answer(mrNo);         // not made with this program
  Choose("DownloadSite");
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  EXPECT_TRUE(Dialogs().PathCalls()[0].folderChooser);
  EXPECT_EQ(Dialogs().PathCalls()[0].call.folder, target_) << "it starts at the root";
  EXPECT_EQ(Dialogs().Calls().front().text, "Was this website created/updated using Quorrel?");

  auto server = Tree(server_.Root() + "public_html/");
  server.erase(".htaccess");
  const auto local = Tree(target_ + "public_html/");
  EXPECT_EQ(local, server);
  EXPECT_FALSE(fs::exists(target_ + "private")) << "outside the web root";
  EXPECT_FALSE(fs::exists(target_ + ".profile"));
  EXPECT_FALSE(fs::exists(target_ + "public_html/.htaccess"));
  // Nothing was written anywhere else.
  auto elsewhere = Tree(test::SiteTestFolder());
  std::erase_if(elsewhere, [](const auto& file) { return file.first.starts_with("entire/"); });
  std::erase_if(elsewhere, [](const auto& file) { return file.first.ends_with("settings.ini"); });
  auto before = outside;
  std::erase_if(before, [](const auto& file) { return file.first.ends_with("settings.ini"); });
  EXPECT_EQ(elsewhere, before);
  EXPECT_EQ(detailsAsked_, 1) << "an empty folder has no details";
  EXPECT_EQ(QStringToAnsi(open_->RootDir->currentText()), target_);
  // The run leaves its flags behind, and a document to work on.
  EXPECT_FALSE(EntireRun);
  EXPECT_FALSE(FlatListing);
  EXPECT_EQ(form_->TabCount(), 1);
  EXPECT_EQ(CurrentFileName, note);
  EXPECT_EQ(Dialogs().Calls().size(), 1u) << Dialogs().Last().text;

  // A second run, into the folder that now holds the details: a page changed here
  // with the server's date is the same file as far as dates go, and stays. Pages
  // made with this program are laid out as they arrive and condensed on upload.
  const std::string same = target_ + "public_html/news/item.htm";
  const int64_t sameTime = FileAge(same);
  test::WriteFile(same, "changed here\n");
  test::SetTime(same, sameTime);
  const auto first = Tree(target_);
  Dialogs().Clear();
  MainMenu().SetChecked("Condense", false);
  MainMenu().SetChecked("DelBlanks", false);
  Dialogs().Answer({mrYes, mrYes});  // that folder; made here
  Choose("DownloadSite");
  EXPECT_EQ(detailsAsked_, 1);
  EXPECT_TRUE(MainMenu().Checked("Condense"));
  EXPECT_TRUE(MainMenu().Checked("DelBlanks"));
  EXPECT_TRUE(ReformatDownloads);
  EXPECT_EQ(Dialogs().Calls().front().text,
            MessageText("Data.FTP found in folder " + target_ +
                        "\rIs this where you want the website downloaded to?"));
  EXPECT_EQ(Tree(target_), first);
}

// Cancelling the folder chooser ends the command with nothing downloaded and the
// flags of the run down again.
TEST_F(WholeSiteDownloadTest, CancelledFolderChooserDownloadsNothing) {
  open_->RootDir->setEditText(AnsiToQString(target_ + "missing"));
  Dialogs().CancelPath();
  Choose("DownloadSite");
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  EXPECT_EQ(Dialogs().PathCalls()[0].call.folder, HomeFolderForTest()) << "a missing root";
  EXPECT_TRUE(Tree(target_).empty());
  EXPECT_FALSE(EntireRun);
}

}  // namespace
}  // namespace quorrel
