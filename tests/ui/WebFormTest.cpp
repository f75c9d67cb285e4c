// The main window on real widgets: the menu bar drawn from the menu model, tabs
// with real editors, start-up from a command line, a second running program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "commands/StartUp.h"
#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/Instances.h"
#include "platform/Paths.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "ui/platform/TabEditor.h"
#include "ui/shell/Marker.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// Lets events run until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 2000) {
  // The timer starts before the first check, so time spent inside the condition counts toward
  // timeoutMs, and a condition that already holds returns true without running any events.
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    // The time is checked only after the condition has failed, so a condition that turns true on
    // the last pass still wins; with the default, a condition still false after about two seconds
    // returns false.
    if (timer.elapsed() > timeoutMs) return false;
    // Each pass processes pending events for at most 20 ms before checking the condition again, so
    // queued work such as menu rebuilds can finish.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Each test gets a fresh TWebForm registered as the main window and a site folder under the test
// home; TearDown destroys the form first and then removes the folder and the Quorrel.Ini in the
// documents folder, so an ini written by one test is not seen by the next.
class WebFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = test::TestHome() + "uisite/";
    fs::create_directories(site);
    form = std::make_unique<TWebForm>();
    SetMainWindow(form.get());
  }
  void TearDown() override {
    form.reset();
    fs::remove_all(site);
    fs::remove(DocumentsFolder() + "Quorrel.Ini");
  }
  // Binary mode keeps the given "\r\n" line ends unchanged; the full path is returned so it can be
  // passed as a start parameter.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(site + name, std::ios::binary) << text;
    return site + name;
  }
  std::string site;
  std::unique_ptr<TWebForm> form;
};

// Only visible top-level actions are compared, so menus the model hides, such as ABCMenu and
// Sections checked at the end, are absent from the list.
TEST_F(WebFormTest, TheMenuBarShowsTheMenuModel) {
  QStringList titles;
  for (QAction* action : form->menuBar()->actions()) {
    if (action->isVisible()) titles << action->text();
  }
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Text", "&Validation", "&Web", "&Options",
                                 "View", "&Set", "&PHP/ASP", "&Help"}));
  QAction* find = form->Action("Find");
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->objectName(), "Find");
  EXPECT_EQ(find->text(), "&Find");
  EXPECT_EQ(find->shortcut(), QKeySequence("Ctrl+F"));
  EXPECT_FALSE(find->isEnabled()) << "a command not built yet is shown disabled";
  QAction* option = form->Action("CheckRefs");
  // CheckRefs is a checkable option that is enabled and checked in a fresh form.
  EXPECT_TRUE(option->isEnabled());
  EXPECT_TRUE(option->isCheckable());
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(form->Menu("ValidationMenu")->objectName(), "ValidationMenu");
  // In a Qt action text "&&" shows a single ampersand, so the menu reads Check "&" with no
  // mnemonic on it.
  EXPECT_EQ(form->Action("CheckAmp")->text(), "Check \"&&\"");
  EXPECT_FALSE(form->Action("ABCMenu")->isVisible());
  EXPECT_FALSE(form->Action("Sections")->isVisible());
}

TEST_F(WebFormTest, ModelChangesReachTheScreenAndChoicesReachTheModel) {
  MainMenu().SetCaption("Zoom", "Zoom:   120%");
  EXPECT_EQ(form->Action("Zoom")->text(), "Zoom:   120%");
  MainMenu().SetVisible("ABCMenu", true);
  EXPECT_TRUE(form->Action("ABCMenu")->isVisible());
  std::string ran;
  // The handler records CurrentCommand while it runs, so the check shows the command name is set
  // to the action's name before the handler is called.
  MainMenu().SetHandler("Find", [&](const TMenuItem&) { ran = CurrentCommand; });
  EXPECT_TRUE(form->Action("Find")->isEnabled()) << "built commands can be chosen";
  form->Action("Find")->trigger();
  EXPECT_EQ(ran, "Find");
  // An option is toggled once, however the menu and the model both keep its state.
  form->Action("SmartQuotes")->trigger();
  // After a single trigger, the model and the action must agree that the option is checked.
  EXPECT_TRUE(MainMenu().Checked("SmartQuotes"));
  EXPECT_TRUE(form->Action("SmartQuotes")->isChecked());
  // A radio item chosen again stays checked.
  form->Action("BrowserI")->trigger();
  EXPECT_TRUE(MainMenu().Checked("BrowserI"));
  EXPECT_TRUE(form->Action("BrowserI")->isChecked());
  // Choosing BrowserD unchecks BrowserI, so the two behave as one exclusive group.
  form->Action("BrowserD")->trigger();
  EXPECT_FALSE(form->Action("BrowserI")->isChecked());
}

