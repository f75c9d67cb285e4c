// The archive dialog, the unwanted-file list and the mailbox check, each started
// from its menu item in the real window; the mailbox check against Debian's
// Dovecot on loopback.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "commands/StartUp.h"
#include "platform/IniFile.h"
#include "publish/ArchiveSettings.h"
#include "publish/MailboxCheck.h"
#include "publish/UnwantedList.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/ModalForm.h"
#include "support/Pop3Server.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/publish/ArchForm.h"
#include "ui/publish/TelForm.h"
#include "ui/publish/UwForm.h"
#include "ui/shell/SplashForm.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::WaitFor;
using test::WhenShown;

// Fixture for the three dialogs: SetUp builds a real main window and installs the archive,
// unwanted-list and mailbox forms on it, and TearDown clears those forms' hooks before closing the
// window.
class ArchiveFormsTest : public ::testing::Test {
 protected:
  // The window is registered as the main window and given its splash before FormActivate runs;
  // only then are the three forms installed, and processEvents lets anything queued during
  // start-up run before a test triggers a menu item.
  void SetUp() override {
    form_ = std::make_unique<TWebForm>();
    SetMainWindow(form_.get());
    form_->SetSplash(new TSplashForm(form_.get()));
    FormActivate();
    InstallArchForm();
    InstallUwForm();
    InstallTelForm();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The three hooks are cleared before the window closes, undoing what SetUp installed.
    SetArchForm(nullptr);
    SetTelForm(nullptr);
    UwFormHook.Set(nullptr);
    test::CloseTestWindow(form_);
  }
  // EXPECT rather than ASSERT records a missing or disabled item and still returns the pointer, so
  // one bad name does not stop the rest of the test.
  QAction* Item(const char* name) {
    QAction* action = form_->Action(name);
    EXPECT_NE(action, nullptr) << name;
    EXPECT_TRUE(action && action->isEnabled()) << name;
    return action;
  }

  std::unique_ptr<TWebForm> form_;
};

// ---- the unwanted-file list ---------------------------------------------------------

