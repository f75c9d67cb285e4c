#pragma once
// The editor control on QPlainTextEdit, for documents without formats. Its
// layout is lazy: only the lines the view shows are laid out, so a long text
// opens, colours and jumps to a far position at the cost of one view. Its
// vertical scroll bar counts the lines the view lays out, not pixels.
#include <QPlainTextEdit>

#include "ui/platform/TextControl.h"

namespace quorrel {

class TPlainEdit : public QPlainTextEdit, public TTextControl {
  Q_OBJECT

 public:
  explicit TPlainEdit(QWidget* parent = nullptr);

  QAbstractScrollArea* Area() override { return this; }
  const QAbstractScrollArea* Area() const override { return this; }
  QTextDocument* Document() const override { return document(); }
  QTextCursor Cursor() const override { return textCursor(); }
  void SetCursor(const QTextCursor& cursor) override { setTextCursor(cursor); }
  QRect CaretRect(const QTextCursor& cursor) const override { return cursorRect(cursor); }
  int CaretWidth() const override { return cursorWidth(); }
  void SetCaretWidth(int width) override { setCursorWidth(width); }
  void SetTypingFormat(const QTextCharFormat& format) override { setCurrentCharFormat(format); }
  QTextCharFormat TypingFormat() const override { return currentCharFormat(); }
  QMenu* StandardMenu(const QPoint& at) override { return createStandardContextMenu(at); }

  size_t FirstVisibleLine() const override;
  size_t VisibleLineCount() const override;
  void ScrollLines(long lines) override;
  void ScrollCaret() override;
  void ScrollToBottom() override;
  size_t FirstVisiblePos() const override;
  size_t BottomLeftPos() const override;

  // The widget shows characters' formats but not paragraph formats: formatted
  // documents belong on TRichEdit (the tab's editor moves them there).
  void SetPlainText(bool plain) override { SetPlain(plain); }
  int LayoutWidth() const override;
  void SetLayoutWidth(int pixels) override;
  bool WordWrap() const override;
  void SetWordWrap(bool wrap) override;
  bool Overwrite() const override { return overwriteMode(); }
  void SetOverwrite(bool on) override { setOverwriteMode(on); }

  void CopySelection() override { copy(); }
  void CutSelection() override { cut(); }

 protected:
  bool event(QEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

  void SetMarks(const QList<QTextEdit::ExtraSelection>& marks) override {
    setExtraSelections(marks);
  }
  void SetWidgetText(const QString& text, bool longLines) override;
  void ShowFromLine(size_t line) override;
  // This layout wraps every line it wraps at all: a text with a long line wraps
  // anywhere, which costs time in step with the line's length, where wrapping at
  // word boundaries costs its square.
  void LongLinesAhead(int at, const std::string& text) override;

 private:
  // The position at the left of the view's row at a height of the view.
  size_t PosAtY(double y) const;
  double RowHeight() const;
  // Puts a row of a block at the top of the view.
  void SetTopRow(const QTextBlock& block, int row);
};

}  // namespace quorrel