TEST_F(WebFormTest, RunTimeMenusAreRebuilt) {
  TMenuItem item;
  item.name = "Recent0";
  item.caption = "&0  a.htm";
  MainMenu().AddItem("Recent", std::move(item));
  // The rebuild is awaited with WaitFor rather than checked at once, so the test also holds when
  // the menu is rebuilt from queued events.
  ASSERT_TRUE(WaitFor([&] { return form->Action("Recent0") != nullptr; }));
  // Exactly one action, so the Recent menu of a fresh form held none before the item was added.
  EXPECT_EQ(form->Menu("Recent")->actions().size(), 1);
  MainMenu().ClearItems("Recent");
  ASSERT_TRUE(WaitFor([&] { return form->Action("Recent0") == nullptr; }));
  EXPECT_TRUE(form->Menu("Recent")->actions().isEmpty());
}

TEST_F(WebFormTest, StartUpOpensTheNamedDocumentsInTabs) {
  Write("some.html", "<!DOCTYPE html>\r\n<html>\r\n<p>Hi</p>\r\n</html>\r\n");
  Write("other.css", "body {\r\n  color: navy;\r\n}\r\n");
  fs::path previous = fs::current_path();
  // The relative names in StartParameters are meant to be found in the current folder, so the site
  // folder is made current only while FormActivate runs and is restored straight after.
  fs::current_path(site);
  StartParameters = {"some.html", "other.css"};
  FormActivate();
  fs::current_path(previous);
  QTabWidget* pc = form->PC();
  ASSERT_EQ(pc->count(), 2);
  EXPECT_EQ(pc->tabText(0), "some.html");
  EXPECT_EQ(pc->tabText(1), "other.css");
  // Both named documents are opened in order, and the last one, other.css, is the current tab.
  EXPECT_EQ(pc->currentIndex(), 1);
  // The title joins the current document's full path with the program name and version.
  EXPECT_EQ(form->windowTitle().toStdString(),
            site + "other.css - Quorrel v. " QUORREL_VERSION ", 16-Jun-26");
  // other.css has three "\r\n"-ended lines, hence "3 lines" in the info panel.
  EXPECT_NE(form->StatusPanel(InfoPanel)->text().indexOf("3 lines"), -1);
  EXPECT_TRUE(form->isVisible());
  auto* editor = dynamic_cast<TTabEditor*>(pc->widget(1));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetText(), "body {\r\n  color: navy;\r\n}\r\n");
  EXPECT_FALSE(editor->Modified());

  // A click on the first tab makes its document current.
  pc->setCurrentIndex(0);
  EXPECT_EQ(CurrentFileName, site + "some.html");
  EXPECT_TRUE(IsHtml);
  // CurrentText holds the document with "\n" line ends, while the editor's GetText at 331 keeps
  // "\r\n".
  EXPECT_EQ(CurrentText, "<!DOCTYPE html>\n<html>\n<p>Hi</p>\n</html>\n");
  form->Action("NextTab")->trigger();
  EXPECT_EQ(pc->currentIndex(), 1);
  // CurrentExt is held upper-case with its dot.
  EXPECT_EQ(CurrentExt, ".CSS");
}

TEST_F(WebFormTest, LongNamesAndAmpersandsInTabs) {
  std::string path = Write("abcdefghijklm.html", "<p>x</p>\r\n");
  Write("R&D.txt", "x\r\n");
  StartParameters = {path, site + "R&D.txt"};
  FormActivate();
  // "abcdefghijklm" has 13 letters, so the tab shows its first 8, then "...", then "html"; the
  // tooltip keeps the full path.
  EXPECT_EQ(form->PC()->tabText(0), "abcdefgh...html");
  EXPECT_EQ(form->PC()->tabToolTip(0).toStdString(), path);
  // TabCaption keeps the plain name; the tab text doubles the ampersand so Qt shows it instead of
  // taking it as a mnemonic.
  EXPECT_EQ(form->TabCaption(1), "R&D.txt");
  EXPECT_EQ(form->PC()->tabText(1), "R&&D.txt") << "shown with its ampersand";
}

