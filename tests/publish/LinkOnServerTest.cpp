// The files a page links, compared with their server copies while the page goes up,
// against a real server on loopback: what is asked, what goes up, and what is asked
// only once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ConnectionTestSupport.h"
#include "publish/Connection.h"
#include "publish/LinkOnServer.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/FtpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TimeZone.h"

namespace quorrel {
namespace {

using test::Dialogs;

constexpr int64_t kMay6 = 1746515290;  // 6 May 2025 07:08:10 UTC
constexpr int64_t kDay = 86400;

class LinkOnServerTest : public test::ConnectionTestBase {
 protected:
  void SetUp() override {
    ConnectionTestBase::SetUp();
    ASSERT_TRUE(server_.Running()) << server_.Problem();
    site_ = UseTestSite();
    UseServer(server_.Port());
    MainMenu().SetChecked("Unwanted", false);
    MainMenu().SetChecked("CheckUpload", true);
    MainMenu().SetChecked("Condense", false);
    ServerCheckedFiles.clear();
    CurrentCommand = UploadCommand;
    CurrentFileName = Local("page.htm", "<p>page</p>", kMay6);
    EnsureConnected();
    ASSERT_TRUE(FtpConnected());
    Dialogs().Clear();
  }
  void TearDown() override {
    CurrentCommand.clear();
    CurrentFileName.clear();
    ServerCheckedFiles.clear();
    ConnectionTestBase::TearDown();
  }

  std::string OnServer(const std::string& name, const std::string& bytes, int64_t time) {
    const std::string path = server_.Root() + "public_html/" + name;
    test::WriteFile(path, bytes);
    SetFileTime(path, time);
    return path;
  }
  std::string Local(const std::string& name, const std::string& bytes, int64_t time) {
    const std::string path = site_ + "public_html/" + name;
    test::WriteFile(path, bytes);
    SetFileTime(path, time);
    return path;
  }
  std::string ServerBytes(const std::string& name) {
    const std::string path = server_.Root() + "public_html/" + name;
    return std::filesystem::exists(path) ? test::ReadFile(path) : "(none)";
  }

  test::FtpServer server_;
  std::string site_;
  test::TimeZone utc_{"UTC"};
};

// Each way a linked file stands on the server: the question asked (if any), the
// answer, the result the link checker gets and the server's copy afterwards.
TEST_F(LinkOnServerTest, TheLinkedFileAgainstItsServerCopy) {
  struct Case {
    const char* what;
    int64_t serverTime;  // 0: not on the server
    const char* serverName;
    int answer;  // mrNone: nothing asked
    std::string question;
    int result;
    std::string serverAfter;
  };
  const Case cases[] = {
      {"missing, Yes", 0, "", mrYes, "public_html/pics/x.png\rnot on server.  Upload it?", 2,
       "local"},
      {"missing, No", 0, "", mrNo, "public_html/pics/x.png\rnot on server.  Upload it?", -1,
       "(none)"},
      {"local newer, Yes", kMay6 - kDay, "pics/x.png", mrYes,
       "public_html/pics/x.png\ris newer than version on server.  Upload it?", 2, "local"},
      {"local newer, No", kMay6 - kDay, "pics/x.png", mrNo,
       "public_html/pics/x.png\ris newer than version on server.  Upload it?", 2, "server"},
      {"server newer", kMay6 + kDay, "pics/x.png", mrNone, "", 2, "server"},
      {"same date", kMay6, "pics/x.png", mrNone, "", 2, "server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerCheckedFiles.clear();
    std::filesystem::remove_all(server_.Root() + "public_html/pics");
    std::filesystem::create_directories(server_.Root() + "public_html/pics");
    if (c.serverTime != 0) OnServer(c.serverName, "server", c.serverTime);
    const std::string local = Local("pics/x.png", "local", kMay6);
    Dialogs().Clear();
    if (c.answer != mrNone) Dialogs().Answer(c.answer);
    EXPECT_EQ(CompareLinkWithServer(local, 2), c.result);
    if (c.question.empty()) {
      EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
    } else {
      ASSERT_EQ(Dialogs().Calls().size(), 1u);
      EXPECT_EQ(Dialogs().Last().text, c.question);
    }
    EXPECT_EQ(ServerBytes("pics/x.png"), c.serverAfter);
  }
}

// The server spelling the name in other letters: the user is told and the link is
// refused with -2.
TEST_F(LinkOnServerTest, TheServersLetterCase) {
  std::filesystem::create_directories(server_.Root() + "public_html/pics");
  OnServer("pics/X.png", "server", kMay6 + kDay);
  const std::string local = Local("pics/x.png", "local", kMay6);
  EXPECT_EQ(CompareLinkWithServer(local, 0), -2);
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text, "Error - searched for public_html/pics/x.png but found X.png");
  EXPECT_EQ(ServerBytes("pics/x.png"), "(none)");
}

// A server path is compared once per site; nothing is compared outside Upload, with
// the option off, for the page itself, or off-line.
TEST_F(LinkOnServerTest, WhenTheServerIsNotAsked) {
  const std::string local = Local("pics/x.png", "local", kMay6);
  Dialogs().Answer(mrNo);
  EXPECT_EQ(CompareLinkWithServer(local, 0), -1);
  Dialogs().Clear();
  EXPECT_EQ(CompareLinkWithServer(local, 0), 0);  // a second page linking it
  EXPECT_TRUE(Dialogs().Calls().empty());

  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"not uploading", [] { CurrentCommand = SaveCommand; }},
      {"option off", [] { MainMenu().SetChecked("CheckUpload", false); }},
      {"the page itself", [&] { CurrentFileName = local; }},
      {"off-line", [] { SetOnline(false); }},
  };
  const size_t commands = server_.Commands().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerCheckedFiles.clear();
    CurrentCommand = UploadCommand;
    CurrentFileName = site_ + "public_html/page.htm";
    MainMenu().SetChecked("CheckUpload", true);
    SetOnline(true);
    c.arrange();
    EXPECT_EQ(CompareLinkWithServer(local, 1), 1);
    EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
  }
  EXPECT_EQ(server_.Commands().size(), commands);
  SetOnline(true);
}

}  // namespace
}  // namespace quorrel
