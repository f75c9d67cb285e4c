/*
 * An in-memory editor that keeps its text in text_ with a single '\n' for each line end, so a
 * character position is just a string index. In formatted mode it also keeps rtf_, an RTF document
 * that is edited in step with text_. Text coming in passes through ToLineFeeds and text going out
 * through ToCrLf. Each edit updates text_ and the colour runs, clears indexed_, and calls Changed;
 * line queries rebuild lineStarts_ lazily through IndexLines. Scrolling is clamped by MaxFirstLine
 * against a fixed number of visible lines.
 */
#include "support/MemoryRich.h"

#include <algorithm>
#include <cstring>

#include "platform/RtfCompose.h"
#include "platform/RtfParse.h"

namespace quorrel::test {

namespace {

// Every CR LF, lone CR and lone LF becomes one '\n'. The text between CRs is
// copied a stretch at a time.
std::string ToLineFeeds(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', text.size()));
  if (!cr) return text;  // most texts: a copy
  std::string out;
  out.reserve(text.size());
  while (cr) {
    out.append(p, cr);
    out += '\n';
    p = cr + 1;
    // Skipping the LF after a CR turns CR LF into one '\n', so "a\r\nb\rc" becomes "a\nb\nc". A
    // lone LF is copied unchanged, because only CRs are searched for.
    if (p < end && *p == '\n') ++p;
    cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
  }
  out.append(p, end);
  return out;
}

std::string ToCrLf(const std::string& text) {
  std::string out;
  // The extra space allows for one added CR in every 16 characters.
  out.reserve(text.size() + text.size() / 16);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (const char* lf =
             static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) {
    out.append(p, lf);
    out += "\r\n";
    p = lf + 1;
  }
  out.append(p, end);
  return out;
}

// The format of text put in as plain text: the editor's font.
TRtfCharFormat TextFormat(const std::string& font, int size) {
  TRtfCharFormat format;
  format.font = font;
  // A size of zero or less leaves halfPoints at its default; a size of 12 gives 24.
  if (size > 0) format.halfPoints = 2 * size;
  return format;
}

}  // namespace

std::string MemoryRich::GetText() const {
  return ToCrLf(text_);
}

void MemoryRich::SetText(const std::string& text) {
  ++textsSet;
  size_t oldLength = text_.size();
  text_ = ToLineFeeds(text);
  // The whole old text counts as one span at 0 that was replaced by the new text.
  MoveColourRuns(0, oldLength, text_.size());
  // In plain mode rtf_ is left as it was; SetPlainText rebuilds it when formatting is switched on.
  if (!plain_) rtf_ = RtfDocumentOfText(text_, TextFormat(fontName_, fontSize_));
  indexed_ = false;
  selStart_ = 0;
  selLength_ = 0;
  typing_.reset();
  firstVisible_ = 0;
  modified_ = false;
  Changed();
}

std::string MemoryRich::TextRange(size_t start, size_t length) const {
  // A start past the end gives "". The length counts '\n' units, so the CR LF result can be longer
  // than the length asked for.
  if (start >= text_.size()) return "";
  return ToCrLf(text_.substr(start, length));
}

void MemoryRich::Select(size_t start, size_t length) {
  start = std::min(start, text_.size());
  length = std::min(length, text_.size() - start);
  // Any real move of the caret or selection drops the pending typing format.
  if (start != selStart_ || length != selLength_) typing_.reset();
  selStart_ = start;
  selLength_ = length;
}

void MemoryRich::SetSelText(const std::string& text) {
  std::string insert = ToLineFeeds(text);
  if (!plain_) {
    RtfReplace(rtf_, selStart_, selLength_, RtfTextOfAnsi(insert));
    // typing_ is not cleared here, because the caret advances without Select. The same format
    // therefore applies to each later insertion until the caret is moved.
    if (typing_) RtfChangeFormat(rtf_, selStart_, insert.size(), *typing_);
  }
  text_.replace(selStart_, selLength_, insert);
  MoveColourRuns(selStart_, selLength_, insert.size());
  indexed_ = false;
  selStart_ += insert.size();
  selLength_ = 0;
  modified_ = true;
  // Deleting text can leave fewer lines, so the scroll position is clamped again.
  firstVisible_ = std::min(firstVisible_, MaxFirstLine());
  Changed();
}

void MemoryRich::ReplaceKeepingFormats(size_t start, const std::string& text) {
  const std::string wanted = ToLineFeeds(text);
  start = std::min(start, text_.size());
  // The text never changes length: anything past the end is dropped. For example, on "abcdef" with
  // start 4 and "XYZ", end is 6 and "ef" becomes "XY".
  const size_t end = std::min(start + wanted.size(), text_.size());
  // Identical text returns early, leaving the modified flag unset and skipping Changed.
  if (text_.compare(start, end - start, wanted, 0, end - start) == 0) return;
  if (!plain_) {
    // Run by run, each keeping its format; paragraph marks are the '\n's.
    const std::u16string chars = RtfTextOfAnsi(wanted);
    size_t pos = 0;
    for (TRtfParagraph& paragraph : rtf_.paragraphs) {
      for (TRtfRun& run : paragraph.runs) {
        for (char16_t& c : run.text) {
          if (pos >= start && pos < end) c = chars[pos - start];
          ++pos;
        }
      }
      // A paragraph mark takes one position, just as '\n' does in text_, so pos stays in line with
      // text_ indexes.
      ++pos;  // the paragraph's mark
      if (pos >= end) break;
    }
  }
  text_.replace(start, end - start, wanted, 0, end - start);
  modified_ = true;
  Changed();
}

void MemoryRich::ReplaceRanges(const std::vector<TReplacement>& replacements) {
  if (replacements.empty()) return;
  std::vector<TMovedSpan> moved;
  size_t caret = 0;
  // From the last to the first, so that the positions still to come hold.
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    const size_t start = std::min(it->start, text_.size());
    const size_t length = std::min(it->length, text_.size() - start);
    const std::string insert = ToLineFeeds(it->text);
    if (!plain_) RtfReplace(rtf_, start, length, RtfTextOfAnsi(insert));
    text_.replace(start, length, insert);
    moved.push_back({start, length, insert.size()});
    // The caret ends after the highest replacement, and each earlier replacement shifts it by its
    // change in length. With {2,1,"xy"} and {5,2,""}, the first step gives 5 and the second gives
    // 5+2-1=6.
    caret = it == replacements.rbegin() ? start + insert.size() : caret + insert.size() - length;
  }
  // Spans are gathered last-first and reversed here, so MoveColourRuns receives them in the order
  // the replacements came.
  std::reverse(moved.begin(), moved.end());
  MoveColourRuns(moved);
  selStart_ = caret;
  selLength_ = 0;
  typing_.reset();
  indexed_ = false;
  modified_ = true;
  firstVisible_ = std::min(firstVisible_, MaxFirstLine());
  Changed();
}