TEST_F(WebFormTest, MarkersAndBusyCursor) {
  // There are ten markers, digits 0 to 9, each a hidden 12x16 child of the tab widget with a red
  // label showing its digit.
  for (int digit = 0; digit < 10; ++digit) {
    TMarker* marker = form->Marker(digit);
    EXPECT_EQ(marker->parent(), form->PC());
    EXPECT_EQ(marker->size(), QSize(12, 16));
    EXPECT_TRUE(marker->isHidden());
    EXPECT_EQ(marker->Label()->text(), QString::number(digit));
    EXPECT_EQ(marker->Label()->palette().color(QPalette::Window), QColor(Qt::red));
  }
  std::string path = Write("a.txt", "x\r\n");
  StartParameters = {path};
  FormActivate();
  QWidget* shown = dynamic_cast<TTabEditor*>(form->PC()->widget(0))->ControlWidget();
  // BeginBusy sets an override cursor and stops updates of the current editor's widget; StdCursor
  // undoes both.
  BeginBusy();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(shown->updatesEnabled());
  StdCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(shown->updatesEnabled());
}

TEST_F(WebFormTest, ATabTooManyIsRefused) {
  // Exactly MaxTabs tabs are accepted; one more throws EAbort and leaves the count unchanged.
  for (int i = 0; i < MaxTabs; ++i) NewDocumentTab(site + std::to_string(i) + ".txt");
  EXPECT_EQ(form->PC()->count(), MaxTabs);
  EXPECT_THROW(NewDocumentTab(site + "more.txt"), EAbort);
  EXPECT_EQ(form->PC()->count(), MaxTabs);
}

// The program itself, started as a second process on the offscreen platform.
class RunningProgram {
 public:
  // Starts the program that sits beside the test binary; start returns at once, and Started waits
  // for the process to run.
  explicit RunningProgram(const QStringList& arguments) {
    process_.setProgram(QCoreApplication::applicationDirPath() + "/quorrel");
    process_.setArguments(arguments);
    process_.start();
  }
  // Killing and waiting in the destructor ends the process even when an assertion leaves the test
  // early.
  ~RunningProgram() {
    process_.kill();
    process_.waitForFinished();
  }
  // waitForStarted uses Qt's default limit of 30 seconds.
  bool Started() { return process_.waitForStarted(); }
  void Kill() {
    process_.kill();
    process_.waitForFinished();
  }

 private:
  QProcess process_;
};

TEST_F(WebFormTest, ASecondInstanceDoesNotAskTheCrashQuestion) {
  ASSERT_TRUE(fs::exists(QCoreApplication::applicationDirPath().toStdString() + "/quorrel"))
      << "the program is not built beside the tests";
  std::string path = Write("a.txt", "text\r\n");
  {
    // Running "1" records a previous run that did not end properly, the case in which start-up
    // asks the crash question; the block ends the ini object before the program is started.
    TIniFile ini(DocumentsFolder() + "Quorrel.Ini");
    ini.WriteString("System", "Running", "1");
    ini.WriteString("System", "Version", QUORREL_VERSION);
  }
  RunningProgram first({QString::fromStdString(path)});
  ASSERT_TRUE(first.Started());
  // The first instance is listed once its window exists.
  ASSERT_TRUE(WaitFor([] { return OtherLiveInstances() == 1; }, 20000));
  // With no start parameters, this start opens no documents and only its instance check matters.
  StartParameters.clear();
  FormActivate();
  EXPECT_TRUE(test::Dialogs().Calls().empty()) << "another instance runs: no crash question";

  // Once that instance has gone (even without a word), the next start asks.
  first.Kill();
  EXPECT_EQ(OtherLiveInstances(), 0);
  // Reset state and a new main window let FormActivate run as on a new start.
  test::ResetAllState();
  auto second = std::make_unique<TWebForm>();
  SetMainWindow(second.get());
  {
    TIniFile ini(DocumentsFolder() + "Quorrel.Ini");
    // Running is set again so that this start sees an unfinished previous run.
    ini.WriteString("System", "Running", "1");
  }
  // mrNo answers the question that is expected to come.
  test::Dialogs().Answer(mrNo);
  FormActivate();
  EXPECT_EQ(test::Dialogs().Last().text,
            "Quorrel did not terminate properly.  Start with no files open?");
}

}  // namespace
}  // namespace quorrel
