#include "ui/platform/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "ui/platform/RtfReader.h"
#include "ui/platform/RtfWriter.h"
#include "ui/platform/SymbolFonts.h"

namespace quorrel {

namespace {

// In a text of more blocks than this the edits wait for the layout, which Qt
// would otherwise redo at once from the first edit on (seconds for megabytes).
constexpr int kLayoutAtOnce = 5000;

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
  UseSymbolFonts();
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Install();
}

void TRichEdit::HoldLayout(bool on) {
  // With no page size the layout waits; when the size comes back the text is laid
  // out again lazily, from the start, as the view needs it.
  QTextDocument* doc = document();
  if (on) {
    if (holds_++ == 0) {
      heldPageSize_ = doc->pageSize();
      doc->setPageSize(QSizeF(0, 0));
    }
  } else if (holds_ > 0 && --holds_ == 0) {
    doc->setPageSize(heldPageSize_);
  }
}

bool TRichEdit::HoldsLayoutForEdits() const {
  return document()->blockCount() > kLayoutAtOnce;
}

void TRichEdit::ShowFromLine(size_t line) {
  // Laid out a view's height beyond the line first: the scroll bar's range, which
  // follows the layout, then holds the view there.
  BlockTop(static_cast<int>(std::min(line + VisibleLineCount() + 1, LineCount() - 1)));
  ScrollTo(line == 0 ? 0 : BlockTop(static_cast<int>(line)));
}

void TRichEdit::LongLinesIn(int from, int to) {
  // Wrapping costs time that grows with the square of a line's length when the
  // line has few places to break (a minified script, inline data): minutes for a
  // line of 1 MB, against a second unwrapped.
  if (!PlainText()) return;
  QTextDocument* doc = document();
  QTextCursor cursor(doc);
  for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (block.length() <= kLongLine || block.blockFormat().nonBreakableLines()) continue;
    QTextBlockFormat format = block.blockFormat();
    format.setNonBreakableLines(true);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
}

int TRichEdit::LineHeight() const {
  // The laid-out height of a one-line block, else the font's line spacing.
  QTextBlock first = document()->firstBlock();
  QRectF rect = document()->documentLayout()->blockBoundingRect(first);
  if (rect.height() > 0 && first.layout() && first.layout()->lineCount() == 1) {
    return std::max(1, static_cast<int>(rect.height()));
  }
  return std::max(1, QFontMetrics(document()->defaultFont()).lineSpacing());
}

// The view is worked out from block rectangles only: asking the layout for a
// block lays the text out just that far, whereas Qt's hit tests lay out a long
// text whole (a second and more for megabytes) before the first paint.
double TRichEdit::BlockTop(int number) const {
  return document()
      ->documentLayout()
      ->blockBoundingRect(document()->findBlockByNumber(number))
      .top();
}

int TRichEdit::BlockAtY(double y) const {
  int count = document()->blockCount();
  // Gallop forward from the first block, then halve: the layout is only asked
  // about blocks up to about twice as far as the answer.
  int lo = 0, step = 1;
  while (lo + step < count && BlockTop(lo + step) <= y) {
    lo += step;
    step *= 2;
  }
  int hi = std::min(count - 1, lo + step);
  while (lo < hi) {
    int mid = lo + (hi - lo + 1) / 2;
    if (BlockTop(mid) <= y) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

size_t TRichEdit::PosAtY(double y) const {
  QTextBlock block = document()->findBlockByNumber(BlockAtY(y));
  double inside = y - BlockTop(block.blockNumber());
  QTextLayout* layout = block.layout();
  if (layout && inside > 0) {
    for (int i = 0; i < layout->lineCount(); ++i) {
      QTextLine row = layout->lineAt(i);
      if (row.y() + row.height() > inside) return block.position() + row.textStart();
    }
  }
  return block.position();
}

void TRichEdit::ScrollTo(double value) {
  // The scroll bar's range follows the layout only once events run; a target in
  // text laid out just now widens it first. Only near the end is the text's whole
  // height needed (to stop with the last line at the bottom).
  QScrollBar* bar = verticalScrollBar();
  if (value > bar->maximum()) {
    double view = viewport()->height();
    int maximum = static_cast<int>(value);
    if (BlockAtY(value + view) >= document()->blockCount() - 1) {
      double height = document()->documentLayout()->documentSize().height();
      maximum = std::max(0, static_cast<int>(height - view));
    }
    if (maximum > bar->maximum()) bar->setMaximum(maximum);
  }
  bar->setValue(static_cast<int>(value));
}

size_t TRichEdit::FirstVisibleLine() const {
  return LineFromChar(FirstVisiblePos());
}

size_t TRichEdit::VisibleLineCount() const {
  int height = viewport()->height() - 2 * static_cast<int>(document()->documentMargin());
  return std::max(1, height / LineHeight());
}

void TRichEdit::ScrollLines(long lines) {
  long target = static_cast<long>(FirstVisibleLine()) + lines;
  target = std::clamp<long>(target, 0, static_cast<long>(LineCount()) - 1);
  ScrollTo(target == 0 ? 0 : BlockTop(static_cast<int>(target)));
}

void TRichEdit::ScrollCaret() {
  QTextCursor cursor = textCursor();
  QTextBlock block = cursor.block();
  double top = BlockTop(block.blockNumber());
  double height = LineHeight();
  if (QTextLayout* layout = block.layout()) {
    QTextLine row = layout->lineForTextPosition(cursor.position() - block.position());
    if (row.isValid()) {
      top += row.y();
      height = row.height();
    }
  }
  double value = verticalScrollBar()->value();
  double view = viewport()->height();
  if (top < value) {
    ScrollTo(top);
  } else if (top + height > value + view) {
    ScrollTo(top + height - view);
  }
  ensureCursorVisible();  // the horizontal direction
}

void TRichEdit::ScrollToBottom() {
  QSizeF size = document()->documentLayout()->documentSize();
  ScrollTo(std::max(0.0, size.height() - viewport()->height()));
}

// One pixel in, so that a line scrolled exactly to the top is not taken for the one above.
size_t TRichEdit::FirstVisiblePos() const {
  return PosAtY(verticalScrollBar()->value() + 1);
}

size_t TRichEdit::BottomLeftPos() const {
  // The character at the bottom-left of the view, 2 pixels above its bottom.
  return PosAtY(verticalScrollBar()->value() + std::max(0, viewport()->height() - 3));
}

void TRichEdit::SetPlainText(bool plain) {
  SetPlain(plain);
  setAcceptRichText(!plain);
}

int TRichEdit::LayoutWidth() const {
  const qreal width = document()->textWidth();
  return width > 0 ? static_cast<int>(width) : viewport()->width();
}

void TRichEdit::SetLayoutWidth(int pixels) {
  if (pixels > 0) document()->setTextWidth(pixels);
}

bool TRichEdit::WordWrap() const {
  return lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::SetWordWrap(bool wrap) {
  setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TRichEdit::SetRtfSource(const std::string& rtf) {
  SetPlainText(false);
  // The new text is laid out once, lazily, not first up to the old caret at its end.
  HoldLayout(true);
  ReadRtf(rtf, *document());
  setTextCursor(QTextCursor(document()));
  HoldLayout(false);
  document()->setModified(false);
}

std::string TRichEdit::GetRtfSource() const {
  return WriteRtf(*document());
}

QMimeData* TRichEdit::createMimeDataFromSelection() const {
  if (!PlainText()) return QTextEdit::createMimeDataFromSelection();
  return PlainMimeData();
}

bool TRichEdit::event(QEvent* event) {
  return TakeProgramKey(event) || QTextEdit::event(event);
}

void TRichEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !hasFocus()) setFocus(Qt::MouseFocusReason);
  QTextEdit::mousePressEvent(event);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextEdit::mouseDoubleClickEvent(event);
  DoubleClicked();
}

}  // namespace quorrel
