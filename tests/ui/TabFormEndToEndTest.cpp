// Web > "Update table" on the real program: the grid form opened on the table at
// the caret, coloured by row kind and class, a cell edited and saved back into the
// page, and Esc on a changed grid asking first.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "platform/CodePage.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/sitebuild/TabForm.h"

namespace quorrel {
namespace {

const char kPage[] =
    "<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n<p>Before</p>\n"
    "<table>\n<tr><th>Name</th><th>Kind</th></tr>\n"
    "<tr><td>Reel</td><td Class=C_Music>Dance</td></tr>\n</table>\n</body>\n</html>\n";

class TabFormEndToEndTest : public test::ReportWindowTest {
 protected:
  TabFormEndToEndTest() : ReportWindowTest("tables/") {}
  void SetUp() override { InstallTabForm(); }
  void TearDown() override {
    SetTableForm(nullptr);
    ReportWindowTest::TearDown();
  }
  // Acts on the form once it shows.
  void WhenShown(std::function<void(TTabForm&)> step) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [this, step, timer] {
      auto* shown = qobject_cast<TTabForm*>(QApplication::activeModalWidget());
      if (!shown || !shown->isVisible()) return;
      timer->deleteLater();
      timer->stop();
      caption = QStringToAnsi(shown->windowTitle());
      step(*shown);
      if (shown->isVisible()) shown->done(0);  // never left open by a failed step
    });
    timer->start(5);
  }
  static std::string Text(TTabForm& form, int row, int column) {
    return QStringToAnsi(form.Grid->item(row, column)->text());
  }
  std::string caption;
};

TEST_F(TabFormEndToEndTest, TheGridOfTheTableAtTheCaret) {
  OpenSite({{"page.htm", kPage}});
  QColor header, data, music;
  std::vector<std::string> cells;
  WhenShown([&](TTabForm& form) {
    cells = {Text(form, 1, 1), Text(form, 1, 2), Text(form, 2, 1), Text(form, 2, 3)};
    header = form.Grid->item(1, 2)->background().color();
    data = form.Grid->item(2, 2)->background().color();
    music = form.Grid->item(2, 3)->background().color();
    EXPECT_TRUE(form.Grid->item(1, 2)->font().bold());
    EXPECT_FALSE(form.Grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    form.ExitBtn->click();
  });
  Choose("UpdateTable");
  EXPECT_EQ(caption, "Updating table in " + site + "page.htm");
  EXPECT_EQ(cells, (std::vector<std::string>{"H", "Name", "D", "Dance"}));
  EXPECT_EQ(header, QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(data, QColor(0xFF, 0xFF, 0xCE));
  EXPECT_EQ(music, QColor(0xFF, 0xFF, 0xAE));
  EXPECT_TRUE(test::Dialogs().Calls().empty());
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(TabFormEndToEndTest, EscOnAChangedGridAsksFirst) {
  OpenSite({{"page.htm", kPage}});
  bool stayedOpen = false;
  test::Dialogs().Answer({mrCancel, mrNo});
  WhenShown([&](TTabForm& form) {
    form.Grid->item(2, 2)->setText("Jig");
    form.ExitBtn->click();  // Cancel: the form stays
    stayedOpen = form.isVisible();
    form.ExitBtn->click();  // No: closed, nothing written
  });
  Choose("UpdateTable");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(test::Dialogs().UncentredTexts(),
            (std::vector<std::string>{"Save modified grid?", "Save modified grid?"}));
  GetEditorText();
  EXPECT_EQ(CurrentText, kPage);
}

// A real page of Debian's documentation: a cell edited and saved, the page then
// passing tidy.
TEST_F(TabFormEndToEndTest, ACellOfARealPageSavedBackIntoThePage) {
  const std::string source = "/usr/share/doc/libvorbis-dev/html/libvorbis/overview.html";
  OpenSite({{"overview.htm", test::ReadFile(source)}});
  MainMenu().SetChecked("ValSave", false);
  std::string before;
  WhenShown([&](TTabForm& form) {
    before = Text(form, 1, 2);
    form.Grid->setCurrentCell(1, 2);
    form.Grid->item(1, 2)->setText("Grid-edited heading");
    form.SaveBtn->click();
  });
  Choose("UpdateTable");
  MainMenu().SetChecked("ValSave", true);
  ASSERT_EQ(test::Dialogs().Calls().size(), 1u);  // the message about validation switched off
  EXPECT_NE(test::Dialogs().Calls()[0].text.find("Validate on Save"), std::string::npos);
  GetEditorText();
  EXPECT_NE(CurrentText.find("<TD>Grid-edited heading</TD>"), std::string::npos);
  // The page's footer table holds the same text; the edited table no longer does.
  EXPECT_GT(CurrentText.find(before), CurrentText.find("Grid-edited heading")) << before;
  EXPECT_TRUE(CurrentEditor->Modified());
  test::WriteFile(site + "saved.htm", CurrentText);
  // tidy's status 2 means errors; 1 only warnings.
  const int status = std::system(("tidy -q -e " + site + "saved.htm 2>/dev/null").c_str());
  EXPECT_NE(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace quorrel
