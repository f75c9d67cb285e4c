// The Sections list on real widgets: F11 and F12 through a style sheet's rules,
// the list of an ABC file's tunes filtered by typed keys, and Enter choosing one.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "commands/CompositionRoot.h"
#include "commands/OpenDocs.h"
#include "edit/Sections.h"
#include "platform/IniFile.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/TestEnvironment.h"
#include "ui/platform/TabEditor.h"
#include "ui/shell/SectionsList.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own main window and its own folder under the test home, holding
// a settings file and the opened documents; TearDown deletes the folder.
class SectionsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = test::TestHome() + "sections-list/";
    fs::create_directories(site);
    SettingsIni = std::make_unique<TIniFile>(site + "settings.ini");
    form = std::make_unique<TWebForm>();
    SetMainWindow(form.get());
    InstallSectionCommands();
    form->resize(900, 600);
    form->show();
    form->activateWindow();
    // Type sends keys to whichever widget has focus, so the tests need the window active; if it is
    // not active within 2000 ms, the test stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 2000));
    AppPhase = 1;
  }
  void TearDown() override {
    form.reset();
    SetMainWindow(nullptr);
    fs::remove_all(site);
  }
  // Writes the text in binary mode so the \r\n line ends reach the editor unchanged, opens the
  // file in a tab, and returns that tab's text control once its area has focus.
  TTextControl* Open(const std::string& name, const std::string& text) {
    std::ofstream(site + name, std::ios::binary) << text;
    OpenThis(site + name);
    PCChange();
    TTextControl* rich = &dynamic_cast<TTabEditor*>(form->PC()->currentWidget())->Control();
    rich->Area()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rich->Area()->hasFocus(); }, 2000));
    // What the idle pass does first: the list built quietly shows its menu item.
    SectionsClick("");
    return rich;
  }
  // Sends a press and a release straight to the focused widget, then runs the event loop so any
  // queued work finishes before the next check; function keys leave text empty.
  void Type(int key, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  }
  // Returns an empty list when no list exists, so the comparisons fail instead of crashing.
  QStringList Captions() {
    TSectionsList* list = form->SectionsList();
    return list ? list->Captions() : QStringList();
  }

  std::string site;
  std::unique_ptr<TWebForm> form;
};

// Three rules, with a blank line before .note; F12 from offset 0 stops at h1 and then at .note,
// and a third F12 goes to the end, where three characters read back as "". F11 then walks back
// through the same stops.
TEST_F(SectionsListTest, F12AndF11WalkTheRulesOfAStyleSheet) {
  const std::string css = "body { margin: 0 }\r\nh1 { color: red }\r\n\r\n.note { x: 1 }\r\n";
  TTextControl* rich = Open("site.css", css);
  ASSERT_TRUE(form->Action("Sections")->isVisible());
  rich->Select(0, 0);
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    Type(Qt::Key_F12);
    // The first three characters at the caret show which rule's start F12 landed on.
    visited.push_back(rich->TextRange(rich->SelStart(), 3));
  }
  EXPECT_EQ(visited, std::vector<std::string>({"h1 ", ".no", ""})) << "then the end";
  Type(Qt::Key_F11);
  EXPECT_EQ(rich->TextRange(rich->SelStart(), 3), ".no");
  Type(Qt::Key_F11);
  EXPECT_EQ(rich->TextRange(rich->SelStart(), 3), "h1 ");
}

// Typed letters match anywhere in a title and ignore case: "g" drops only Alpha, and "gl" also
// drops Galway. Enter then chooses the first caption left.
TEST_F(SectionsListTest, TypedKeysFilterTheTunesAndEnterChoosesOne) {
  const std::string abc =
      "X:1\r\nT:Alpha\r\nK:C\r\nX:2\r\nT:The Globe\r\nK:C\r\nX:3\r\nT:Glory Reel\r\nK:D\r\n"
      "X:4\r\nT:Galway\r\nK:G\r\n";
  TTextControl* rich = Open("tunes.abc", abc);
  form->Action("Sections")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(form->SectionsBoxShowing());
  EXPECT_EQ(Captions(), QStringList({"Alpha", "The Globe", "Glory Reel", "Galway"}));
  EXPECT_TRUE(form->SectionsBoxFocused());
  // The first caption is highlighted, white on the highlight colour.
  TSectionsList* list = form->SectionsList();
  EXPECT_EQ(list->Highlighted(), 0);
  EXPECT_EQ(list->TextColour(0), QColor(Qt::white));
  EXPECT_EQ(list->Background(0), QColor(0x60, 0x88, 0xC0));
  EXPECT_EQ(list->TextColour(1), QColor(Qt::black));

  Type(Qt::Key_G, "g");
  EXPECT_EQ(Captions(), QStringList({"The Globe", "Glory Reel", "Galway"}));
  Type(Qt::Key_L, "l");
  EXPECT_EQ(Captions(), QStringList({"The Globe", "Glory Reel"})) << "GL keeps The Globe";
  ASSERT_TRUE(form->SectionsBoxFocused());
  Type(Qt::Key_Return, "\r");
  EXPECT_FALSE(form->SectionsBoxShowing());
  // The caret must sit at the X:2 header of The Globe, the first remaining caption, given as a
  // byte offset into the written text.
  EXPECT_EQ(TextOffsetOf(rich->SelStart()), abc.find("X:2"));
}

// Hovering over the third label highlights it, and releasing the button there chooses X:3.
TEST_F(SectionsListTest, TheMouseHighlightsACaptionAndAClickChoosesIt) {
  const std::string abc = "X:1\r\nT:One\r\nK:C\r\nX:2\r\nT:Two\r\nK:C\r\nX:3\r\nT:Three\r\nK:D\r\n";
  TTextControl* rich = Open("three.abc", abc);
  form->Action("Sections")->trigger();
  TSectionsList* list = form->SectionsList();
  ASSERT_NE(list, nullptr);
  QWidget* canvas = list->widget();
  const QPointF at = list->LabelRect(2).center();
  QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  EXPECT_EQ(list->Highlighted(), 2);
  // Only the highlighted caption changes its background; the other two keep the same one.
  EXPECT_EQ(list->Background(0), list->Background(1)) << "the others in the button colour";
  QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &release);
  EXPECT_FALSE(form->SectionsBoxShowing());
  EXPECT_EQ(TextOffsetOf(rich->SelStart()), abc.find("X:3"));
}

}  // namespace
}  // namespace quorrel
