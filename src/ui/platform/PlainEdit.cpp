#include "ui/platform/PlainEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace quorrel {

namespace {

// The rows a block is laid out in (laying it out when the view has not yet).
int RowsOf(const QTextBlock& block) {
  QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) block.document()->documentLayout()->blockBoundingRect(block);
  return std::max(layout->lineCount(), 1);
}

}  // namespace

TPlainEdit::TPlainEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Install();
}

void TPlainEdit::SetWidgetText(const QString& text, bool longLines) {
  // Set before the text goes in: the widget lays the first lines out at once.
  const QTextOption::WrapMode mode =
      longLines ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (wordWrapMode() != mode) setWordWrapMode(mode);
  setPlainText(text);
}

void TPlainEdit::LongLinesAhead(int at, const std::string& text) {
  if (wordWrapMode() == QTextOption::WrapAnywhere) return;
  // Before the edit: the widget lays a line it changes out again at once.
  const QTextBlock block = document()->findBlock(at);
  const size_t line = block.isValid() ? static_cast<size_t>(block.length()) : 0;
  const size_t joined = std::min(text.find_first_of("\r\n"), text.size());  // joins that line
  if (line + joined > static_cast<size_t>(kLongLine) || HasLongLine(text)) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
}

double TPlainEdit::RowHeight() const {
  // The height of a laid-out row, else the font's line spacing.
  const QTextBlock first = document()->firstBlock();
  if (first.layout() && first.layout()->lineCount() > 0) {
    return std::max(1.0, first.layout()->lineAt(0).height());
  }
  return std::max(1, QFontMetrics(document()->defaultFont()).lineSpacing());
}

size_t TPlainEdit::PosAtY(double y) const {
  // Block by block from the first the view shows: only those are laid out.
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF rect = blockBoundingGeometry(block).translated(offset);
    if (rect.bottom() <= y && block.next().isValid()) continue;
    const double inside = y - rect.top();
    QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine row = layout->lineAt(i);
      if (row.y() + row.height() > inside) return block.position() + row.textStart();
    }
    return block.position();
  }
  return TextLength();
}

void TPlainEdit::SetTopRow(const QTextBlock& block, int row) {
  verticalScrollBar()->setValue(block.firstLineNumber() + row);
}

size_t TPlainEdit::FirstVisibleLine() const {
  return LineFromChar(FirstVisiblePos());
}

size_t TPlainEdit::FirstVisiblePos() const {
  return PosAtY(1);
}

size_t TPlainEdit::BottomLeftPos() const {
  // The character at the bottom-left of the view, 2 pixels above its bottom.
  return PosAtY(std::max(0, viewport()->height() - 3));
}

size_t TPlainEdit::VisibleLineCount() const {
  const double height = viewport()->height() - 2 * document()->documentMargin();
  return std::max(1, static_cast<int>(height / RowHeight()));
}

void TPlainEdit::ScrollLines(long lines) {
  long target = static_cast<long>(FirstVisibleLine()) + lines;
  target = std::clamp<long>(target, 0, static_cast<long>(LineCount()) - 1);
  SetTopRow(document()->findBlockByNumber(static_cast<int>(target)), 0);
}

void TPlainEdit::ShowFromLine(size_t line) {
  SetTopRow(document()->findBlockByNumber(static_cast<int>(line)), 0);
}

void TPlainEdit::ScrollCaret() {
  // Qt's own scrolling measures the way from the top of the view to the caret,
  // laying out every line between: only a caret near the view is left to it.
  const QTextCursor cursor = textCursor();
  const QTextBlock block = cursor.block();
  const QTextBlock top = firstVisibleBlock();
  RowsOf(block);
  const QTextLine row = block.layout()->lineForTextPosition(cursor.position() - block.position());
  const int rowInBlock = row.isValid() ? row.lineNumber() : 0;
  if (block.blockNumber() < top.blockNumber()) {
    SetTopRow(block, rowInBlock);
  } else if (block.blockNumber() > top.blockNumber() + static_cast<int>(VisibleLineCount())) {
    // Far below: the caret's row goes to the bottom of the view, with the rows
    // before it filling the view from the top.
    const double view = viewport()->height() - 2 * document()->documentMargin();
    double room = view - (row.isValid() ? row.y() + row.height() : RowHeight());
    QTextBlock first = block;
    int skip = 0;
    while (room > 0 && first.previous().isValid()) {
      first = first.previous();
      RowsOf(first);
      room -= first.layout()->boundingRect().height();
    }
    // Rows of the first block that do not fit stay above the view.
    if (room < 0 && first != block) {
      QTextLayout* layout = first.layout();
      while (skip < layout->lineCount() - 1 && layout->lineAt(skip).y() + layout->lineAt(skip).height() <= -room) {
        ++skip;
      }
    }
    SetTopRow(first, skip);
  }
  ensureCursorVisible();  // the rest, and the horizontal direction
}

void TPlainEdit::ScrollToBottom() {
  // The last lines laid out first, so that the scroll bar's range counts their rows.
  const double view = viewport()->height();
  double filled = 0;
  for (QTextBlock block = document()->lastBlock(); block.isValid() && filled < view;
       block = block.previous()) {
    RowsOf(block);
    filled += block.layout()->boundingRect().height();
  }
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int TPlainEdit::LayoutWidth() const {
  return viewport()->width();
}

void TPlainEdit::SetLayoutWidth(int pixels) {
  // The layout follows the view's width: the widget takes the size whose view is
  // that wide.
  if (pixels > 0) resize(pixels + width() - viewport()->width(), height());
}

bool TPlainEdit::WordWrap() const {
  return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TPlainEdit::SetWordWrap(bool wrap) {
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

QMimeData* TPlainEdit::createMimeDataFromSelection() const {
  if (!PlainText()) return QPlainTextEdit::createMimeDataFromSelection();
  return PlainMimeData();
}

bool TPlainEdit::event(QEvent* event) {
  return TakeProgramKey(event) || QPlainTextEdit::event(event);
}

void TPlainEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !hasFocus()) setFocus(Qt::MouseFocusReason);
  QPlainTextEdit::mousePressEvent(event);
}

void TPlainEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  DoubleClicked();
}

}  // namespace quorrel
