// The file-list form on the real main window: File | Open Tab, Open and Next, and
// Link (F4) with nothing selected, as the user reaches them; the mask, the root one
// level up, Grab and the platform's open dialog from the form's own buttons; and
// Upload from the list's pop-up menu against a real FTP server.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/CompositionRoot.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"
#include "publish/Connection.h"
#include "publish/OpenRoot.h"
#include "publish/OpenUnit.h"
#include "publish/SiteFileList.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/FtpServer.h"
#include "support/PlatformKeys.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "ui/publish/OpenForm.h"

namespace quorrel {
namespace {

using test::Dialogs;

std::string Page(const std::string& title) {
  return "<html>\n<head>\n<title>" + title +
         "</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";
}

// The lines of the form's list as the user sees them, in Windows-1252.
std::vector<std::string> Lines(const TOpenForm& open) {
  std::vector<std::string> lines;
  for (int row = 0; row < open.FileList->count(); ++row) {
    lines.push_back(QStringToAnsi(open.FileList->item(row)->text()));
  }
  return lines;
}

int RowOf(const TOpenForm& open, const std::string& line) {
  const std::vector<std::string> lines = Lines(open);
  for (size_t row = 0; row < lines.size(); ++row) {
    if (lines[row] == line) return static_cast<int>(row);
  }
  return -1;
}

// A double click on a row, as the mouse makes it.
void DoubleClick(QListWidget* list, int row) {
  QWidget* viewport = list->viewport();
  const QPoint at = list->visualItemRect(list->item(row)).center();
  const QPoint global = viewport->mapToGlobal(at);
  struct Step {
    QEvent::Type type;
    Qt::MouseButtons held;
  } steps[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
               {QEvent::MouseButtonRelease, Qt::NoButton},
               {QEvent::MouseButtonDblClick, Qt::LeftButton},
               {QEvent::MouseButtonRelease, Qt::NoButton}};
  for (const Step& step : steps) {
    QMouseEvent event(step.type, at, global, Qt::LeftButton, step.held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
}

const std::string kRaquo = "\xBB";

class OpenFormTest : public test::ShownWindowTest {
 protected:
  OpenFormTest() : ShownWindowTest("open-form/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    open = CreateOpenForm(form.get());
    test::WriteFile(site + "news/item.htm", Page("News item"));
    test::WriteFile(site + "style.css", "p { color: red }\n");
    test::WriteFile(site + "pic.png", "\x89PNG\r\n");
    OpenFile("index.htm", Page("Home"));
  }
  void TearDown() override {
    driver.stop();
    SetOpenForm(nullptr);
    ShownWindowTest::TearDown();
  }
  // Acts on the form each time it has shown and finished listing; act returns
  // false once it has closed the form or started another listing.
  void WhileListed(std::function<void(TOpenForm&)> act) {
    driver.setInterval(5);
    QObject::disconnect(acting);
    acting = QObject::connect(&driver, &QTimer::timeout, [this, act] {
      if (!open->isVisible() || busy) return;
      if (!open->FileMsg->text().endsWith("(Total)") || open->FileList->count() == 0) return;
      busy = true;
      act(*open);
      busy = false;
    });
    driver.start();
  }
  void Choose(const char* item) {
    QAction* action = form->Action(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }
  std::string Status() const { return QStringToAnsi(form->StatusPanel(MessagePanel)->text()); }

  TOpenForm* open = nullptr;
  QTimer driver;
  QMetaObject::Connection acting;
  bool busy = false;
};

TEST_F(OpenFormTest, OpenTabListsTheSiteAndADoubleClickOpensTheEntryInATab) {
  std::string rootShown;
  std::vector<std::string> shown;
  int selected = -1;
  WhileListed([&](TOpenForm& f) {
    rootShown = QStringToAnsi(f.RootDir->currentText());
    shown = Lines(f);
    selected = f.FileList->currentRow();
    driver.stop();
    DoubleClick(f.FileList, RowOf(f, "news/ item.htm " + kRaquo + " News item"));
  });
  Choose("OpenTab");
  EXPECT_EQ(rootShown, site);
  EXPECT_EQ(shown, (std::vector<std::string>{" index.htm " + kRaquo + " Home", " style.css",
                                             "news/ item.htm " + kRaquo + " News item"}));
  EXPECT_EQ(selected, 0) << "the current document's entry";
  EXPECT_FALSE(open->isVisible());
  EXPECT_EQ(CurrentFileName, site + "news/item.htm");
  EXPECT_EQ(form->PC()->count(), 2);

  // Next goes on from the entry chosen; after the last it says so and stays.
  Choose("NextFile");
  EXPECT_TRUE(FileListEnded);
  EXPECT_EQ(CurrentFileName, site + "news/item.htm");
  EXPECT_NE(Status().find("\x95\x95\x95 End of file list \x95\x95\x95"), std::string::npos)
      << Status();
}

TEST_F(OpenFormTest, OpenWithEnterReplacesTheDocumentAndCancelKeepsIt) {
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.CancelBtn->click();
  });
  Choose("Open");
  EXPECT_EQ(CurrentFileName, site + "index.htm");

  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.FileList->setCurrentRow(RowOf(f, " style.css"));
    test::PressKey(f.FileList, Qt::Key_Return);
  });
  Choose("Open");
  EXPECT_EQ(CurrentFileName, site + "style.css");
  EXPECT_EQ(form->PC()->count(), 1);
}

TEST_F(OpenFormTest, F4WithNothingSelectedLinksThePageChosenWithItsTitle) {
  EXPECT_EQ(form->Action("Link")->shortcut(), QKeySequence(Qt::Key_F4));
  // The caret after the paragraph's "x": an editor position counts a line end once.
  const std::string text = CurrentEditor->GetText();
  const size_t offset = text.find("x</p>") + 1;
  CurrentEditor->Select(offset - std::count(text.begin(), text.begin() + offset, '\r'), 0);
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.FileList->setCurrentRow(RowOf(f, "news/ item.htm " + kRaquo + " News item"));
    f.OpenBtn->click();
  });
  test::PressKey(Editor(), Qt::Key_F4);
  QApplication::processEvents();
  EXPECT_NE(CurrentEditor->GetText().find("<p>x<A Href=\"news/item.htm\">News item</A></p>"),
            std::string::npos)
      << CurrentEditor->GetText();
}

