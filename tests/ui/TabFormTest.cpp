// The table grid form on a small table: Enter in a cell, a cell of several lines in
// "Update contents", the tool-bar buttons and pop-up items on the grid, and the two
// boxes that close by themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <functional>

#include "commands/FindState.h"
#include "platform/CodePage.h"
#include "platform/UserDialogs.h"
#include "sitebuild/TableGridOps.h"
#include "support/ModalForm.h"
#include "support/ScriptedDialogs.h"
#include "ui/platform/QtDialogs.h"
#include "ui/sitebuild/ExForm.h"
#include "ui/sitebuild/MemoForm.h"
#include "ui/sitebuild/TabForm.h"

namespace quorrel::test {
namespace {

const char kTable[] =
    "<Table>\n<TR><TH>Name</TH><TH>Kind</TH></TR>\n"
    "<TR><TD>Reel</TD><TD>Dance</TD></TR>\n"
    "<TR><TD>Air<br>slow</TD><TD Class=C_Music>Tune</TD></TR>\n</Table>";

// Lets pending events run until done holds (the memo opens after the selection).
void RunUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

class TabFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs().Clear();
    session.caption = "Updating table in page.htm";
    session.grid = GenGrid(kTable, 0, session.tableEnd);
    form = std::make_unique<TTabForm>(session);
    form->show();
  }
  std::string Model(int row, int column) { return session.grid.Cell(row, column).text; }
  std::string Shown(int row, int column) {
    return QStringToAnsi(form->Grid->item(row, column)->text());
  }
  void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
  const DialogCall* LastCall() {
    return Dialogs().Calls().empty() ? nullptr : &Dialogs().Calls().back();
  }

  TTableSession session;
  std::unique_ptr<TTabForm> form;
};

TEST_F(TabFormTest, EnterAddsALineEndToTheCell) {
  form->Grid->setCurrentCell(2, 2);
  Key(form->Grid, Qt::Key_Return);
  EXPECT_EQ(Model(2, 2), "Reel\r\n");
  EXPECT_TRUE(form->GridModified());
  // Now a cell of two lines: no longer edited in place.
  EXPECT_FALSE(form->Grid->item(2, 2)->flags() & Qt::ItemIsEditable);

  // Enter in the in-place editor takes the edit and adds the line end.
  form->Grid->editItem(form->Grid->item(2, 3));
  auto* editor = form->Grid->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Jig");
  Key(editor, Qt::Key_Return);
  EXPECT_EQ(Model(2, 3), "Jig\r\n");
}

TEST_F(TabFormTest, ACellOfSeveralLinesOpensUpdateContents) {
  struct Case {
    const char* what;
    QPushButton* TMemoForm::*button;
    const char* opened;  // the text the box opens with: a final line end added
  };
  const Case cases[] = {{"Save", &TMemoForm::SaveBtn, "Air\nslow\n"},
                        {"Exit", &TMemoForm::ExitBtn, "Air\nslow\nsad Save\n"}};
  for (const Case& c : cases) {
    form->Grid->setCurrentCell(2, 2);
    std::string caption, text;
    bool caretAtEnd = false;
    bool done = false;
    WhenModal<TMemoForm>([&](TMemoForm& memo) {
      caption = QStringToAnsi(memo.windowTitle());
      text = QStringToAnsi(memo.Memo->toPlainText());
      caretAtEnd = memo.Memo->textCursor().atEnd();
      memo.Memo->setPlainText(QString("Air\nslow\nsad ") + c.what + "\n");
      (memo.*c.button)->click();
      done = true;
    });
    form->Grid->setCurrentCell(3, 2);
    RunUntil([&] { return done; });
    EXPECT_EQ(caption, "Update contents") << c.what;
    EXPECT_EQ(text, c.opened) << c.what;
    EXPECT_TRUE(caretAtEnd) << c.what;
    // Both buttons keep the text, its final line end cut again.
    EXPECT_EQ(Model(3, 2), std::string("Air\r\nslow\r\nsad ") + c.what) << c.what;
    EXPECT_EQ(Shown(3, 2), std::string("Air\nslow\nsad ") + c.what) << c.what;
  }
  EXPECT_TRUE(form->GridModified());
}

