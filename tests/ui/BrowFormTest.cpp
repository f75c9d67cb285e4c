// The preview browser on the real page view: a real site with a blank and "#" in
// its folder's name, the caption that follows the page, links and the history,
// the address list and the hint strip; which browser GoBrowser picks; and the
// window reached from the menus of the main window.
#include "ui/publish/BrowForm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QtCore/qtestsupport_core.h>
#include <filesystem>
#include <fstream>

#include "commands/PreviewRules.h"
#include "platform/Desktop.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Sound.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ModalForm.h"
#include "support/PreviewPage.h"
#include "support/RecordedArguments.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "ui/platform/BrowserControl.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::kPageMs;
using test::ScriptAnswer;
using test::ShowsPage;
using test::SiteTestFolder;
using test::WaitFor;
using test::WhenShown;

class BrowFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = SiteTestFolder() + "preview/";
    fs::create_directories(site);
    owner = std::make_unique<QWidget>();
    owner->setGeometry(100, 80, 900, 700);
    form = CreateBrowForm(owner.get());
    for (const char* name : {"BrowserO", "BrowserD", "Smartphone", "Landscape", "UseIIS"}) {
      MainMenu().SetChecked(name, false);
    }
    MainMenu().SetChecked("BrowserI", true);
    NotInSite = false;
    SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    SetShellOpener([this](const std::string& target) {
      launched.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    owner.reset();
    SetSoundPlayer(nullptr);
    SetShellOpener(nullptr);
    fs::remove_all(SiteTestFolder());
  }
  std::string site;
  std::unique_ptr<QWidget> owner;
  TBrowForm* form = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> launched;
};

// A copy of a real site in a folder whose name holds a blank and "#": the page
// loads, the caption follows it, a link and "<" go there and back, and "<" on the
// first page only buzzes.
TEST_F(BrowFormTest, ARealSiteLoadsFollowsLinksAndGoesBack) {
  const std::string folder = site + "x #1 y/";
  fs::copy("/usr/share/doc/libxslt1-dev/html", folder, fs::copy_options::recursive);
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "libxslt"));
    EXPECT_EQ(ScriptAnswer(shown, "document.title"), "libxslt");
    EXPECT_EQ(shown.windowTitle(), "libxslt");
    EXPECT_FALSE(shown.TopOpen());
    EXPECT_EQ(shown.LocName->text(), "index.html");
    EXPECT_EQ(shown.LocURL->statusTip(),
              QUrl::fromLocalFile(QString::fromStdString(folder + "index.html")).toDisplayString());

    shown.Browser()->RunScript("document.querySelector('a[href=\"intro.html\"]').click()", {});
    ASSERT_TRUE(ShowsPage(shown, "Introduction"));
    EXPECT_TRUE(WaitFor([&] { return shown.windowTitle() == "Introduction"; }, kPageMs));

    shown.BackBtn->click();
    ASSERT_TRUE(ShowsPage(shown, "libxslt"));
    EXPECT_TRUE(sounds.empty());

    shown.BackBtn->click();
    EXPECT_EQ(sounds, std::vector<std::string>{"Buzzer"});
    QTest::qWait(0);
    EXPECT_EQ(shown.Browser()->Title(), "libxslt");
    EXPECT_TRUE(ShowsPage(shown, "libxslt"));

    shown.FwdBtn->click();
    ASSERT_TRUE(ShowsPage(shown, "Introduction"));
    EXPECT_EQ(sounds.size(), 1u);

    // Esc in the page closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(shown.Browser()->Widget(), &esc);
    EXPECT_FALSE(shown.isVisible());
  });
  GoBrowser(folder + "index.html", true);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
  // The address heads the list's history.
  ASSERT_FALSE(form->History().empty());
  EXPECT_EQ(form->History().front(), folder + "index.html");
}