TEST_F(OpenFormTest, TheMaskTheRootOneLevelUpAndGrab) {
  int step = 0;
  std::vector<std::vector<std::string>> lists;
  QString maskColour, emptyMaskColour;
  WhileListed([&](TOpenForm& f) {
    switch (step++) {
      case 0:
        f.FileMask->setText("*.css");  // lists again once the typing stops
        break;
      case 1:
        lists.push_back(Lines(f));
        maskColour = f.FileMask->palette().color(QPalette::Base).name();
        f.FileMask->clear();
        emptyMaskColour = f.FileMask->palette().color(QPalette::Base).name();
        f.RootDir->setEditText(AnsiToQString(site + "news"));
        f.ListBtn->click();
        break;
      case 2:
        lists.push_back(Lines(f));
        lists.push_back({QStringToAnsi(f.RootDir->currentText())});
        f.UpLevel->click();
        break;
      case 3:
        lists.push_back(Lines(f));
        driver.stop();
        f.GrabBtn->click();
        break;
    }
  });
  Choose("Open");
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{" style.css"}));
  EXPECT_EQ(maskColour, "#ffff8c");
  EXPECT_EQ(emptyMaskColour, "#ffffff");
  EXPECT_EQ(lists[1], (std::vector<std::string>{" item.htm " + kRaquo + " News item"}));
  EXPECT_EQ(lists[2], (std::vector<std::string>{site + "news/"}));
  EXPECT_EQ(lists[3].size(), 3u);
  EXPECT_FALSE(open->isVisible());
  // Grab leaves the list in an "Untitled" document and opens nothing else.
  EXPECT_EQ(CurrentFileName.rfind("Untitled", 0), 0u) << CurrentFileName;
  EXPECT_EQ(CurrentEditor->GetText(), "index.htm\r\nstyle.css\r\nnews/item.htm\r\n");
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(OpenFormTest, SubDirsListsTheRootAloneAndIsTheMenusOption) {
  ASSERT_TRUE(MainMenu().Checked("SubDirs"));
  int step = 0;
  std::vector<std::vector<std::string>> lists;
  WhileListed([&](TOpenForm& f) {
    lists.push_back(Lines(f));
    if (step++ == 0) {
      f.SubDirs->click();
    } else {
      driver.stop();
      f.CancelBtn->click();
    }
  });
  Choose("Open");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].size(), 3u);
  EXPECT_EQ(lists[1], (std::vector<std::string>{" index.htm " + kRaquo + " Home", " style.css"}));
  EXPECT_FALSE(MainMenu().Checked("SubDirs"));
  MainMenu().SetChecked("SubDirs", true);
}

