// The editor control on the plain-text widget and the tab's editor that moves a
// document to the rich widget when it turns formatted: the shared conformance
// suites, then what only these show.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "shell/Documents.h"
#include "shell/ShellState.h"
#include "support/RichConformance.h"
#include "support/RtfConformance.h"
#include "ui/platform/PlainEdit.h"
#include "ui/platform/RichEdit.h"
#include "ui/platform/TabEditor.h"

namespace quorrel::test {
namespace {

template <typename Control>
struct ShownFactory {
  static std::unique_ptr<TMyRich> Make() {
    auto rich = std::make_unique<Control>();
    rich->SetEditorFont("DejaVu Sans Mono", 10, false);
    rich->resize(600, 400);
    rich->show();
    Settle();
    return rich;
  }
  static void Settle() { QApplication::processEvents(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(QPlainTextEdit, RichConformance, ShownFactory<TPlainEdit>);
INSTANTIATE_TYPED_TEST_SUITE_P(TabEditor, RichConformance, ShownFactory<TTabEditor>);
INSTANTIATE_TYPED_TEST_SUITE_P(TabEditor, RtfConformance, ShownFactory<TTabEditor>);

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

// A document that turns formatted moves to the rich widget with what the user
// sees and has done: the text, the selection, the modified flag, the settings, the
// colours; the editor core holds stays the same object, and its change handler
// keeps running.
TEST(TabEditor, TurningFormattedMovesTheDocumentToTheRichWidgetWithItsState) {
  struct Case {
    const char* name;
    std::function<void(TMyRich&)> turn;
    bool keepsText;
  } cases[] = {
      {"formatted mode", [](TMyRich& e) { e.SetPlainText(false); }, true},
      {"RTF source", [](TMyRich& e) { e.SetRtfSource("{\\rtf1\\ansi \\b bold\\b0  text\\par}"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(600, 400);
    auto* tab = new TTabEditor(&window);
    tab->resize(600, 400);
    window.show();
    tab->SetEditorFont("DejaVu Sans Mono", 12, true);
    tab->SetZoom(150);
    tab->SetWordWrap(false);
    tab->SetEditorColour(0x102030);
    tab->SetTextColour(0x405060);
    tab->SetTag(3);
    tab->SetText("alpha\r\nbeta\r\ngamma");
    tab->Select(7, 3);
    tab->SetSelText("E");
    tab->Select(6, 2);
    tab->SetColourRuns({{0, 5, 0x0000FF, -1}});
    int changes = 0;
    tab->SetOnChange([&] { ++changes; });
    tab->SetFocus();
    QApplication::processEvents();
    QPointer<QAbstractScrollArea> plainWidget = tab->ControlWidget();
    ASSERT_NE(dynamic_cast<TPlainEdit*>(&tab->Control()), nullptr) << "plain documents start plain";

    c.turn(*tab);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(dynamic_cast<TRichEdit*>(&tab->Control()), nullptr);
    EXPECT_TRUE(plainWidget.isNull()) << "the plain widget is gone";
    EXPECT_FALSE(tab->PlainText());
    EXPECT_EQ(tab->Zoom(), 150);
    EXPECT_FALSE(tab->WordWrap());
    EXPECT_EQ(tab->EditorFontName(), "DejaVu Sans Mono");
    EXPECT_EQ(tab->EditorColour(), 0x102030);
    EXPECT_EQ(tab->Tag(), 3);
    EXPECT_EQ(window.focusWidget(), tab->ControlWidget()) << "the focus moves with the document";
    if (c.keepsText) {
      EXPECT_EQ(tab->GetText(), "alpha\r\nbE\r\ngamma");
      EXPECT_EQ(tab->SelStart(), 6u);
      EXPECT_EQ(tab->SelLength(), 2u);
      EXPECT_TRUE(tab->Modified());
      EXPECT_EQ(tab->ColourRuns(), (std::vector<TColourRun>{{0, 5, 0x0000FF, -1}}));
    } else {
      EXPECT_EQ(tab->GetText(), "bold text");
      EXPECT_TRUE(tab->CharFormatAt(1).bold);
      EXPECT_FALSE(tab->Modified());
    }
    tab->Select(0, 0);
    changes = 0;
    tab->SetSelText("x");
    EXPECT_EQ(changes, 1) << "edits on the rich widget reach the handler";
  }
}

// Back to plain text the document stays on the rich widget, and RTF comes back in
// without another move.
TEST(TabEditor, AFormattedDocumentStaysOnTheRichWidget) {
  TTabEditor tab;
  tab.SetRtfSource("{\\rtf1\\ansi one\\par}");
  TTextControl* rich = &tab.Control();
  tab.SetPlainText(true);
  tab.SetText("plain");
  tab.SetRtfSource("{\\rtf1\\ansi two\\par}");
  EXPECT_EQ(&tab.Control(), rich);
  EXPECT_EQ(tab.GetText(), "two");
}

// A document with a line too long to wrap at word boundaries in good time: the
// plain widget wraps such a text anywhere, which costs time in step with the line.
TEST(PlainEdit, ALongLineWrapsAnywhereQuicklyAndShortLinesStillWrap) {
  TPlainEdit plain;
  plain.SetEditorFont("DejaVu Sans Mono", 10, false);
  plain.resize(600, 400);
  plain.show();
  QApplication::processEvents();
  auto rows = [&](int line) {
    QTextBlock block = plain.document()->findBlockByNumber(line);
    plain.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineCount();
  };
  struct Case {
    const char* name;
    bool typed;  // pasted into a text already there, rather than opened
  } cases[] = {{"opened", false}, {"pasted", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string solid(200000, 'x');
    const std::string words = std::string(300, 'y') + " " + std::string(300, 'z');
    QElapsedTimer timer;
    timer.start();
    if (c.typed) {
      plain.SetText("short\r\n\r\n" + words);
      plain.Select(6, 0);
      plain.SetSelText(solid);
    } else {
      plain.SetText("short\r\n" + solid + "\r\n" + words);
    }
    QApplication::processEvents();
    EXPECT_GT(rows(1), 100);
    // At word boundaries this line took seconds; the bound leaves room for a slow machine.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_GT(rows(2), 1) << "other lines still wrap";
    EXPECT_TRUE(plain.GetText() == "short\r\n" + solid + "\r\n" + words);
    if (c.typed) {
      plain.undo();
      EXPECT_TRUE(plain.GetText() == "short\r\n\r\n" + words) << "one undo takes the paste back";
    } else {
      EXPECT_FALSE(plain.Modified());
      EXPECT_FALSE(plain.document()->isUndoAvailable());
    }
  }
  plain.SetText("short\r\n" + std::string(600, 'w'));
  EXPECT_EQ(plain.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere)
      << "a new text without long lines wraps at word boundaries again";
}

// Scrolling to a far place of a long text lays out only what the view shows there,
// and the caret's line comes into view from below and from above.
TEST(PlainEdit, ScrollingToAFarPositionLaysOutOnlyTheView) {
  TPlainEdit plain;
  plain.SetEditorFont("DejaVu Sans Mono", 10, false);
  plain.resize(600, 400);
  plain.show();
  QApplication::processEvents();
  plain.SetText(Lines(20000));
  QApplication::processEvents();
  struct Case {
    size_t line;
  } cases[] = {{15000}, {200}, {19999}, {0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    plain.Select(plain.LineIndex(c.line) + 2, 0);
    plain.ScrollCaret();
    QApplication::processEvents();
    EXPECT_LE(plain.FirstVisibleLine(), c.line);
    EXPECT_GE(plain.LineFromChar(plain.BottomLeftPos()), c.line);
  }
  int laidOut = 0;
  for (QTextBlock block = plain.document()->begin(); block.isValid(); block = block.next()) {
    laidOut += block.layout()->lineCount() > 0;
  }
  EXPECT_LT(laidOut, 1000) << "the lines between were never laid out";

  CurrentEditor = &plain;
  const int phase = AppPhase;
  AppPhase = PhaseRunning;
  ScrollToPos(plain.LineIndex(12000), true);
  StdCursor();
  AppPhase = phase;
  CurrentEditor = nullptr;
  EXPECT_EQ(plain.SelStart(), plain.LineIndex(12000));
  EXPECT_EQ(plain.FirstVisibleLine(), 11985u) << "the line with context above it";
}

}  // namespace
}  // namespace quorrel::test