// A link to a missing page is refused with its message and the page stays.
TEST_F(BrowFormTest, AMissingLinkTargetIsRefusedAndThePageStays) {
  std::ofstream(site + "a.htm") << "<title>A</title><a id=l href=\"gone.htm\">x</a>";
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "A"));
    shown.Browser()->RunScript("document.getElementById('l').click()", {});
    ASSERT_TRUE(WaitFor([&] { return !Dialogs().Calls().empty(); }, kPageMs));
    EXPECT_EQ(Dialogs().Last().text, "File not found.\r" + site + "gone.htm");
    EXPECT_EQ(shown.Browser()->Title(), "A");
  });
  GoBrowser(site + "a.htm", true);
  EXPECT_TRUE(seen);
}

// Enter in the address list goes to the address typed; leaving the list puts it
// at the top of the history.
TEST_F(BrowFormTest, EnterInTheAddressListGoesThere) {
  std::ofstream(site + "a.htm") << "<title>A</title>";
  std::ofstream(site + "b b.htm") << "<title>B</title>";
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "A"));
    QLineEdit* edit = shown.URLList->lineEdit();
    edit->setText(QString::fromStdString(site + "b b.htm"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    ASSERT_TRUE(ShowsPage(shown, "B"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(shown.History().front(), site + "b b.htm");
    EXPECT_EQ(shown.URLList->itemText(0).toStdString(), site + "b b.htm");
  });
  GoBrowser(site + "a.htm", true);
  EXPECT_TRUE(seen);
}

// A page outside any site is shown from a copy in the temporary folder; a copy
// that cannot be written is reported.
TEST_F(BrowFormTest, PagesOutsideASiteShowFromATemporaryCopy) {
  std::ofstream(site + "a.htm") << "<title>Outside</title>";
  NotInSite = true;
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
    ASSERT_TRUE(ShowsPage(shown, "Outside"));
    EXPECT_EQ(shown.Browser()->Url(), ViewUrl(TempFolder() + "Temp.htm"));
  });
  GoBrowser(site + "a.htm", true);
  EXPECT_TRUE(seen);

  fs::remove(TempFolder() + "Temp.htm");
  fs::create_directories(TempFolder() + "Temp.htm/x");
  seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm&) {
    ASSERT_TRUE(WaitFor([&] { return !Dialogs().Calls().empty(); }, kPageMs));
    EXPECT_EQ(Dialogs().Last().text, "Could not create file\r" + TempFolder() + "Temp.htm");
  });
  GoBrowser(site + "a.htm", true);
  EXPECT_TRUE(seen);
  fs::remove_all(TempFolder() + "Temp.htm");
}

// A style sheet asks only for a reload, and there is no page to reload in a fresh
// window.
TEST_F(BrowFormTest, AStyleSheetWithoutAPageShownSaysSo) {
  std::ofstream(site + "s.css") << "p { color: red }";
  bool seen = false;
  WhenShown<TBrowForm>(seen, [&](TBrowForm&) {
    ASSERT_TRUE(WaitFor([&] { return !Dialogs().Calls().empty(); }, kPageMs));
    EXPECT_EQ(Dialogs().Last().text, NoCurrentPageMessage);
  });
  GoBrowser(site + "s.css", true);
  EXPECT_TRUE(seen);
}

TEST_F(BrowFormTest, TheAddressListWidensWhileDroppedDown) {
  form->resize(800, 500);
  form->show();
  form->URLList->addItem("one");
  form->URLList->showPopup();
  EXPECT_EQ(form->URLList->width(), form->contentsRect().width() - 30);
  form->URLList->hidePopup();
  EXPECT_EQ(form->URLList->width(), 193);
  form->hide();
}

