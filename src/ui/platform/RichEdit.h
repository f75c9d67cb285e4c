#pragma once
// The editor control on QTextEdit: the one that holds formatted (RTF) text. Its
// view is worked out in pixels from the rectangles of the laid-out blocks.
#include <QTextEdit>

#include "ui/platform/TextControl.h"

namespace quorrel {

class TRichEdit : public QTextEdit, public TTextControl {
  Q_OBJECT

 public:
  explicit TRichEdit(QWidget* parent = nullptr);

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

  void SetPlainText(bool plain) override;
  int LayoutWidth() const override;
  void SetLayoutWidth(int pixels) override;
  bool WordWrap() const override;
  void SetWordWrap(bool wrap) override;
  bool Overwrite() const override { return overwriteMode(); }
  void SetOverwrite(bool on) override { setOverwriteMode(on); }

  // RTF source in and out, through the RTF reader and writer.
  void SetRtfSource(const std::string& rtf) override;
  std::string GetRtfSource() const override;

  void CopySelection() override { copy(); }
  void CutSelection() override { cut(); }

 protected:
  bool event(QEvent* event) override;
  // A plain document hands out plain text only, with LF line ends for the
  // desktop's other programs, however the copy is made (keys, drag).
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A left-button press on an editor without the focus gives it the focus first,
  // however the press arrives.
  void mousePressEvent(QMouseEvent* event) override;

  void SetMarks(const QList<QTextEdit::ExtraSelection>& marks) override {
    setExtraSelections(marks);
  }
  void SetWidgetText(const QString& text, bool longLines) override {
    (void)longLines;
    setPlainText(text);
  }
  void HoldLayout(bool on) override;
  bool HoldsLayoutForEdits() const override;
  void ShowFromLine(size_t line) override;
  // Shown unwrapped (one line, scrolled sideways).
  void LongLinesIn(int from, int to) override;

 private:
  int LineHeight() const;
  double BlockTop(int number) const;
  int BlockAtY(double y) const;
  size_t PosAtY(double y) const;
  void ScrollTo(double value);

  QSizeF heldPageSize_;
  int holds_ = 0;
};

}  // namespace quorrel
