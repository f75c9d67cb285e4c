// The preview browser as the main window's menus reach it: "Login" shows the site's
// login page through the local web server with "?Local=Y", "Control Panel in
// browser" shows the site's control panel in the preview rather than outside, and
// an error while the preview shows closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "commands/LocalPhpServer.h"
#include "platform/Launcher.h"
#include "shell/Commands.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ModalForm.h"
#include "support/PreviewPage.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"
#include "ui/platform/BrowserControl.h"
#include "ui/publish/BrowForm.h"

namespace quorrel {
namespace {

using test::Dialogs;
using test::kPageMs;
using test::WaitFor;
using test::WhenShown;

// Fixture that adds the preview form to the shown main window and records launches instead of
// starting programs; SetUp ticks only BrowserI among the browser choices and unticks UseIIS.
class PreviewMenuTest : public test::ShownWindowTest {
 protected:
  PreviewMenuTest() : ShownWindowTest("preview-menu/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    browser = CreateBrowForm(form.get());
    SetShellOpener([this](const std::string& target) {
      launched.push_back(target);
      return true;
    });
    for (const char* name : {"BrowserO", "BrowserD", "Smartphone", "UseIIS"}) {
      MainMenu().SetChecked(name, false);
    }
    MainMenu().SetChecked("BrowserI", true);
  }
  void TearDown() override {
    // Stops any local server and removes the recorder before the base fixture takes down the
    // window.
    StopLocalServer();
    SetShellOpener(nullptr);
    ShownWindowTest::TearDown();
  }

  TBrowForm* browser = nullptr;
  std::vector<std::string> launched;
};

TEST_F(PreviewMenuTest, LoginShowsTheLoginPageThroughTheLocalServer) {
  // The page puts its "Local" query value into its title, so the title "Login Y" shows the server
  // ran the script with ?Local=Y.
  OpenFile("login.php", "<title>Login <?php echo $_GET['Local']; ?></title>\r\n");
  LocalServerRoot = site;
  // With UseIIS ticked and LocalServerRoot at the site, Login goes through the local server rather
  // than the file.
  MainMenu().SetChecked("UseIIS", true);
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    EXPECT_EQ(shown.URLList->currentText().toStdString(), site + "login.php?Local=Y");
    ASSERT_TRUE(WaitFor([&] { return shown.Browser()->Title() == "Login Y"; }, kPageMs))
        << shown.Browser()->Url();
    const std::string url = shown.Browser()->Url();
    // rfind(…, 0) == 0 tests for a loopback prefix; the last 18 characters are exactly
    // "/login.php?Local=Y".
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - 18), "/login.php?Local=Y");
  });
  Trigger("Login");
  EXPECT_TRUE(seen);
  // Nothing is opened outside the program, and no dialog is raised.
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
}

TEST_F(PreviewMenuTest, ControlPanelInBrowserUsesThePreview) {
  // The control panel page is the CPanel.htm written into the site folder.
  std::ofstream(site + "CPanel.htm") << "<title>Control panel</title>";
  OpenFile("index.htm", "<title>Home</title>\r\n");
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    EXPECT_TRUE(WaitFor([&] { return shown.Browser()->Title() == "Control panel"; }, kPageMs));
    EXPECT_EQ(shown.windowTitle(), "Control panel");
  });
  Trigger("ControlPanelBrowser");
  EXPECT_TRUE(seen);
  EXPECT_TRUE(launched.empty());
}

TEST_F(PreviewMenuTest, AnErrorWhileThePreviewShowsClosesIt) {
  OpenFile("index.htm", "<title>Home</title>\r\n");
  bool seen = false;
  bool openBeforeError = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    openBeforeError = shown.isVisible();
    // The command throws while the preview shows; RunCommand must close the preview and pass the
    // message on to a dialog.
    RunCommand("Test", [] { throw std::runtime_error("Disk full"); });
    EXPECT_FALSE(shown.isVisible());
  });
  // Opening the preview triggers the WhenShown checks; seen and openBeforeError show afterwards
  // that they ran with the form visible.
  GoBrowser(site + "index.htm", true);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(openBeforeError);
  ASSERT_FALSE(Dialogs().Calls().empty());
  EXPECT_NE(Dialogs().Last().text.find("Disk full"), std::string::npos);
}

}  // namespace
}  // namespace quorrel