// Pointing at a label shows its hint as written; a click copies up to the first
// blank. The list's Delete selects the first entry left.
TEST_F(BrowFormTest, TheHintStripShowsAndCopiesAndDeleteKeepsTheFirstEntry) {
  form->resize(800, 500);
  form->show();
  form->LocURL->setStatusTip("file:///a&b/x.htm more words");
  QStatusTipEvent tip(form->LocURL->statusTip());
  QApplication::sendEvent(form->LocURL, &tip);
  EXPECT_TRUE(form->LocHint->isVisible());
  EXPECT_EQ(form->LocHint->text(), "file:///a&b/x.htm more words");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), form->LocHint->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form->LocHint, &press);
  EXPECT_EQ(Desktop().ClipboardText(), "file:///a&b/x.htm");
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text, "file:///a&b/x.htm\rcopied to clipboard");
  EXPECT_EQ(Dialogs().Last().timeoutMs, 2000);
  QStatusTipEvent none("");
  QApplication::sendEvent(form->LocURL, &none);
  EXPECT_FALSE(form->LocHint->isVisible());

  form->History() = {"a", "b", "c"};
  form->URLList->addItems({"a", "b", "c"});
  form->URLList->setCurrentIndex(1);
  form->DelURLClick();
  EXPECT_EQ(form->History(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(form->URLList->count(), 2);
  EXPECT_EQ(form->URLList->currentText(), "a");
  form->hide();
}

// The top panel opens when the mouse reaches the strip and closes in its lowest
// part.
TEST_F(BrowFormTest, TheTopPanelOpensAtTheEdgeAndClosesNearItsFoot) {
  form->resize(800, 500);
  form->show();
  EXPECT_FALSE(form->TopOpen());
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 0), form->TopPanel->mapToGlobal(QPointF(100, 0)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form->TopPanel, &move);
  EXPECT_TRUE(form->TopOpen());
  EXPECT_EQ(form->TopPanel->height(), 33);
  QMouseEvent high(QEvent::MouseMove, QPointF(100, 20), form->TopPanel->mapToGlobal(QPointF(100, 20)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form->TopPanel, &high);
  EXPECT_TRUE(form->TopOpen());
  QMouseEvent low(QEvent::MouseMove, QPointF(100, 30), form->TopPanel->mapToGlobal(QPointF(100, 30)),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(form->TopPanel, &low);
  EXPECT_FALSE(form->TopOpen());
  EXPECT_EQ(form->TopPanel->height(), 1);
  form->hide();
}

// Which browser shows the address, and the phone sizes of the preview.
TEST_F(BrowFormTest, GoBrowserPicksTheBrowserAndThePreviewSize) {
  std::ofstream(site + "p.htm") << "<title>P</title>";
  struct Case {
    const char* name;
    bool smartphone, landscape;
    QSize size;
  } cases[] = {
      {"main window's place", false, false, QSize(900, 700)},
      {"smartphone", true, false, QSize(391, 600)},
      {"landscape", true, true, QSize(600, 391)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu().SetChecked("Smartphone", c.smartphone);
    MainMenu().SetChecked("Landscape", c.landscape);
    bool seen = false;
    WhenShown<TBrowForm>(seen, [&](TBrowForm& shown) {
      EXPECT_EQ(shown.geometry().size(), c.size);
      if (c.smartphone) {
        // Centred, give or take the rounding of an odd size.
        const QPoint offset = shown.geometry().center() - shown.screen()->availableGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
      } else {
        EXPECT_EQ(shown.geometry().topLeft(), owner->geometry().topLeft());
      }
    });
    GoBrowser(site + "p.htm", true);
    EXPECT_TRUE(seen);
  }
  EXPECT_TRUE(launched.empty());

  // "Default" hands the address to the desktop.
  MainMenu().SetChecked("BrowserI", false);
  MainMenu().SetChecked("BrowserD", true);
  GoBrowser(site + "p.htm", true);
  EXPECT_EQ(launched, std::vector<std::string>{site + "p.htm"});

  // "Other" with a program starts it with the address as one argument.
  const std::string pipe = site + "args";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string program = site + "my browser";
  std::ofstream(program) << "#!/bin/sh\n" << test::ArgumentRecorderScript(pipe);
  fs::permissions(program, fs::perms::owner_all);
  MainMenu().SetChecked("BrowserD", false);
  MainMenu().SetChecked("BrowserO", true);
  OtherBrowserPath = program;
  GoBrowser(site + "a b.htm?x=1", true);
  EXPECT_EQ(test::RecordedArguments(pipe), std::vector<std::string>{site + "a b.htm?x=1"});
  EXPECT_TRUE(EndProcess(LastStartedPid()));
  EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
}  // namespace quorrel