TEST_F(OpenFormTest, CancelDuringAScanStopsItSaysSoAndSounds) {
  for (int i = 0; i < 200; ++i) test::WriteFile(site + "many/f" + std::to_string(i) + ".txt", "x");
  MainMenu().SetChecked("ShowTitles", false);
  std::vector<std::string> sounds;
  SetSoundPlayer([&](const std::string& name) { sounds.push_back(name); });
  open->show();
  open->RootDir->setEditText(AnsiToQString(site + "many"));
  // Pressed as soon as the scan first lets the screen follow it.
  QTimer::singleShot(0, open, [this] { open->CancelBtn->click(); });
  open->ListClick();
  SetSoundPlayer(nullptr);
  MainMenu().SetChecked("ShowTitles", true);
  EXPECT_EQ(open->FileMsg->text(), "Files:  1 (interrupted)");
  EXPECT_EQ(sounds, (std::vector<std::string>{"SystemHand"}));
  EXPECT_LT(open->FileList->count(), 200);
  EXPECT_FALSE(open->isVisible());
}

TEST_F(OpenFormTest, ThePlatformOpenDialogChoosesAFileAndItsFolderBecomesTheRoot) {
  Dialogs().AnswerPath(site + "news/item.htm");
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.WinOpen->click();
  });
  Choose("OpenTab");
  EXPECT_EQ(Dialogs().PathCalls().back().call.title, "File to be opened");
  EXPECT_EQ(CurrentFileName, site + "news/item.htm");
  EXPECT_EQ(SiteFileList.root, site + "news/");
}

TEST_F(OpenFormTest, TheListsItemsAndTheRootsDeleteAreOffered) {
  for (const char* name : {"DelItem", "RenItem"}) {
    QAction* item = open->ListMenu->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->isEnabled()) << name;
  }
  EXPECT_TRUE(open->RootMenu->findChild<QAction*>("DelRoot")->isEnabled());
  EXPECT_TRUE(open->UploadItem->isEnabled());
  EXPECT_EQ(open->WinOpen->toolTip(), "Standard Windows Open Dialogue");
  EXPECT_EQ(open->UpLevel->toolTip(), "Up One Level");
}

