// Server pages in the preview browser, through the real php -S on a free loopback
// port over a temporary root: a PHP page shows what PHP made of it, a page that
// references one asks once whether to run it through the server, a link to a
// local PHP page asks for "Use IIS" and ticks it, and the exit leaves nothing
// running.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "commands/Exit.h"
#include "commands/LocalPhpServer.h"
#include "platform/Launcher.h"
#include "publish/SessionPage.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ModalForm.h"
#include "support/PreviewPage.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"
#include "ui/platform/BrowserControl.h"
#include "ui/publish/BrowForm.h"

namespace quorrel {
namespace {

using test::Dialogs;
using test::kPageMs;
using test::ScriptAnswer;
using test::ShowsPage;
using test::WaitFor;
using test::WhenShown;

bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

class PreviewServerTest : public test::ShownWindowTest {
 protected:
  PreviewServerTest() : ShownWindowTest("preview-server/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    CreateBrowForm(form.get());
    SetShellOpener([](const std::string&) {
      ADD_FAILURE() << "nothing goes outside";
      return true;
    });
    for (const char* name : {"BrowserO", "BrowserD", "Smartphone", "UseIIS"}) {
      MainMenu().SetChecked(name, false);
    }
    MainMenu().SetChecked("BrowserI", true);
    root = site + "www/";
    std::filesystem::create_directories(root);
    std::ofstream(root + "ver.php")
        << "<title>Version</title><p id=v><?php echo phpversion(); ?></p>\n";
    std::ofstream(root + "page.htm") << "<title>Page</title><a id=l href=\"ver.php\">v</a>\n";
  }
  void TearDown() override {
    StopLocalServer();
    SetShellOpener(nullptr);
    ShownWindowTest::TearDown();
  }
  int Port(TBrowForm& shown) {
    const std::string url = shown.Browser()->Url();
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    return std::atoi(url.c_str() + 17);
  }

  std::string root;
};

TEST_F(PreviewServerTest, PhpPagesShowWhatPhpMadeOfThem) {
  OpenFile("index.htm", "<title>Home</title>\r\n");
  LocalServerRoot = root;
  const std::string version = test::ProgramOutput("php -r 'echo phpversion();'");
  ASSERT_FALSE(version.empty());
  int port = 0;
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Version")) << shown.Browser()->Url();
    port = Port(shown);
    EXPECT_EQ(ScriptAnswer(shown, "document.getElementById('v').textContent"), version);
  });
  GoBrowser(root + "ver.php", true);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;

  // The exit ends the server: nothing listens on its port any more.
  ASSERT_NE(port, 0);
  EXPECT_TRUE(Listening(port));
  ASSERT_TRUE(FormCloseQuery());
  EXPECT_FALSE(Listening(port));
}

// With "Use IIS" ticked, a page that references a PHP page asks once whether to
// run it through the server; Yes shows it there, and Go again asks nothing.
TEST_F(PreviewServerTest, APageReferencingAPhpPageAsksOnce) {
  OpenFile("index.htm", "<title>Home</title>\r\n");
  LocalServerRoot = root;
  MainMenu().SetChecked("UseIIS", true);
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    Port(shown);
    ASSERT_EQ(Dialogs().Calls().size(), 1u);
    EXPECT_EQ(Dialogs().Last().text, "Page references ver.php\rRun it through IIS?");
    int loads = 0;
    const auto loaded = shown.Browser()->onLoadFinished;
    shown.Browser()->onLoadFinished = [&loads, loaded](bool ok) {
      ++loads;
      loaded(ok);
    };
    shown.GoBtn->click();
    ASSERT_TRUE(WaitFor([&] { return loads > 0; }, kPageMs));
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    EXPECT_EQ(Dialogs().Calls().size(), 1u);
    // The link goes on to the server's page.
    shown.Browser()->RunScript("document.getElementById('l').click()", {});
    ASSERT_TRUE(ShowsPage(shown, "Version"));
    Port(shown);
  });
  Dialogs().Answer(mrYes);
  GoBrowser(root + "page.htm", true);
  EXPECT_TRUE(seen);
}

