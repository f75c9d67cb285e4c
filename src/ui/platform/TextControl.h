#pragma once
// What the editor controls on Qt's text widgets share: the rich-edit semantics
// core expects (see shell/MyRich.h) worked out on the widget's QTextDocument and
// its cursor, which QTextEdit and QPlainTextEdit both have. The widgets differ in
// their view (how the text is laid out and scrolled); each control keeps that
// part to itself. QTextDocument already counts one position per block boundary;
// text crosses the boundary through CodePage only.
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/MyRich.h"

class QAbstractScrollArea;
class QKeyEvent;
class QMenu;
class QMimeData;
class QTextDocument;
class QTimer;

namespace quorrel {

class TTextControl : public TMyRich {
 public:
  ~TTextControl() override;

  // ---- the widget ------------------------------------------------------------
  virtual QAbstractScrollArea* Area() = 0;
  virtual const QAbstractScrollArea* Area() const = 0;
  virtual QTextDocument* Document() const = 0;
  virtual QTextCursor Cursor() const = 0;
  virtual void SetCursor(const QTextCursor& cursor) = 0;
  // Where the caret would stand at a cursor, in the view's coordinates.
  virtual QRect CaretRect(const QTextCursor& cursor) const = 0;
  virtual int CaretWidth() const = 0;
  virtual void SetCaretWidth(int width) = 0;
  // The format of what is typed next at the caret.
  virtual void SetTypingFormat(const QTextCharFormat& format) = 0;
  virtual QTextCharFormat TypingFormat() const = 0;
  // The widget's own pop-up menu for a point of the view (the caller owns it).
  virtual QMenu* StandardMenu(const QPoint& at) = 0;
  // Runs after a double click has selected the word under the mouse.
  void SetOnDoubleClick(std::function<void()> handler) { onDoubleClick_ = std::move(handler); }

  // Whether a key with Ctrl or Alt belongs to one of the program's commands; the
  // control then leaves it to that command (Ctrl+X is Strike-through, not Cut).
  // Set by the main window.
  static inline std::function<bool(const QKeyEvent& key)> ProgramTakesKey;
  // Runs the command of a Ctrl key that no shortcut took, when the program
  // matches it on the character it types; true when one ran (the key is then
  // used up). Set by the main window.
  static inline std::function<bool(const QKeyEvent& key)> ProgramRunsKey;

  // ---- TMyRich: the document's part ------------------------------------------
  std::string GetText() const override;
  void SetText(const std::string& text) override;
  size_t TextLength() const override;
  std::string TextRange(size_t start, size_t length) const override;

  size_t SelStart() const override;
  size_t SelLength() const override;
  void Select(size_t start, size_t length) override;
  std::string SelText() const override;
  void SetSelText(const std::string& text) override;
  void ReplaceKeepingFormats(size_t start, const std::string& text) override;
  void ReplaceRanges(const std::vector<TReplacement>& replacements) override;

  size_t LineCount() const override;
  size_t LineFromChar(size_t pos) const override;
  size_t LineIndex(size_t line) const override;
  size_t LineLength(size_t line) const override;
  size_t DisplayLinesFrom(size_t pos) const override;

  bool Modified() const override;
  void SetModified(bool modified) override;
  bool PlainText() const override { return plain_; }
  void SetRedraw(bool on) override;
  bool Redraw() const override { return redraw_; }
  int Zoom() const override { return zoom_; }
  void SetZoom(int percent) override;
  void SetEditorFont(const std::string& name, int size, bool bold) override;
  std::string EditorFontName() const override;
  // The size and boldness last set, for a control that takes over from this one.
  int EditorFontSize() const { return fontSize_; }
  bool EditorFontBold() const { return fontBold_; }

  bool CanFocus() const override;
  void SetFocus() override;

  // Character and paragraph formats (TextControlFormats.cpp).
  TRtfCharFormat CharFormatAt(size_t pos) const override;
  void ChangeCharFormat(size_t start, size_t length, const TRtfFormatChange& change) override;
  void ChangeCharFormatsAt(const std::vector<size_t>& positions,
                           const TRtfFormatChange& change) override;
  void AlignParagraphs(size_t start, size_t length, TRtfAlign align) override;