// Typing in the root box: a folder path and the first letters of a sub-folder,
// which no history entry begins with, offer the matching sub-folders in the
// drop-down, the first shown with its untyped part selected so that typing goes
// on; Backspace only deletes; Enter lists the folder and it joins the history.
TEST_F(OpenFormTest, TheRootBoxOffersTheSubFoldersOfTheFolderTyped) {
  for (const char* folder : {"notes", "Nova", "pics"})
    std::filesystem::create_directories(site + folder);
  test::WriteFile(site + "notes/todo.txt", "x\r\n");
  struct Seen {
    QString text, selected;
    QStringList items;
    bool dropped = false;
  };
  std::vector<Seen> seen;
  std::vector<std::string> listed;
  bool listFocused = false;
  int step = 0;
  WhileListed([&](TOpenForm& f) {
    QLineEdit* edit = f.RootDir->lineEdit();
    auto look = [&] {
      QStringList items;
      for (int i = 0; i < f.RootDir->count(); ++i) items.push_back(f.RootDir->itemText(i));
      seen.push_back(
          {edit->text(), edit->selectedText(), items, f.RootOffers->popup()->isVisible()});
    };
    if (step++ == 0) {
      edit->setFocus();
      f.RootDir->setEditText(AnsiToQString(site));
      edit->end(false);
      test::PressKey(edit, Qt::Key_N, Qt::NoModifier, "n");
      look();
      test::PressKey(edit, Qt::Key_O, Qt::NoModifier, "o");
      look();
      test::PressKey(edit, Qt::Key_Backspace);
      look();
      test::PressKey(edit, Qt::Key_T, Qt::NoModifier, "t");
      look();
      f.RootOffers->popup()->hide();
      test::PressKey(edit, Qt::Key_Return);
    } else {
      listed = Lines(f);
      listFocused = QApplication::focusWidget() == f.FileList;
      driver.stop();
      f.CancelBtn->click();
    }
  });
  Choose("Open");
  auto items = [&](const Seen& one) {
    std::vector<std::string> names;
    for (const QString& item : one.items) names.push_back(QStringToAnsi(item).substr(site.size()));
    return names;
  };
  auto text = [&](const Seen& one) { return QStringToAnsi(one.text).substr(site.size()); };
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(items(seen[0]), (std::vector<std::string>{"news", "notes", "Nova"}));
  EXPECT_EQ(text(seen[0]), "news");
  EXPECT_EQ(seen[0].selected.toStdString(), "ews");
  EXPECT_TRUE(seen[0].dropped);
  EXPECT_EQ(items(seen[1]), (std::vector<std::string>{"notes", "Nova"}));
  EXPECT_EQ(text(seen[1]), "notes");
  EXPECT_EQ(seen[1].selected.toStdString(), "tes");
  EXPECT_EQ(text(seen[2]), "no") << "Backspace deletes and offers nothing back";
  EXPECT_EQ(seen[2].selected.toStdString(), "");
  EXPECT_EQ(text(seen[3]), "notes");
  EXPECT_EQ(listed, (std::vector<std::string>{" todo.txt"}));
  EXPECT_TRUE(listFocused) << "Enter gives the list the focus";
  EXPECT_EQ(SiteFileList.root, site + "notes/");
  ASSERT_FALSE(RootHistory().empty());
  EXPECT_EQ(RootHistory().front(), site + "notes/");
}

// Choosing an offer from the drop-down lists that folder at once; a root half
// typed when the form is left with Esc gives way to the newest root listed.
TEST_F(OpenFormTest, AnOfferChosenFromTheDropDownIsListedAndEscDropsAHalfTypedRoot) {
  for (const char* folder : {"notes", "Nova"}) std::filesystem::create_directories(site + folder);
  test::WriteFile(site + "notes/todo.txt", "x\r\n");
  std::vector<std::string> listed;
  int step = 0;
  WhileListed([&](TOpenForm& f) {
    QLineEdit* edit = f.RootDir->lineEdit();
    if (step++ == 0) {
      edit->setFocus();
      f.RootDir->setEditText(AnsiToQString(site));
      edit->end(false);
      test::PressKey(edit, Qt::Key_N, Qt::NoModifier, "n");
      test::PressKey(edit, Qt::Key_O, Qt::NoModifier, "o");
      QAbstractItemView* offers = f.RootOffers->popup();
      ASSERT_TRUE(offers->isVisible());
      const QModelIndex nova = offers->model()->index(1, 0);
      ASSERT_EQ(QStringToAnsi(nova.data().toString()), site + "Nova");
      offers->setCurrentIndex(offers->model()->index(0, 0));
      test::PressKey(offers, Qt::Key_Return);
    } else {
      driver.stop();
      listed = Lines(f);
      edit->setFocus();
      f.RootDir->setEditText(AnsiToQString(site + "half-typed"));
      test::PressKey(edit, Qt::Key_Escape);
    }
  });
  Choose("Open");
  EXPECT_EQ(listed, (std::vector<std::string>{" todo.txt"}));
  EXPECT_EQ(SiteFileList.root, site + "notes/");
  EXPECT_FALSE(open->isVisible());
  EXPECT_EQ(QStringToAnsi(open->RootDir->currentText()), site + "notes/");
}