// Shown from its file, the page's link to a PHP page asks for "Use IIS", ticks it
// in the menu and goes to the server; without a scripts root it is refused.
TEST_F(PreviewServerTest, ALinkToALocalPhpPageTicksUseIis) {
  OpenFile("index.htm", "<title>Home</title>\r\n");
  LocalServerRoot = root;
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    EXPECT_EQ(shown.Browser()->Url().rfind("file://", 0), 0u);
    Dialogs().Answer(mrYes);
    shown.Browser()->RunScript("document.getElementById('l').click()", {});
    ASSERT_TRUE(ShowsPage(shown, "Version"));
    Port(shown);
    ASSERT_EQ(Dialogs().Calls().size(), 1u);
    EXPECT_EQ(Dialogs().Last().text,
              "You are calling an ASP/PHP file which needs a server.  Use IIS?");
    EXPECT_TRUE(form->Action("UseIIS")->isChecked());

    shown.BackBtn->click();
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    LocalServerRoot.clear();
    Dialogs().Answer(mrOk);
    shown.Browser()->RunScript("document.getElementById('l').click()", {});
    ASSERT_TRUE(WaitFor([&] { return Dialogs().Calls().size() == 2u; }, kPageMs));
    EXPECT_EQ(Dialogs().Last().text, "IIS Scripts root has not been set.");
    EXPECT_EQ(Dialogs().Last().helpContext, 32340);
    EXPECT_EQ(shown.Browser()->Title(), "Page");
  });
  GoBrowser(root + "page.htm", true);
  EXPECT_TRUE(seen);
}

// F10 presses "Sess Vars": the session scan runs over the current folder for the
// current document's type, and the page it wrote shows through the local server.
// Without a scan the button is greyed and F10 does nothing.
TEST_F(PreviewServerTest, F10ShowsTheSessionPageThroughTheServer) {
  OpenFile("page.php", "<?php session_start(); ?>\r\n");
  LocalServerRoot = root;
  std::vector<std::string> scans;
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    EXPECT_FALSE(shown.SessBtn->isEnabled());
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(shown.Browser()->Widget(), &f10);
    EXPECT_TRUE(f10.isAccepted());
    EXPECT_EQ(shown.Browser()->Title(), "Page");
  });
  GoBrowser(root + "page.htm", true);
  ASSERT_TRUE(seen);

  // The scan of the session names stands in here for the one of the site tools:
  // what is tested is that F10 runs it and shows what it wrote.
  SetSessionScan([&](const std::string& folder, const std::string& extension,
                     const std::function<void(const std::string&)>& scanning) {
    scans.push_back(folder + "|" + extension);
    scanning("Scanning...  1");
    std::ofstream(root + "$$Sess$$.php")
        << "<title>Session Variables</title><?php session_start(); echo count($_SESSION); ?>";
    return root + "$$Sess$$.php";
  });
  seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    ASSERT_TRUE(shown.SessBtn->isEnabled());
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(shown.Browser()->Widget(), &f10);
    ASSERT_TRUE(ShowsPage(shown, "Session Variables"));
    Port(shown);
    EXPECT_EQ(ScriptAnswer(shown, "document.body.textContent"), "0");
    EXPECT_FALSE(shown.Scanning->isVisible());
  });
  GoBrowser(root + "page.htm", true);
  EXPECT_TRUE(seen);
  EXPECT_EQ(scans, std::vector<std::string>{CurrentFolder + "|.PHP"});
  SetSessionScan(nullptr);
}

// With the scan the program installs, F10 on a PHP page shows the session page as
// php serves it: a fresh session holds no variables.
TEST_F(PreviewServerTest, F10ShowsTheRealSessionPage) {
  OpenFile("page.php", "<?php session_start(); ?>\r\n");
  LocalServerRoot = root;
  SetSessionScan([](const std::string& folder, const std::string& extension,
                    const std::function<void(const std::string&)>& scanning) {
    return SessionScan(folder, extension, nullptr, scanning);
  });
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Page"));
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(shown.Browser()->Widget(), &f10);
    ASSERT_TRUE(ShowsPage(shown, "Session Variables"));
    EXPECT_NE(ScriptAnswer(shown, "document.body.textContent").find("No session variables."),
              std::string::npos);
  });
  GoBrowser(root + "page.htm", true);
  EXPECT_TRUE(seen);
  SetSessionScan(nullptr);
}

}  // namespace
}  // namespace quorrel