TEST_F(TabFormTest, ExtraInfoFromUpdateContentsKeepsItOpen) {
  form->Grid->setCurrentCell(2, 2);
  bool stillOpen = false;
  std::vector<std::string> offered;
  bool done = false;
  WhenModal<TMemoForm>([&](TMemoForm& memo) {
    WhenModal<TExForm>([&](TExForm& extra) {
      for (int i = 0; i < extra.ExtraBox->count(); ++i)
        offered.push_back(QStringToAnsi(extra.ExtraBox->itemText(i)));
      extra.ExtraBox->setEditText("Class=C_Scottish");
      extra.OKBtn->click();
    });
    memo.InfoBtn->click();
    stillOpen = memo.isVisible();
    memo.SaveBtn->click();
    done = true;
  });
  form->Grid->setCurrentCell(3, 2);
  RunUntil([&] { return done; });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(offered, GridClassAttributes());
  EXPECT_EQ(session.grid.Cell(3, 2).extra, "Class=C_Scottish");
  EXPECT_EQ(form->Grid->item(3, 2)->background().color(), QColor(0x8C, 0xFF, 0xFF));
  EXPECT_EQ(Model(3, 2), "Air\r\nslow");  // the text as it was
}

TEST_F(TabFormTest, AnEqualsCellSpansFromTheCellAbove) {
  form->Grid->item(3, 3)->setText("=");
  EXPECT_EQ(session.grid.Cell(2, 3).extra, "RowSpan=2");
  form->Grid->item(3, 3)->setText("Tune");
  EXPECT_EQ(session.grid.Cell(2, 3).extra, "");
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST_F(TabFormTest, ToolBarButtonsWorkOnTheCurrentCell) {
  // Sort on the first data column: "Air" comes before "Reel".
  form->Grid->setCurrentCell(2, 2);
  form->SortBtn->click();
  EXPECT_EQ(Model(2, 2), "Air\r\nslow");
  EXPECT_EQ(Model(3, 2), "Reel");
  // Swap: the info box leads through the two clicks.
  form->SwapBtn->click();
  EXPECT_EQ(QStringToAnsi(form->InfoLab->text()), "Click on the first box to be swapped");
  Q_EMIT form->Grid->cellClicked(3, 2);
  EXPECT_EQ(QStringToAnsi(form->InfoLab->text()), "And now the second");
  Q_EMIT form->Grid->cellClicked(2, 3);
  EXPECT_EQ(Model(3, 2), "Tune");
  EXPECT_EQ(session.grid.Cell(3, 2).extra, "Class=C_Music");
  EXPECT_EQ(Model(2, 3), "Reel");
  EXPECT_EQ(form->Grid->currentRow(), 2);
  // All extra asks for the current column's attributes.
  form->Grid->setCurrentCell(2, 3);
  Dialogs().AnswerText("Class=Right");
  form->AllExtraBtn->click();
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "Extra info for entire Kind column -\rblank to remove");
  EXPECT_EQ(QStringToAnsi(form->InfoLab->text()), "Class=Right\r added to all elements.");
  EXPECT_EQ(session.grid.Cell(1, 3).extra, "Class=Right");
  // Ins col after the current column, Del col takes it away again.
  form->InsColBtn->click();
  EXPECT_EQ(form->Grid->columnCount(), 5);
  EXPECT_EQ(form->Grid->columnWidth(4), 70);
  form->Grid->setCurrentCell(2, 4);
  form->DelColBtn->click();
  EXPECT_EQ(form->Grid->columnCount(), 4);
  // The context menu of Ins col: a column right of every column.
  Dialogs().Answer(mrYes);
  Q_EMIT form->InsColBtn->customContextMenuRequested(QPoint(1, 1));
  EXPECT_EQ(Model(1, 3), NewColumnHeading);
  EXPECT_EQ(form->Grid->columnWidth(5), 120);
  // Rows: inserted above and below, moved to the top, deleted.
  form->Grid->setCurrentCell(3, 2);
  form->InsBelowBtn->click();
  EXPECT_EQ(form->Grid->rowCount(), 5);
  EXPECT_EQ(Model(4, 1), "D");
  EXPECT_EQ(form->Grid->currentRow(), 4);
  form->TopBtn->click();
  EXPECT_EQ(Model(1, 1), "D");
  EXPECT_EQ(Model(2, 2), "Name");
  form->DelRowBtn->click();
  EXPECT_EQ(Model(1, 2), "Name");
  EXPECT_EQ(form->Grid->rowCount(), 4);
  EXPECT_TRUE(form->GridModified());
  // A refusal leaves the grid as it was.
  form->Grid->setCurrentCell(2, 1);
  form->SortBtn->click();
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "You can't sort on this column.");
}