void MemoryRich::IndexLines() const {
  if (indexed_) return;
  lineStarts_.assign(1, 0);
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  for (const char* p = begin;
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));) {
    ++p;
    lineStarts_.push_back(static_cast<size_t>(p - begin));
  }
  indexed_ = true;
}

size_t MemoryRich::LineCount() const {
  IndexLines();
  return lineStarts_.size();
}

size_t MemoryRich::LineFromChar(size_t pos) const {
  IndexLines();
  pos = std::min(pos, text_.size());
  return std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos) - lineStarts_.begin() - 1;
}

size_t MemoryRich::LineIndex(size_t line) const {
  IndexLines();
  return line < lineStarts_.size() ? lineStarts_[line] : text_.size();
}

size_t MemoryRich::LineLength(size_t line) const {
  IndexLines();
  if (line >= lineStarts_.size()) return 0;
  // The length leaves out the '\n'; the last line runs to the end of the text.
  size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : text_.size();
  return end - lineStarts_[line];
}

size_t MemoryRich::MaxFirstLine() const {
  size_t lines = LineCount();
  // With 25 lines and 20 visible, the top line can be at most 5.
  return lines > visibleLines_ ? lines - visibleLines_ : 0;
}

void MemoryRich::ScrollLines(long lines) {
  long target = static_cast<long>(firstVisible_) + lines;
  // Negative targets are clamped before the conversion to size_t, where they would wrap.
  if (target < 0) target = 0;
  firstVisible_ = std::min(static_cast<size_t>(target), MaxFirstLine());
}