  // Syntax colours as layout formats of the text's blocks: no edit of the document
  // (TextControlColours.cpp).
  void SetColourRuns(std::vector<TColourRun> runs) override;
  void SetEditorColour(int colour) override;
  void SetTextColour(int colour) override;
  int CharColour(size_t pos) const override;
  // Whether some blocks still wait for their colours.
  bool ColoursWaiting() const { return waitingBlocks_ > 0; }

  // One undo step for a command's edits, each shown as it is made.
  void BeginEditGroup() override;
  void EndEditGroup() override;
  // The passing highlight as an extra selection: no edit of the document.
  void ShowHighlight(const TColourRun& run) override;
  void ClearHighlight() override;

 protected:
  TTextControl() = default;
  // Connects the control to its document; the widget calls it once built.
  void Install();
  void SetPlain(bool plain) { plain_ = plain; }

  // ---- what the widgets do their own way -------------------------------------
  virtual void SetMarks(const QList<QTextEdit::ExtraSelection>& marks) = 0;
  // The widget's own replacement of the whole text: no undo step, the caret at 0.
  // longLines: whether the text holds a line of kLongLine.
  virtual void SetWidgetText(const QString& text, bool longLines) = 0;
  // Holds the layout of the whole text back while the text is replaced (on)
  // and lets it go on lazily afterwards (off).
  virtual void HoldLayout(bool on) { (void)on; }
  // Whether a change of many blocks should hold the layout back.
  virtual bool HoldsLayoutForEdits() const { return false; }
  // Scrolls so that a line is the first the view shows, after a long change.
  virtual void ShowFromLine(size_t line) = 0;
  // Lines of plain text longer than a limit get the treatment the widget gives
  // them (shown unwrapped, or wrapped anywhere), so that laying them out stays
  // quick: before text goes in at a position, and after, for the blocks of
  // [from, to].
  virtual void LongLinesAhead(int at, const std::string& text) {
    (void)at;
    (void)text;
  }
  virtual void LongLinesIn(int from, int to) {
    (void)from;
    (void)to;
  }
  // Whether the text (Windows-1252, any line ends) holds a line of kLongLine.
  static bool HasLongLine(const std::string& text);
  static constexpr int kLongLine = 10000;

  // ---- the widget's events, shared -------------------------------------------
  // True when the event was dealt with here (a key for the program's commands).
  bool TakeProgramKey(QEvent* event);
  // What a copy or drag hands out of a plain document: plain text with LF ends.
  QMimeData* PlainMimeData() const;
  void DoubleClicked() {
    if (onDoubleClick_) onDoubleClick_();
  }
  void ApplyFont();

 private:
  // Opens the cursor's edit block, or joins the group's first one (BeginEditGroup).
  void OpenEditBlock(QTextCursor& cursor);
  // Colour runs (TextControlColours.cpp). The runs follow an edit, and the blocks
  // it touched get their formats again.
  void ColoursFollowEdit(int from, int removed, int added);
  // Lays the runs over the blocks that hold the ranges (sorted [from, to]); when
  // much changed, blocks away from the view wait for the event loop.
  void FormatBlocks(const std::vector<std::pair<size_t, size_t>>& ranges);
  void FormatWaitingBlocks();
  // Whether the block's formats changed.
  bool FormatBlock(QTextBlock block);
  const QTextCharFormat& RunFormat(int colour, int background);

  bool plain_ = true;
  bool redraw_ = true;
  bool editGroup_ = false;     // edits join one undo step
  bool groupStarted_ = false;  // the group's first edit is made
  bool runsMoved_ = false;     // an edit moves the colour runs itself
  int zoom_ = 100;
  QString fontFamily_;
  int fontSize_ = 10;
  bool fontBold_ = false;
  std::function<void()> onDoubleClick_;
  QHash<qint64, QTextCharFormat> runFormats_;
  QTimer* colourTimer_ = nullptr;
  int waitingBlocks_ = 0;  // blocks whose formats wait
  int waitingFrom_ = 0;    // the block number where the next slice begins
};

}  // namespace quorrel
