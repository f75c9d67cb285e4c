#include "ui/platform/TextControl.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "platform/CodePage.h"
#include "ui/platform/Colours.h"

namespace quorrel {

namespace {

// Windows-1252 text -> the editor's: QTextCursor ends a block at CR LF, LF and CR
// alike, so the line ends go in as they are.
QString ToEditorText(const std::string& text) {
  return AnsiToQString(text);
}

// Document text (block boundaries as U+2029, soft breaks as U+2028) -> CR LF text.
std::string FromEditorText(const QString& text) {
  return QStringToAnsiLines(text);
}

}  // namespace

TTextControl::~TTextControl() = default;

bool TTextControl::HasLongLine(const std::string& text) {
  // A look at the bytes costs less than a walk through the blocks of a long text.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end - start >= static_cast<size_t>(kLongLine)) return true;  // as LongLinesIn counts
    start = end + 1;
  }
  return false;
}

void TTextControl::Install() {
  fontFamily_ = QStringLiteral("Monospace");
  ApplyFont();
  QTextDocument* doc = Document();
  // Only real edits count as changes: colouring through layout formats leaves the
  // document's revision alone.
  QObject::connect(doc, &QTextDocument::contentsChange, Area(),
                   [this, revision = -1](int, int, int) mutable {
                     int now = Document()->revision();
                     if (now != revision) {
                       revision = now;
                       Changed();
                     }
                   });
  // Colour runs follow the edits; the blocks an edit touched get their formats again.
  QObject::connect(
      doc, &QTextDocument::contentsChange, Area(),
      [this, revision = doc->revision()](int from, int removed, int added) mutable {
        int now = Document()->revision();
        if (now == revision) return;
        revision = now;
        if (!runsMoved_) ColoursFollowEdit(from, removed, added);
      });
}

std::string TTextControl::GetText() const {
  return FromEditorText(Document()->toRawText());
}

void TTextControl::SetText(const std::string& text) {
  QTextDocument* doc = Document();
  const bool longLine = HasLongLine(text);
  HoldLayout(true);
  SetWidgetText(ToEditorText(text), longLine);
  // The treatment of long lines is part of the new text, not a step to undo.
  if (longLine) {
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    LongLinesIn(0, doc->characterCount());
    doc->setUndoRedoEnabled(undo);
  }
  HoldLayout(false);
  doc->setModified(false);
}

size_t TTextControl::TextLength() const {
  return Document()->characterCount() - 1;
}

std::string TTextControl::TextRange(size_t start, size_t length) const {
  size_t total = TextLength();
  if (start >= total) return "";
  QTextCursor cursor(Document());
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(std::min(total, start + std::min(length, total))),
                     QTextCursor::KeepAnchor);
  return FromEditorText(cursor.selectedText());
}

size_t TTextControl::SelStart() const {
  return Cursor().selectionStart();
}

