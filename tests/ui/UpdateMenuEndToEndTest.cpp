// "Update Menu" on the real program with its real dialog: the confirmation shows the
// menu's lines cut as the dialog cuts them, OK runs the pages and lists them, and
// Cancel writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/CodePage.h"
#include "shell/MenuModel.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/sitebuild/MenuForm.h"
#include "validate/SiteCss.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// Wraps a menu fragment in a minimal page, so the menu sits in the body just before one paragraph.
std::string Page(const std::string& menu) {
  return "<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n" + menu +
         "\n<p>x</p>\n</body>\n</html>\n";
}

// An anchor of 93 characters, with seventy "l" characters in its href. The confirmation shows only
// its first 61 characters followed by "...".
const std::string kLong = "<a href=\"" + std::string(70, 'l') + ".htm\">Long</a>";

class UpdateMenuEndToEndTest : public test::ReportWindowTest {
 protected:
  UpdateMenuEndToEndTest() : ReportWindowTest("menu/") {}
  void SetUp() override {
    // index.htm holds the menu to copy, which is Home plus the long link. about.htm holds a
    // different menu for the update to replace.
    OpenSite({{"index.htm", Page("<menu><a href=\"index.htm\">Home</a>" + kLong + "</menu>")},
              {"about.htm", Page("<menu><a href=\"index.htm\">Old</a></menu>")},
              {"style.css", ".ThisMenu {\n}\n"}});
    MainMenu().SetChecked("ValSave", false);
    MainMenu().SetChecked(SensibleCssOption, false);
    CreateMenuForm(form.get());
  }
  // Acts on the dialog each time it shows.
  void WhenShown(std::function<void(TMenuForm&)> step) {
    // The run lets events through before the dialog opens: wait for it.
    auto* timer = new QTimer(qApp);
    // Polls every 5 ms until the active modal widget is a visible TMenuForm. Stopping the timer
    // before step runs keeps it from firing again while step clicks. deleteLater waits for the
    // event loop, so this lambda and its captured step stay valid until it returns.
    QObject::connect(timer, &QTimer::timeout, qApp, [this, step, timer] {
      auto* shown = qobject_cast<TMenuForm*>(QApplication::activeModalWidget());
      if (!shown || !shown->isVisible()) return;
      timer->deleteLater();
      timer->stop();
      // Titles are appended in the order the dialogs appear, and the tests compare that sequence.
      seen.push_back(QStringToAnsi(shown->windowTitle()));
      step(*shown);
    });
    timer->start(5);
  }
  std::vector<std::string> seen;
};

TEST_F(UpdateMenuEndToEndTest, OkRunsThePagesAndListsThem) {
  std::string confirmation, results;
  // Starts true, so the later EXPECT_FALSE passes only if the handler ran and read the policy.
  bool verticalBar = true;
  WhenShown([&](TMenuForm& form) {
    confirmation = QStringToAnsi(form.MiniMenu->toPlainText());
    verticalBar = form.MiniMenu->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    EXPECT_EQ(form.InfoLab->text().toStdString(), "Copy this menu to all files?");
    // Registered before OK is clicked, so a fresh timer catches the results dialog that follows.
    WhenShown([&](TMenuForm& done) {
      results = QStringToAnsi(done.MiniMenu->toPlainText());
      done.OKBtn->click();
    });
    form.OKBtn->click();
  });
  Choose("UpMenu");
  EXPECT_EQ(seen, (std::vector<std::string>{"Confirm update to main menu", "Files processed"}));
  EXPECT_EQ(confirmation, "<menu>\n<a href=\"index.htm\">Home</a>\n" + kLong.substr(0, 61) + "...");
  EXPECT_FALSE(verticalBar);
  // Matches the file name, padded to a column, followed by its state; on failure the whole list is
  // printed.
  EXPECT_NE(results.find("about.htm                                      Updated"),
            std::string::npos)
      << results;
  EXPECT_NE(test::ReadFile(site + "about.htm").find("<menu><a href=\"index.htm\">Home</a>" + kLong),
            std::string::npos);
}

TEST_F(UpdateMenuEndToEndTest, CancelWritesNothing) {
  const std::string before = test::ReadFile(site + "about.htm");
  WhenShown([](TMenuForm& form) { form.CancelBtn->click(); });
  Choose("UpMenu");
  EXPECT_EQ(seen, std::vector<std::string>{"Confirm update to main menu"});
  EXPECT_EQ(test::ReadFile(site + "about.htm"), before);
  // Cancel writes no backup either, not only no change to the page.
  EXPECT_FALSE(fs::exists(site + "about.htm.Bak"));
}

}  // namespace
}  // namespace quorrel