TEST_F(TabFormTest, PopupItemsOnTheCurrentCell) {
  form->Grid->setCurrentCell(2, 2);
  form->CopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "Reel");
  QApplication::clipboard()->setText(AnsiToQString(" &#189;"));
  form->PasteClick();
  EXPECT_EQ(Model(2, 2), "Reel \xBD");
  // Clear all asks the first column to clear from.
  Dialogs().AnswerText("3");
  for (QAction* action : form->PopupMenu->actions()) {
    if (action->text() == "Clear all") action->trigger();
  }
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "First column to clear from");
  EXPECT_EQ(Dialogs().Inputs()[0].value, "4");
  EXPECT_EQ(Model(2, 2), "Reel \xBD");
  EXPECT_EQ(Model(2, 3), "");
  EXPECT_EQ(session.grid.Cell(3, 3).extra, "");
  // Extra info edits the current cell's attributes.
  WhenModal<TExForm>([](TExForm& extra) {
    extra.ExtraBox->setEditText("Class=C_Other");
    extra.OKBtn->click();
  });
  form->ExtraInfoClick();
  EXPECT_EQ(session.grid.Cell(2, 2).extra, "Class=C_Other");
}

class TFindAnswerer : public TFindDialog {
 public:
  bool Execute(const TFindRequest& request) override {
    requests.push_back(request);
    FindAnswers.findText = text;
    return true;
  }
  std::string text;
  std::vector<TFindRequest> requests;
};

TEST_F(TabFormTest, FindAndTheTimedMessages) {
  TFindAnswerer finder;
  TFindDialog* before = FindDialog();
  SetFindDialog(&finder);
  finder.text = "TUNE";
  form->FindClick();
  EXPECT_EQ(form->Grid->currentRow(), 3);
  EXPECT_EQ(form->Grid->currentColumn(), 3);
  ASSERT_EQ(finder.requests.size(), 1u);
  EXPECT_EQ(finder.requests[0].caption, "Find");
  EXPECT_EQ(finder.requests[0].helpContext, 31510);
  // F3 goes on from the next cell and finds nothing more.
  form->FindNextClick();
  SetFindDialog(before);
  ASSERT_NE(LastCall(), nullptr);
  EXPECT_EQ(LastCall()->kind, DialogKind::TimedMessage);
  EXPECT_EQ(LastCall()->timeoutMs, 1000);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Not found");
  EXPECT_EQ(form->Grid->currentRow(), 2);
  EXPECT_EQ(form->Grid->currentColumn(), 2);

  // A right click in the kind column.
  Dialogs().Clear();
  form->PopupAt(QPoint(form->Grid->columnViewportPosition(1) + 2, 2));
  ASSERT_NE(LastCall(), nullptr);
  EXPECT_EQ(LastCall()->kind, DialogKind::TimedMessage);
  EXPECT_EQ(LastCall()->timeoutMs, 1000);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Left-click to select cell first.");
}

// On the real boxes: both timed messages go away with nobody clicking.
TEST_F(TabFormTest, TheTimedBoxesCloseByThemselves) {
  TQtDialogs qtDialogs;
  SetUserDialogs(&qtDialogs);
  TFindAnswerer finder;
  TFindDialog* before = FindDialog();
  SetFindDialog(&finder);
  finder.text = "nowhere";
  struct Case {
    const char* text;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Not found", [&] { form->FindClick(); }},
      {"Left-click to select cell first.",
       [&] { form->PopupAt(QPoint(form->Grid->columnViewportPosition(1) + 2, 2)); }},
  };
  for (const Case& c : cases) {
    std::string seen;
    // Watches for the box without touching it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box->objectName() == "TimedMessage") seen = QStringToAnsi(box->text().trimmed());
      }
    });
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    c.run();
    watch.stop();
    EXPECT_EQ(seen, c.text);
    EXPECT_GE(clock.elapsed(), 900) << c.text;
    EXPECT_LT(clock.elapsed(), 10000) << c.text;
  }
  SetFindDialog(before);
  SetUserDialogs(&Dialogs());
}

}  // namespace
}  // namespace quorrel::test