size_t TTextControl::SelLength() const {
  QTextCursor cursor = Cursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TTextControl::Select(size_t start, size_t length) {
  size_t total = TextLength();
  start = std::min(start, total);
  length = std::min(length, total - start);
  const QTextCursor now = Cursor();
  // The same selection again keeps the format set for what is typed next.
  if (now.anchor() == static_cast<int>(start) &&
      now.position() == static_cast<int>(start + length)) {
    return;
  }
  QTextCursor cursor(Document());
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  // Selecting does not scroll: ScrollCaret does that when a command asks.
  int h = Area()->horizontalScrollBar()->value();
  int v = Area()->verticalScrollBar()->value();
  SetCursor(cursor);
  Area()->horizontalScrollBar()->setValue(h);
  Area()->verticalScrollBar()->setValue(v);
}

std::string TTextControl::SelText() const {
  return FromEditorText(Cursor().selectedText());
}

void TTextControl::OpenEditBlock(QTextCursor& cursor) {
  if (editGroup_ && groupStarted_) {
    cursor.joinPreviousEditBlock();
  } else {
    cursor.beginEditBlock();
  }
  groupStarted_ = true;
}

void TTextControl::SetSelText(const std::string& text) {
  QTextCursor cursor = Cursor();
  const int from = cursor.selectionStart();
  LongLinesAhead(from, text);
  OpenEditBlock(cursor);
  cursor.insertText(ToEditorText(text));
  LongLinesIn(from, cursor.position());
  cursor.endEditBlock();
  SetCursor(cursor);
}

void TTextControl::ReplaceKeepingFormats(size_t start, const std::string& text) {
  // The new characters in the document's own terms: one per line end.
  QString wanted = ToEditorText(text);
  wanted.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
  wanted.replace(QChar('\r'), QChar::ParagraphSeparator);
  wanted.replace(QChar('\n'), QChar::ParagraphSeparator);
  wanted.replace(QChar('\v'), QChar::LineSeparator);
  const int from = static_cast<int>(std::min(start, TextLength()));
  const int to = std::min(from + static_cast<int>(wanted.size()), static_cast<int>(TextLength()));
  // Plain numbers: a cursor would follow the edits.
  const int keptAnchor = Cursor().anchor();
  const int keptPosition = Cursor().position();
  auto restore = [&] {
    QTextCursor restored(Document());
    restored.setPosition(keptAnchor);
    restored.setPosition(keptPosition, QTextCursor::KeepAnchor);
    SetCursor(restored);
  };
  QTextCursor cursor(Document());
  bool opened = false;
  if (plain_ && from < to) {
    // Plain text has one format throughout: the whole range in one replacement.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString next = wanted.left(to - from);
    if (cursor.selectedText() == next) return;
    LongLinesAhead(from, text);
    OpenEditBlock(cursor);
    cursor.insertText(next, cursor.charFormat());
    LongLinesIn(from, cursor.position());
    cursor.endEditBlock();
    restore();
    return;
  }
  // One notice for the whole change, not one per fragment: on a long document
  // the followers of each edit (colours, the change handler) cost more than it.
  const bool blocked = Document()->blockSignals(true);
  // Fragment by fragment: each keeps its format, and the text between blocks (the
  // line ends) is never touched.
  for (QTextBlock block = Document()->findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int a = std::max(fragment.position(), from);
      const int b = std::min(fragment.position() + fragment.length(), to);
      if (a >= b) continue;
      const QString now = fragment.text().mid(a - fragment.position(), b - a);
      const QString next = wanted.mid(a - from, b - a);
      if (now == next) continue;
      if (!opened) {
        OpenEditBlock(cursor);
        opened = true;
      }
      cursor.setPosition(a);
      cursor.setPosition(b, QTextCursor::KeepAnchor);
      cursor.insertText(next, fragment.charFormat());
    }
  }
  if (opened) cursor.endEditBlock();
  Document()->blockSignals(blocked);
  if (opened) {
    ColoursFollowEdit(from, to - from, to - from);
    Changed();
  }
  restore();
}

void TTextControl::ReplaceRanges(const std::vector<TReplacement>& replacements) {
  if (replacements.empty()) return;
  QTextDocument* doc = Document();
  const int total = static_cast<int>(TextLength());
  auto clamped = [total](size_t pos) { return static_cast<int>(std::min<size_t>(pos, total)); };
  const size_t firstLine = FirstVisibleLine();
  // In a text of many blocks the edits wait for the layout, where the widget
  // would otherwise redo it at once from the first edit on (seconds for
  // megabytes): the text is laid out again lazily, as the view needs it.
  const bool hold = HoldsLayoutForEdits();
  if (hold) HoldLayout(true);
  QTextCursor cursor(doc);
  OpenEditBlock(cursor);
  // Qt reports the edits as one change over the whole span; the runs between them
  // keep their colours.
  runsMoved_ = true;
  std::vector<TMovedSpan> moved;
  moved.reserve(replacements.size());
  int caret = 0;
  // From the last to the first, so that the positions still to come hold.
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    const int from = clamped(it->start);
    const int to = clamped(it->start + it->length);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    LongLinesAhead(from, it->text);
    cursor.insertText(ToEditorText(it->text));
    const int added = cursor.position() - from;
    if (added > 0) LongLinesIn(from, cursor.position());
    moved.push_back({static_cast<size_t>(from), static_cast<size_t>(to - from),
                     static_cast<size_t>(added)});
    caret = it == replacements.rbegin() ? from + added : caret + added - (to - from);
  }
  cursor.endEditBlock();
  runsMoved_ = false;
  // The caret goes while the layout waits: placed later, Qt would lay the text out
  // up to it at once.
  cursor.setPosition(caret);
  const int h = Area()->horizontalScrollBar()->value();
  SetCursor(cursor);
  Area()->horizontalScrollBar()->setValue(h);
  if (hold) HoldLayout(false);
  std::reverse(moved.begin(), moved.end());
  if (!ColourRuns().empty()) {
    MoveColourRuns(moved);
    // Only the blocks that hold a replacement get their formats again.
    std::vector<std::pair<size_t, size_t>> touched;
    long shift = 0;
    for (const TMovedSpan& span : moved) {
      const size_t start = static_cast<size_t>(static_cast<long>(span.from) + shift);
      touched.push_back({start, start + span.added});
      shift += static_cast<long>(span.added) - static_cast<long>(span.removed);
    }
    FormatBlocks(touched);
  }
  ShowFromLine(std::min(firstLine, LineCount() - 1));
}