void MemoryRich::ScrollCaret() {
  size_t caretLine = LineFromChar(selStart_ + selLength_);
  if (caretLine < firstVisible_) {
    firstVisible_ = caretLine;
  } else if (caretLine >= firstVisible_ + visibleLines_) {
    firstVisible_ = caretLine - visibleLines_ + 1;
  }
}

void MemoryRich::ScrollToBottom() {
  firstVisible_ = MaxFirstLine();
}

size_t MemoryRich::BottomLeftPos() const {
  size_t last = std::min(firstVisible_ + visibleLines_, LineCount()) - 1;
  return LineIndex(last);
}

void MemoryRich::SetRedraw(bool on) {
  // Only a change from off to on counts as a repaint, so repeated calls with on add nothing.
  if (on && !redraw_) ++repaints_;
  redraw_ = on;
}

void MemoryRich::SetEditorFont(const std::string& name, int size, bool bold) {
  fontName_ = name;
  fontSize_ = size;
  fontBold_ = bold;
}

void MemoryRich::SetPlainText(bool plain) {
  // Switching to formatted mode rebuilds rtf_ from the text in the editor font. Switching to plain
  // leaves rtf_ as it is.
  if (plain_ && !plain) rtf_ = RtfDocumentOfText(text_, TextFormat(fontName_, fontSize_));
  plain_ = plain;
}

TRtfCharFormat MemoryRich::CharFormatAt(size_t pos) const {
  if (plain_) return TextFormat(fontName_, fontSize_);
  return RtfFormatAt(rtf_, pos);
}

void MemoryRich::ChangeCharFormat(size_t start, size_t length, const TRtfFormatChange& change) {
  if (plain_) return;
  if (length == 0) {
    // Moving the caret through Select drops an older pending format, so the new change replaces it
    // instead of merging with it.
    if (start != selStart_ || selLength_ != 0) Select(start, 0);
    if (!typing_) typing_.emplace();
    typing_->Add(change);
    return;
  }
  RtfChangeFormat(rtf_, start, length, change);
  modified_ = true;
  Changed();
}

void MemoryRich::AlignParagraphs(size_t start, size_t length, TRtfAlign align) {
  if (plain_) return;
  RtfAlignParagraphs(rtf_, start, length, align);
  modified_ = true;
  Changed();
}

void MemoryRich::SetRtfSource(const std::string& rtf) {
  TRtfDocument doc = ParseRtf(rtf);
  // Keeping plain_ true during SetText stops it from building rtf_ from the plain text; the parsed
  // document then takes its place.
  plain_ = true;
  SetText(RtfPlainText(doc));
  plain_ = false;
  rtf_ = std::move(doc);
}

std::string MemoryRich::GetRtfSource() const {
  if (plain_) return ComposeRtf(RtfDocumentOfText(text_, TextFormat(fontName_, fontSize_)));
  return ComposeRtf(rtf_);
}

int MemoryRich::CharColour(size_t pos) const {
  if (plain_) return -1;
  size_t at = 0;
  for (const TRtfParagraph& paragraph : rtf_.paragraphs) {
    for (const TRtfRun& run : paragraph.runs) {
      if (pos < at + run.text.size()) {
        const int32_t rgb = run.format.color;
        if (rgb < 0) return -1;
        // The low and high bytes are swapped, so 0x0000FF gives 0xFF0000. The result is -1 in
        // plain mode, for a negative colour, and past the end.
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
      }
      at += run.text.size();
    }
    // A position equal to the running count is the paragraph's mark, which has no run colour.
    if (pos == at) return -1;  // the paragraph's end
    ++at;
  }
  return -1;
}

}  // namespace quorrel::test