// Enter on a blank or missing root says so and keeps the box; Cancel with a bad
// root puts the last good one back without a word; the root box's Delete removes
// the selected history entry.
TEST_F(OpenFormTest, TheRootBoxRefusesABadRootAndCancelPutsTheGoodOneBack) {
  std::vector<std::string> messages;
  size_t callsBeforeCancel = 0;
  QStringList itemsAfterDelete;
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    QLineEdit* edit = f.RootDir->lineEdit();
    edit->setFocus();
    for (const std::string& bad : {std::string(), site + "gone"}) {
      f.RootDir->setEditText(AnsiToQString(bad));
      test::PressKey(edit, Qt::Key_Return);
      messages.push_back(Dialogs().Last().text);
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.FileList->count(), 0);
    // Delete: the selected entry leaves the box and the history.
    f.RootDir->setCurrentIndex(0);
    f.RootMenu->findChild<QAction*>("DelRoot")->trigger();
    for (int i = 0; i < f.RootDir->count(); ++i) itemsAfterDelete.push_back(f.RootDir->itemText(i));
    f.RootDir->setEditText(AnsiToQString(site + "gone"));
    callsBeforeCancel = Dialogs().Calls().size();
    f.CancelBtn->click();
  });
  RootHistory() = {site + "news/", site};
  Choose("Open");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], MessageText("Root directory cannot be blank."));
  EXPECT_EQ(messages[1],
            MessageText(site + "gone does not exist.\rPlease specify a valid root directory"));
  EXPECT_EQ(itemsAfterDelete, (QStringList{AnsiToQString(site + "news/")}));
  EXPECT_EQ(Dialogs().Calls().size(), callsBeforeCancel) << "Cancel is silent";
  EXPECT_EQ(RootHistory(), (std::vector<std::string>{site + "news/"}));
  EXPECT_EQ(QStringToAnsi(open->RootDir->currentText()), site + "news/");
}

// Alt+Up in the list lists one level up; Shift+Insert keeps the entries that begin
// with the clipboard's text.
TEST_F(OpenFormTest, AltUpAndShiftInsertInTheList) {
  std::filesystem::create_directories(site + "www");
  test::WriteFile(site + "www/index.htm", Page("Home"));
  test::WriteFile(site + "www/style.css", "p {}\n");
  std::vector<std::vector<std::string>> lists;
  int step = 0;
  WhileListed([&](TOpenForm& f) {
    switch (step++) {
      case 0:
        f.RootDir->setEditText(AnsiToQString(site + "www/"));
        f.ListBtn->click();
        break;
      case 1:
        lists.push_back(Lines(f));
        QGuiApplication::clipboard()->setText("sty");
        f.FileList->setFocus();
        test::PressKey(f.FileList, Qt::Key_Insert, Qt::ShiftModifier);
        lists.push_back(Lines(f));
        test::PressKey(f.FileList, Qt::Key_Up, Qt::AltModifier);
        break;
      default:
        lists.push_back({QStringToAnsi(f.RootDir->currentText())});
        driver.stop();
        f.CancelBtn->click();
    }
  });
  Choose("Open");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{" index.htm " + kRaquo + " Home", " style.css"}));
  EXPECT_EQ(lists[1], (std::vector<std::string>{" style.css"}));
  EXPECT_EQ(lists[2], (std::vector<std::string>{site}));
}

// File > Rename: the file takes the new name, the pages linking to it follow on
// request, and the tab, the window's caption and OpenFiles follow the document,
// which keeps its unsaved edits.
TEST_F(OpenFormTest, RenameFromTheFileMenuMovesTheFileAndTheTabFollowsIt) {
  test::WriteFile(site + "links.htm", "<a href=\"index.htm\">home</a>\n");
  CurrentEditor->SetModified(true);
  Dialogs().AnswerText("home.htm");
  Dialogs().Answer(mrYes);
  Choose("RenameF");
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].caption, "Rename file");
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "New name:");
  EXPECT_FALSE(std::filesystem::exists(site + "index.htm"));
  EXPECT_EQ(test::ReadFile(site + "home.htm"), Page("Home"));
  EXPECT_EQ(test::ReadFile(site + "links.htm"), "<a href=\"home.htm\">home</a>\n");
  EXPECT_EQ(CurrentFileName, site + "home.htm");
  EXPECT_EQ(OpenFiles()[static_cast<size_t>(CurrentEditor->Tag())], site + "home.htm");
  EXPECT_EQ(form->PC()->tabText(form->PC()->currentIndex()).toStdString(), "home.htm");
  EXPECT_TRUE(CurrentEditor->Modified());
  EXPECT_TRUE(SiteFileList.rescanOnShow);
}