size_t TTextControl::DisplayLinesFrom(size_t pos) const {
  QAbstractTextDocumentLayout* layout = Document()->documentLayout();
  size_t lines = 0;
  for (QTextBlock block = Document()->findBlock(static_cast<int>(std::min(pos, TextLength())));
       block.isValid(); block = block.next()) {
    // Laid out now if the view has not come to it yet.
    if (!block.layout() || block.layout()->lineCount() == 0) layout->blockBoundingRect(block);
    lines += block.layout() ? std::max(block.layout()->lineCount(), 1) : 1;
  }
  return lines;
}

int TTextControl::CharColour(size_t pos) const {
  if (plain_ || pos >= TextLength()) return -1;
  const QChar c = Document()->characterAt(static_cast<int>(pos));
  if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) return -1;
  QTextCursor cursor(Document());
  cursor.setPosition(static_cast<int>(pos) + 1);  // the format of the character before
  const QTextCharFormat format = cursor.charFormat();
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return -1;
  return BgrOf(format.foreground().color());
}

void TTextControl::BeginEditGroup() {
  editGroup_ = true;
  groupStarted_ = false;
}

void TTextControl::EndEditGroup() {
  editGroup_ = false;
}

void TTextControl::ShowHighlight(const TColourRun& run) {
  TMyRich::ShowHighlight(run);
  const int total = static_cast<int>(TextLength());
  QTextEdit::ExtraSelection mark;
  mark.cursor = QTextCursor(Document());
  mark.cursor.setPosition(std::min(static_cast<int>(run.start), total));
  mark.cursor.setPosition(std::min(static_cast<int>(run.start + run.length), total),
                          QTextCursor::KeepAnchor);
  mark.format.setForeground(ColourFromBgr(run.colour));
  if (run.background >= 0) mark.format.setBackground(ColourFromBgr(run.background));
  SetMarks({mark});
}

void TTextControl::ClearHighlight() {
  TMyRich::ClearHighlight();
  SetMarks({});
}

size_t TTextControl::LineCount() const {
  return Document()->blockCount();
}

size_t TTextControl::LineFromChar(size_t pos) const {
  pos = std::min(pos, TextLength());
  return Document()->findBlock(static_cast<int>(pos)).blockNumber();
}

size_t TTextControl::LineIndex(size_t line) const {
  if (line >= LineCount()) return TextLength();
  return Document()->findBlockByNumber(static_cast<int>(line)).position();
}

size_t TTextControl::LineLength(size_t line) const {
  if (line >= LineCount()) return 0;
  return Document()->findBlockByNumber(static_cast<int>(line)).length() - 1;
}

bool TTextControl::Modified() const {
  return Document()->isModified();
}

void TTextControl::SetModified(bool modified) {
  Document()->setModified(modified);
}

void TTextControl::SetRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  Area()->setUpdatesEnabled(on);
  if (on) Area()->viewport()->update();
}

void TTextControl::SetZoom(int percent) {
  percent = percent > 0 ? percent : 100;
  // The same zoom again (every tab change sets it) would lay the whole text out anew.
  if (percent == zoom_) return;
  zoom_ = percent;
  ApplyFont();
}

void TTextControl::SetEditorFont(const std::string& name, int size, bool bold) {
  QString family = AnsiToQString(name);
  size = size > 0 ? size : 10;
  // The same font again would only lay the whole text out anew.
  if (family == fontFamily_ && size == fontSize_ && bold == fontBold_) return;
  fontFamily_ = family;
  fontSize_ = size;
  fontBold_ = bold;
  ApplyFont();
}

std::string TTextControl::EditorFontName() const {
  return QStringToAnsi(fontFamily_);
}

void TTextControl::ApplyFont() {
  QFont font(fontFamily_);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(fontSize_ * zoom_ / 100.0);
  font.setBold(fontBold_);
  Document()->setDefaultFont(font);
  Area()->setFont(font);
}

bool TTextControl::CanFocus() const {
  return Area()->isVisible() && Area()->isEnabled();
}

void TTextControl::SetFocus() {
  Area()->setFocus(Qt::OtherFocusReason);
}

QMimeData* TTextControl::PlainMimeData() const {
  auto* data = new QMimeData;
  std::string text = SelText();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  data->setText(AnsiToQString(text));
  return data;
}

bool TTextControl::TakeProgramKey(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && ProgramTakesKey) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && ProgramTakesKey(*key)) {
      // Not accepted: the key goes on to the menu's shortcut.
      event->ignore();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && ProgramRunsKey) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::ControlModifier) && ProgramRunsKey(*key)) {
      event->accept();
      return true;
    }
  }
  return false;
}

}  // namespace quorrel