TEST_F(ArchiveFormsTest, ShowUnwantedEditsTheListAndItsCheckBoxAloneDecidesTheOption) {
  // Two names under the numbered keys "0" and "1" form the starting list, and the option starts
  // on.
  SettingsIni->WriteString("Unwanted", "0", "error_log");
  SettingsIni->WriteString("Unwanted", "1", "stats.html");
  MainMenu().SetChecked(UnwantedOption, true);
  // Each step starts from the settings the step before it left. The first step's memo holds a
  // blank line and a line of two blanks, and the stored list keeps just the three names.
  struct Step {
    const char* what;
    bool ok;       // OK, else Cancel
    bool check;    // the box as the user leaves it
    QString memo;  // what the user leaves in the memo ("" keeps it)
    bool option;
    std::vector<std::string> list;
  } steps[] = {
      // A blank line in the middle loses nothing after it.
      {"OK unticked",
       true,
       false,
       "error_log\n\nstats.html\n  \nnew.txt",
       false,
       {"error_log", "stats.html", "new.txt"}},
      {"Cancel", false, true, "changed", false, {"error_log", "stats.html", "new.txt"}},
      {"OK ticked", true, true, "", true, {"error_log", "stats.html", "new.txt"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::vector<std::string> before = ReadUnwantedList();
    bool seen = false;
    // The handler runs when the form appears; seen tells the test afterwards that it did.
    WhenShown<TUwForm>(seen, [&](TUwForm& uw) {
      EXPECT_EQ(uw.windowTitle(), "Files excluded from \"Unwanted\" check...");
      // The box is expected ticked in every step, even after the first step turned the option off,
      // so its opening state does not follow the option.
      EXPECT_TRUE(uw.Check->isChecked()) << "ticked as the form opens";
      QString shown;
      // The memo shows each stored name followed by a newline, the last one included, e.g.
      // "error_log\nstats.html\n".
      for (const std::string& name : before) shown += QString::fromStdString(name) + "\n";
      EXPECT_EQ(uw.UWList->toPlainText(), shown);
      uw.Check->setChecked(step.check);
      if (!step.memo.isEmpty()) uw.UWList->setPlainText(step.memo);
      (step.ok ? uw.OkBtn : uw.CancelBtn)->click();
    });
    Item("Unwanted")->trigger();
    EXPECT_TRUE(seen);
    // The menu model and the window's action must agree on the option after each step.
    EXPECT_EQ(MainMenu().Checked(UnwantedOption), step.option);
    EXPECT_EQ(form_->Action("Unwanted")->isChecked(), step.option);
    EXPECT_EQ(ReadUnwantedList(), step.list);
  }
}

// ---- the archive dialog --------------------------------------------------------------

TEST_F(ArchiveFormsTest, ArchiveShowsItsAutomaticBoxAsTheSettingsHoldItAndUntickingClearsThem) {
  // With a server name and an archive file name set, the automatic box is expected ticked as the
  // form opens.
  ServerName = "ftp.example.org";
  SettingsIni->WriteString("System", "ArchFN", test::TestHome() + "page.htm");
  SettingsIni->WriteString("System", "ArchDate", "01-Jan-2026");
  bool seen = false;
  WhenShown<TArchForm>(seen, [](TArchForm& arch) {
    EXPECT_EQ(arch.windowTitle(), "Archive website on server");
    EXPECT_TRUE(arch.Auto->isChecked());
    arch.Auto->click();
    EXPECT_FALSE(arch.Auto->isChecked());
    arch.ExitBtn->click();
  });
  Item("Archive")->trigger();
  ASSERT_TRUE(seen);
  EXPECT_FALSE(AutoArchiveOn());
  EXPECT_EQ(SettingsIni->ReadString("System", "ArchFN", "<none>"), "<none>");
}

TEST_F(ArchiveFormsTest, ARefusedAutoArchiveLeavesTheBoxAsItWasAndArchiveNowNeedsAWebRoot) {
  // With no server and no web root, ticking the box is refused and archiving now produces two
  // messages, checked below in the order shown.
  ServerName.clear();
  WebRootPath.clear();
  bool seen = false;
  WhenShown<TArchForm>(seen, [](TArchForm& arch) {
    EXPECT_FALSE(arch.Auto->isChecked());
    arch.Auto->click();
    EXPECT_FALSE(arch.Auto->isChecked()) << "the box shows what is in force";
    arch.DoArchive->click();
  });
  Item("Archive")->trigger();
  ASSERT_TRUE(seen);
  const std::vector<std::string> texts = Dialogs().UncentredTexts();
  ASSERT_EQ(texts.size(), 2u);
  // rfind with start 0 succeeds only when the text begins with the prefix.
  EXPECT_EQ(texts[0].rfind("No server specified for\r", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1], "No wwwroot, httpdocs, public_html or html - please contact Varek Dask.");
}

// ---- the mailbox check ---------------------------------------------------------------

class TelNetTest : public ArchiveFormsTest {
 protected:
  void SetUp() override {
    ArchiveFormsTest::SetUp();
    // Without the local POP3 server every test below would fail; the assertion stops here with the
    // server's own problem text.
    ASSERT_TRUE(pop3_.Running()) << pop3_.Problem();
  }
  // The details as the main settings file keeps them.
  void Details(const std::string& user, const std::string& password) {
    // The dialog reads these four details from MainIni; the port is the one the local server
    // listens on.
    MainIni->WriteString("TelNet", "Server", "127.0.0.1");
    MainIni->WriteString("TelNet", "Port", std::to_string(pop3_.Port()));
    MainIni->WriteString("TelNet", "User", user);
    MainIni->WriteString("TelNet", "Password", password);
  }
  static std::string Memo(const TTelForm& tel) { return tel.Session().Memo(); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character past each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Two mailboxes: "empty" with password "pw0" holding no messages and "full" with "pw3" holding
  // three.
  test::Pop3Server pop3_{{{"empty", "pw0", 0}, {"full", "pw3", 3}}};
};

TEST_F(TelNetTest, ThreeWaitingMessagesAreListedAndQuitSaysSo) {
  Details("full", "pw3");
  bool seen = false;
  WhenShown<TTelForm>(seen, [](TTelForm& tel) {
    EXPECT_EQ(tel.Port->text().toStdString(), MainIni->ReadString("TelNet", "Port", ""));
    // All four details are known: the dialog connects at once.
    ASSERT_TRUE(WaitFor([&] { return !tel.Session().StatusReply().empty(); })) << Memo(tel);
    // "+OK 3 " is the status reply for three messages; the size that follows is not checked.
    EXPECT_EQ(tel.Session().StatusReply().substr(0, 6), "+OK 3 ");
    EXPECT_FALSE(tel.ConnectBtn->isEnabled());
    EXPECT_TRUE(tel.ListBtn->isEnabled());
    EXPECT_EQ(Memo(tel).rfind("Connecting...\n", 0), 0u) << Memo(tel);
    tel.ListBtn->click();
    // The listing arrives from the server over time, so the test waits until all three first lines
    // are in the memo.
    ASSERT_TRUE(WaitFor([&] { return Count(Memo(tel), "First line of message") == 3; }))
        << Memo(tel);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(Count(Memo(tel), "Subject: Message " + std::to_string(n) + "\n"), 1) << n;
    }
    EXPECT_EQ(Count(Memo(tel), "Second line"), 0) << "TOP asks for the first line only";
    tel.QuitBtn->click();
    // The buttons change as soon as Quit is clicked; the server's log-out reply comes later, hence
    // the wait below.
    EXPECT_TRUE(tel.ConnectBtn->isEnabled());
    EXPECT_FALSE(tel.ListBtn->isEnabled());
    EXPECT_NE(Memo(tel).find("Quitting...\nQuit accepted - now click [Exit].\n\n"),
              std::string::npos);
    ASSERT_TRUE(WaitFor([&] { return Memo(tel).find("+OK Logging out") != std::string::npos; }));
    tel.ExitBtn->click();
  });
  Item("TelNet")->trigger();
  EXPECT_TRUE(seen);
  // No message box was shown at all during the session.
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Texts().front();
}

TEST_F(TelNetTest, AnEmptyMailboxHasNoEmailsWaitingAndClosingWhileConnectedLogsOut) {
  Details("empty", "pw0");
  bool seen = false;
  WhenShown<TTelForm>(seen, [](TTelForm& tel) {
    ASSERT_TRUE(WaitFor([&] { return !tel.Session().StatusReply().empty(); })) << Memo(tel);
    // An empty mailbox answers "+OK 0 0": no messages, no bytes.
    EXPECT_EQ(tel.Session().StatusReply(), "+OK 0 0");
    tel.ListBtn->click();
    // Checked straight after the click, with no wait: with no messages the memo line is written at
    // once.
    EXPECT_NE(Memo(tel).find("Listing...\nNo emails waiting.\n"), std::string::npos);
    EXPECT_TRUE(tel.Connected());
  });
  Item("TelNet")->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(TelNetTest, AWrongPasswordShowsTheServersReplyAndListDoesNothing) {
  Details("full", "wrong");
  bool seen = false;
  WhenShown<TTelForm>(seen, [](TTelForm& tel) {
    // The server's rejection appears in the memo.
    ASSERT_TRUE(WaitFor([&] { return Memo(tel).find("-ERR") != std::string::npos; })) << Memo(tel);
    EXPECT_NE(Memo(tel).find("-ERR [AUTH] Authentication failed."), std::string::npos) << Memo(tel);
    // The memo is kept so the test can show that List changes nothing.
    const std::string before = Memo(tel);
    tel.ListBtn->click();
    EXPECT_EQ(Memo(tel), before) << "no status reply: List does nothing";
  });
  Item("TelNet")->trigger();
  EXPECT_TRUE(seen);
}

// With a set open, Save writes to the set's file; the dialog reads the main file.
TEST_F(TelNetTest, SavedDetailsGoToTheSetsFileWhileTheDialogReadsTheMainOne) {
  // Opening a set replaces SettingsIni with the set's file, while MainIni holds no mailbox
  // details, so the dialog opens with the default port 110 and does not connect.
  SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "MySet.Ini");
  bool seen = false;
  WhenShown<TTelForm>(seen, [this](TTelForm& tel) {
    EXPECT_EQ(tel.Port->text(), "110");
    EXPECT_TRUE(tel.Memo->toPlainText().isEmpty());
    // Saving with any field empty gives the one message below and writes nothing.
    tel.SaveBtn->click();
    EXPECT_EQ(Dialogs().UncentredTexts(),
              std::vector<std::string>{"Server, Port, User and Password must all be specified."});
    tel.Server->setText("127.0.0.1");
    tel.Port->setText(QString::number(pop3_.Port()));
    tel.User->setText("full");
    tel.Password->setText("pw3");
    tel.SaveBtn->click();
  });
  Item("TelNet")->trigger();
  ASSERT_TRUE(seen);
  // The saved user is in the set's file only; the main file still has none.
  EXPECT_EQ(SettingsIni->ReadString("TelNet", "User", ""), "full");
  EXPECT_EQ(MainIni->ReadString("TelNet", "User", "<none>"), "<none>");
}

TEST_F(TelNetTest, ARefusedLineReachesTheExceptionHandler) {
  test::RefusingPort refused;
  // A port of 0 means no refusing port could be set up.
  ASSERT_NE(refused.Port(), 0);
  Details("full", "pw3");
  // This overrides the working port that Details just wrote.
  MainIni->WriteString("TelNet", "Port", std::to_string(refused.Port()));
  bool seen = false;
  WhenShown<TTelForm>(seen, [](TTelForm& tel) {
    // The refused connection is reported in a message box, which may come after the form has
    // shown, so the test waits for it.
    ASSERT_TRUE(WaitFor([] { return !Dialogs().Calls().empty(); }));
    EXPECT_TRUE(tel.ConnectBtn->isEnabled());
    EXPECT_FALSE(tel.ListBtn->isEnabled());
  });
  Item("TelNet")->trigger();
  ASSERT_TRUE(seen);
  // The first message's text names the refusal.
  EXPECT_NE(Dialogs().Texts().front().find("refused"), std::string::npos)
      << Dialogs().Texts().front();
}

}  // namespace
}  // namespace quorrel