TEST_F(OpenFormTest, RenameRefusesANameThatLeavesTheFolderAndKeepsAnUnchangedOne) {
  for (const char* typed : {"index.htm", "../index.htm", ".."}) {
    SCOPED_TRACE(typed);
    Dialogs().AnswerText(typed);
    Choose("RenameF");
    EXPECT_TRUE(std::filesystem::exists(site + "index.htm"));
    EXPECT_EQ(CurrentFileName, site + "index.htm");
  }
  EXPECT_FALSE(std::filesystem::exists(site + "../index.htm"));
  EXPECT_EQ(Dialogs().UncentredTexts().size(), 2u);
}

// File > Delete on a document with unsaved edits: No keeps the file and the edits
// flagged; Yes puts the file in the trash of the test's home, and only then is the
// document taken as unmodified.
TEST_F(OpenFormTest, DeleteFromTheFileMenuAsksAndPutsTheFileInTheTrash) {
  const std::string trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
      "/Trash/files/";
  std::filesystem::create_directories(trash);
  std::filesystem::remove(trash + "index.htm");
  CurrentEditor->SetModified(true);
  Dialogs().Answer(mrNo);
  Choose("DeleteF");
  EXPECT_EQ(Dialogs().Last().text, "Delete file\r\n" + site + "index.htm");
  EXPECT_TRUE(std::filesystem::exists(site + "index.htm"));
  EXPECT_TRUE(CurrentEditor->Modified());

  Dialogs().Answer(mrYes);
  Choose("DeleteF");
  EXPECT_FALSE(std::filesystem::exists(site + "index.htm"));
  EXPECT_EQ(test::ReadFile(trash + "index.htm"), Page("Home"));
  EXPECT_FALSE(CurrentEditor->Modified());
  EXPECT_NE(Status().find("Deleted"), std::string::npos) << Status();
  std::filesystem::remove(trash + "index.htm");
}

// F2 and Del in the list rename and delete the selected entry's file, and the list
// is made afresh.
TEST_F(OpenFormTest, F2AndDelInTheListRenameAndDeleteTheSelectedFile) {
  std::vector<std::string> afterRename, afterDelete;
  int step = 0;
  WhileListed([&](TOpenForm& f) {
    if (step == 0) {
      step = 1;
      f.FileList->setCurrentRow(RowOf(f, " style.css"));
      Dialogs().AnswerText("main.css");
      test::PressKey(f.FileList, Qt::Key_F2);
    } else if (step == 1) {
      step = 2;
      afterRename = Lines(f);
      f.FileList->setCurrentRow(RowOf(f, " main.css"));
      Dialogs().Answer(mrYes);
      test::PressKey(f.FileList, Qt::Key_Delete);
    } else {
      afterDelete = Lines(f);
      driver.stop();
      f.CancelBtn->click();
    }
  });
  Choose("Open");
  EXPECT_EQ(afterRename, (std::vector<std::string>{" index.htm " + kRaquo + " Home", " main.css",
                                                   "news/ item.htm " + kRaquo + " News item"}));
  EXPECT_EQ(afterDelete, (std::vector<std::string>{" index.htm " + kRaquo + " Home",
                                                   "news/ item.htm " + kRaquo + " News item"}));
  EXPECT_FALSE(std::filesystem::exists(site + "main.css"));
  EXPECT_EQ(CurrentFileName, site + "index.htm");
}

// A file renamed in the list while it is open in a tab that is not the current
// one: that tab follows the file, the current document stays as it was.
TEST_F(OpenFormTest, ARenamedFileOpenInAnotherTabIsFollowed) {
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    DoubleClick(f.FileList, RowOf(f, " style.css"));
  });
  Choose("OpenTab");
  ASSERT_EQ(form->PC()->count(), 2);
  ASSERT_EQ(CurrentFileName, site + "style.css");
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.FileList->setCurrentRow(RowOf(f, " index.htm " + kRaquo + " Home"));
    Dialogs().AnswerText("home.htm");
    Dialogs().Answer(mrNo);
    test::PressKey(f.FileList, Qt::Key_F2);
    f.CancelBtn->click();
  });
  Choose("Open");
  EXPECT_TRUE(std::filesystem::exists(site + "home.htm"));
  EXPECT_EQ(OpenFiles(), (std::vector<std::string>{site + "home.htm", site + "style.css"}));
  EXPECT_EQ(form->PC()->tabText(0).toStdString(), "home.htm");
  EXPECT_EQ(CurrentFileName, site + "style.css");
}

