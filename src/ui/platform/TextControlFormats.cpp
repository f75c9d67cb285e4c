// The editor control's character and paragraph formats: one format operation
// over a range, however many characters it holds.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "platform/CodePage.h"
#include "ui/platform/Colours.h"
#include "ui/platform/TextControl.h"
#include "ui/platform/RtfReader.h"
#include "ui/platform/RtfWriter.h"

namespace quorrel {

namespace {

// The properties a change sets, as a Qt format to merge. The automatic colour
// (-1) is the absence of a brush, which merging cannot express: see ClearBrushes.
QTextCharFormat QtChange(const TRtfFormatChange& c) {
  // Each optional field that holds a value sets one property; an empty field leaves that property
  // out of the format, so mergeCharFormat keeps the text's own value there.
  QTextCharFormat q;
  if (c.font) q.setFontFamilies(QStringList{AnsiToQString(*c.font)});
  // The change counts sizes in half points: 21 becomes 10.5 points.
  if (c.halfPoints) q.setFontPointSize(*c.halfPoints / 2.0);
  if (c.bold) q.setFontWeight(*c.bold ? QFont::Bold : QFont::Normal);
  if (c.italic) q.setFontItalic(*c.italic);
  if (c.underline) q.setFontUnderline(*c.underline);
  if (c.strike) q.setFontStrikeOut(*c.strike);
  if (c.script) {
    // The sign of script picks the position: above zero is superscript, below zero is subscript,
    // and zero puts the text back on the baseline.
    q.setVerticalAlignment(*c.script > 0   ? QTextCharFormat::AlignSuperScript
                           : *c.script < 0 ? QTextCharFormat::AlignSubScript
                                           : QTextCharFormat::AlignNormal);
  }
  // A negative colour or highlight is skipped here, because a merge cannot remove a brush;
  // ClearBrushes takes it away after the merge.
  if (c.color && *c.color >= 0) q.setForeground(ColourFromRgb(*c.color));
  if (c.highlight && *c.highlight >= 0) q.setBackground(ColourFromRgb(*c.highlight));
  return q;
}

bool ClearsBrush(const TRtfFormatChange& c) {
  return (c.color && *c.color < 0) || (c.highlight && *c.highlight < 0);
}

// Walks every fragment that overlaps [from, to) and clips each one to the range. Each piece gets
// its own format less the brush: setCharFormat replaces a whole format, so one format for the
// whole range would flatten the fragments' other properties.
void ClearBrushes(QTextDocument& document, int from, int to, const TRtfFormatChange& c) {
  QTextCursor cursor(&document);
  // findBlock gives the block that holds from; the loop stops at the first block that begins at or
  // after to.
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = std::max(from, fragment.position());
      const int end = std::min(to, fragment.position() + fragment.length());
      // A fragment that ends at from, or starts at to, has nothing in the range.
      if (start >= end) continue;
      QTextCharFormat format = fragment.charFormat();
      if (c.color && *c.color < 0) format.clearForeground();
      if (c.highlight && *c.highlight < 0) format.clearBackground();
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }
}

}  // namespace

TRtfCharFormat TTextControl::CharFormatAt(size_t pos) const {
  // A position past the end is clamped to the end, so it reads the format at the last position.
  pos = std::min(pos, TextLength());
  const QTextBlock block = Document()->findBlock(static_cast<int>(pos));
  // A cursor reports the format of the character before it.
  const bool insideLine = static_cast<int>(pos) < block.position() + block.length() - 1;
  QTextCursor cursor(Document());
  // Inside a line, the cursor goes one past pos and so reports the character at pos. At the
  // block's last position (its separator) it stays put and reports the character before. For
  // example, a block at 0 of length 6: pos 2 puts the cursor at 3, which reads character 2; pos 5
  // stays at 5, which reads character 4.
  cursor.setPosition(static_cast<int>(pos) + (insideLine ? 1 : 0));
  return RtfCharFormat(cursor.charFormat(), Document()->defaultFont());
}

void TTextControl::ChangeCharFormat(size_t start, size_t length, const TRtfFormatChange& change) {
  // Plain documents keep no character formats, so the call does nothing.
  if (plain_) return;
  const size_t total = TextLength();
  start = std::min(start, total);
  // Start is clamped to the end, and length is cut to what remains: with total 10, start 8 and
  // length 5, the length becomes 2.
  length = std::min(length, total - start);
  const QTextCharFormat merge = QtChange(change);
  // An empty range changes the typing format at start instead, so only what is typed there next
  // takes the change.
  if (length == 0) {
    if (SelStart() != start || SelLength() != 0) Select(start, 0);
    QTextCursor cursor = Cursor();
    QTextCharFormat typing = cursor.charFormat();
    typing.merge(merge);
    // A merge cannot take a brush away, so automatic colours are cleared on the typing format
    // directly.
    if (change.color && *change.color < 0) typing.clearForeground();
    if (change.highlight && *change.highlight < 0) typing.clearBackground();
    SetTypingFormat(typing);
    return;
  }
  QTextCursor cursor(Document());
  // The merge and the brush clearing share one edit block, so they form one undo step.
  cursor.beginEditBlock();
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(merge);
  if (ClearsBrush(change)) {
    ClearBrushes(*Document(), static_cast<int>(start), static_cast<int>(start + length), change);
  }
  cursor.endEditBlock();
  // The document is marked modified after the change, whatever the change did.
  Document()->setModified(true);
}

void TTextControl::ChangeCharFormatsAt(const std::vector<size_t>& positions,
                                    const TRtfFormatChange& change) {
  // Each position formats the one character after it. Positions at or past the end are skipped,
  // and a repeated position merges the same change again with the same result.
  if (plain_ || positions.empty()) return;
  const size_t total = TextLength();
  const QTextCharFormat merge = QtChange(change);
  // One edit block: the layout is redone once, after the last character.
  QTextCursor cursor(Document());
  cursor.beginEditBlock();
  for (size_t pos : positions) {
    if (pos >= total) continue;
    cursor.setPosition(static_cast<int>(pos));
    cursor.setPosition(static_cast<int>(pos + 1), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(merge);
  }
  cursor.endEditBlock();
  Document()->setModified(true);
}

void TTextControl::AlignParagraphs(size_t start, size_t length, TRtfAlign align) {
  if (plain_) return;
  const size_t total = TextLength();
  start = std::min(start, total);
  length = std::min(length, total - start);
  TRtfParaFormat paragraph;
  paragraph.align = align;
  QTextBlockFormat format;
  // Only the alignment of QtBlockFormat's result is used, so the paragraphs' other block
  // properties stay as they are.
  format.setAlignment(QtBlockFormat(paragraph).alignment());
  QTextCursor cursor(Document());
  cursor.setPosition(static_cast<int>(start));
  cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  // mergeBlockFormat reaches every block the selection touches. A range inside one paragraph
  // therefore aligns the whole paragraph, and an empty range aligns the block at start.
  cursor.mergeBlockFormat(format);
  Document()->setModified(true);
}

}  // namespace quorrel