// Typing I then N keeps the entries whose name or title begins so, in either case,
// the first selected; Backspace brings the whole list back.
TEST_F(OpenFormTest, TypingInTheListKeepsTheEntriesBeginningSoAndBackspaceListsAgain) {
  test::WriteFile(site + "other.htm", Page("inner workings"));
  test::WriteFile(site + "Ink.css", "p { color: black }\n");
  std::vector<std::string> typedI, typedIN, back;
  int selected = -1;
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.FileList->setFocus();
    test::PressKey(f.FileList, Qt::Key_I, Qt::ShiftModifier, "I");
    typedI = Lines(f);
    test::PressKey(f.FileList, Qt::Key_N, Qt::NoModifier, "n");
    typedIN = Lines(f);
    selected = f.FileList->currentRow();
    test::PressKey(f.FileList, Qt::Key_Backspace);
    back = Lines(f);
    f.CancelBtn->click();
  });
  Choose("Open");
  const std::vector<std::string> whole = {" index.htm " + kRaquo + " Home", " Ink.css",
                                          " other.htm " + kRaquo + " inner workings", " style.css",
                                          "news/ item.htm " + kRaquo + " News item"};
  EXPECT_EQ(typedI, (std::vector<std::string>{" index.htm " + kRaquo + " Home", " Ink.css",
                                              " other.htm " + kRaquo + " inner workings",
                                              "news/ item.htm " + kRaquo + " News item"}));
  EXPECT_EQ(typedIN, (std::vector<std::string>{" index.htm " + kRaquo + " Home", " Ink.css",
                                               " other.htm " + kRaquo + " inner workings"}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(back, whole);
}

// "*" moves to the mask box holding "*"; "/" to the root box holding "/", the list
// cleared.
TEST_F(OpenFormTest, StarAndSlashInTheListMoveToTheMaskAndTheRootBox) {
  std::string mask, root;
  bool maskFocused = false, rootFocused = false;
  int rowsAfterSlash = -1;
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    f.FileList->setFocus();
    test::PressKey(f.FileList, Qt::Key_Asterisk, Qt::ShiftModifier, "*");
    mask = QStringToAnsi(f.FileMask->text());
    maskFocused = QApplication::focusWidget() == f.FileMask;
    f.FileList->setFocus();
    test::PressKey(f.FileList, Qt::Key_Slash, Qt::NoModifier, "/");
    root = QStringToAnsi(f.RootDir->currentText());
    rootFocused = f.RootDir->isAncestorOf(QApplication::focusWidget()) ||
                  QApplication::focusWidget() == f.RootDir;
    rowsAfterSlash = f.FileList->count();
    f.CancelBtn->click();
  });
  Choose("Open");
  EXPECT_EQ(mask, "*");
  EXPECT_TRUE(maskFocused);
  EXPECT_EQ(root, "/");
  EXPECT_TRUE(rootFocused);
  EXPECT_EQ(rowsAfterSlash, 0);
}

// The hint of the entry under the mouse: its path, date and size.
TEST_F(OpenFormTest, TheEntryUnderTheMouseHintsItsPathDateAndSize) {
  test::WriteFile(site + "news/item.htm", std::string(2048, 'x'));
  QString hint;
  WhileListed([&](TOpenForm& f) {
    driver.stop();
    QListWidgetItem* item = f.FileList->item(RowOf(f, "news/ item.htm"));
    if (!item) item = f.FileList->item(f.FileList->count() - 1);
    const QPoint at = f.FileList->visualItemRect(item).center();
    QMouseEvent move(QEvent::MouseMove, at, f.FileList->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.FileList->viewport(), &move);
    hint = item->toolTip();
    f.CancelBtn->click();
  });
  Choose("Open");
  const std::string shown = QStringToAnsi(hint);
  ASSERT_TRUE(shown.starts_with(" news/item.htm:  ")) << shown;
  EXPECT_TRUE(shown.ends_with("  2048 B ")) << shown;
}

// Upload from the list's pop-up menu sends the selected file to its place on a
// real FTP server.
class OpenFormUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(ConnectedStateVariable, "1", 1);
    ASSERT_TRUE(server_.Running()) << server_.Problem();
    site_ = test::SiteTestFolder() + "open-upload/";
    std::filesystem::remove_all(site_);
    std::filesystem::create_directories(site_);
    std::filesystem::create_directories(server_.Root() + "public_html/news");
    SettingsIni = std::make_unique<TIniFile>(test::SiteTestFolder() + "settings.ini");
    form_ = std::make_unique<TWebForm>();
    SetMainWindow(form_.get());
    InstallHandlers();
    AppPhase = PhaseRunning;
    ServerPort = server_.Port();
    test::WriteServerDetails(site_, server_);
    SetOnline(true);
    open_ = CreateOpenForm(form_.get());
  }
  void TearDown() override {
    SetOpenForm(nullptr);
    ResetConnection();
    EXPECT_TRUE(QTest::qWaitFor([] { return ConnectThreadsRunning() == 0; }, 15000));
    QApplication::processEvents();
    test::CloseTestWindow(form_);
    unsetenv(ConnectedStateVariable);
  }

  test::FtpServer server_;
  std::unique_ptr<TWebForm> form_;
  TOpenForm* open_ = nullptr;
  std::string site_;
};

TEST_F(OpenFormUploadTest, UploadFromTheListSendsTheSelectedFile) {
  test::WriteFile(site_ + "public_html/index.htm", Page("Home"));
  test::WriteFile(site_ + "public_html/news/item.css", "p { color: red }\n");
  Dialogs().AnswerPath(site_ + "public_html/index.htm");
  QAction* openTab = form_->Action("OpenTab");
  SetOpenForm(nullptr);  // the page comes in through the open dialog
  openTab->trigger();
  ASSERT_EQ(CurrentFileName, site_ + "public_html/index.htm");
  SetOpenForm(open_);
  QTimer driver;
  driver.setInterval(5);
  bool done = false;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (done || !open_->isVisible() || !open_->FileMsg->text().endsWith("(Total)")) return;
    done = true;
    driver.stop();
    open_->FileList->setCurrentRow(RowOf(*open_, "news/ item.css"));
    Q_EMIT open_->FileList->customContextMenuRequested(QPoint(1, 1));
    open_->ListMenu->hide();
    open_->UploadItem->trigger();
    open_->CancelBtn->click();
  });
  driver.start();
  openTab->trigger();
  ASSERT_TRUE(done);
  // Sent, and condensed on the way as every upload is.
  EXPECT_EQ(test::ReadFile(server_.Root() + "public_html/news/item.css"), "p{ color:red }");
}

// File > Delete on a page of a site with a server: after the trash, "Delete copy on
// server?" and Yes deletes the server copy; a page the server does not have is not
// asked about.
TEST_F(OpenFormUploadTest, DeleteFromTheFileMenuDeletesTheServerCopyOnYes) {
  test::WriteFile(site_ + "public_html/index.htm", Page("Home"));
  test::WriteFile(site_ + "public_html/local.htm", Page("Local"));
  test::WriteFile(server_.Root() + "public_html/index.htm", Page("Home"));
  Dialogs().AnswerPath(site_ + "public_html/index.htm");
  SetOpenForm(nullptr);  // the page comes in through the open dialog
  form_->Action("OpenTab")->trigger();
  ASSERT_EQ(CurrentFileName, site_ + "public_html/index.htm");
  Dialogs().Answer({mrYes, mrYes});
  form_->Action("DeleteF")->trigger();
  EXPECT_EQ(Dialogs().Texts(),
            (std::vector<std::string>{"Delete file\r\n" + site_ + "public_html/index.htm",
                                      "Delete copy on server?"}));
  EXPECT_FALSE(std::filesystem::exists(site_ + "public_html/index.htm"));
  EXPECT_FALSE(std::filesystem::exists(server_.Root() + "public_html/index.htm"));

  Dialogs().AnswerPath(site_ + "public_html/local.htm");
  form_->Action("OpenTab")->trigger();
  ASSERT_EQ(CurrentFileName, site_ + "public_html/local.htm");
  const size_t asked = Dialogs().Texts().size();
  Dialogs().Answer(mrYes);
  form_->Action("DeleteF")->trigger();
  EXPECT_FALSE(std::filesystem::exists(site_ + "public_html/local.htm"));
  EXPECT_EQ(Dialogs().Texts().size(), asked + 1) << Dialogs().Texts().back();
}
}  // namespace
}  // namespace quorrel
