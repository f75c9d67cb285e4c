/*
 * Turns a page's body into a small RTF content document, and finds and replaces the content inside
 * the page. FindContent locates the content range: it starts just after the opening tag and ends
 * at the matching close. DeclaresUtf8 tells whether the body's bytes are UTF-8. ContentOfBody
 * escapes the whole body with EscapeBody, splits it into trimmed lines with TBodyLines, and sends
 * each line down the list, table, heading or plain-paragraph path, all of which append to one
 * TContentWriter. Lists and tables take their following lines from the same TBodyLines, so the
 * main loop resumes after their end tags. SpliceContent puts HTML back into the page over the same
 * range.
 */
#include "sitebuild/ContentDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/CodePage.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

constexpr char kCrLf[] = "\r\n";

bool IsBlankOrControl(char c) {
  // Bytes 0 to 32 count as blank, so tabs, CR and LF are trimmed along with spaces; bytes of 128
  // and up are not, because the char is cast to unsigned first.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

std::string Hex2(unsigned byte) {
  char out[3];
  // Always two lowercase hex digits, as RTF's \'xx needs; 176 gives "b0".
  std::snprintf(out, sizeof out, "%02x", byte & 0xFF);
  return out;
}

// A character of the page in RTF: bytes of Windows-1252 as "\'xx", others as "\uN?".
// Characters an RTF "\u" cannot hold come back as the reference they were.
std::string RtfCharacter(unsigned long code, std::string_view asWritten) {
  // Code points up to 255 are written as that byte directly.
  if (code <= 0xFF) return "\\'" + Hex2(static_cast<unsigned>(code));
  bool ok = false;
  if (code <= 0xFFFF) {
    const unsigned char byte = UnicodeToAnsi(static_cast<char16_t>(code), &ok);
    if (ok) return "\\'" + Hex2(byte);
    return "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(code))) + "?";
  }
  return std::string(asWritten);
}

// The length of a UTF-8 sequence at i and its code point; 0 when there is none.
size_t Utf8At(std::string_view text, size_t i, unsigned long& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Lead bytes 0xC2 to 0xDF start two bytes, 0xE0 to 0xEF three, and 0xF0 to 0xF4 four;
  // continuation bytes, 0xC0 and 0xC1 give 0. Precondition: i < text.size().
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead >= 0xF5 || i + length > text.size()) return 0;
  // The lead keeps its low 7 minus length bits. For "é" (C3 A9), length 2 keeps 0x03, and (0x03 <<
  // 6) | 0x29 gives 0xE9.
  code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past 0x10FFFF and surrogates are refused, so the caller writes the raw
  // byte instead.
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The body's characters as RTF text: "\", "{" and "}" escaped first, then every
// character reference and every character outside ASCII as an RTF character.
// References below 128 stay as written: they stand for markup characters
// ("&#60;") that must not become markup. "&amp;" shows as "&" where the "&" cannot
// be taken for the start of a reference.
std::string EscapeBody(std::string_view body, bool utf8) {
  std::string out;
  out.reserve(body.size() + body.size() / 8);
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    const auto byte = static_cast<unsigned char>(c);
    // These are escaped here, before InlineMarkup runs, so the control words InlineMarkup inserts
    // later stay live.
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '&' && i + 2 < body.size() && body[i + 1] == '#' &&
               std::isdigit(static_cast<unsigned char>(body[i + 2]))) {
      size_t j = i + 2;
      unsigned long code = 0;
      // At most eight digits are read, because the loop stops when j - i reaches 10, so code
      // cannot overflow.
      while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j])) && j - i < 10) {
        code = code * 10 + static_cast<unsigned long>(body[j] - '0');
        ++j;
      }
      // Without a ';', or for a code below 128, only the '&' is copied. The loop then goes on with
      // '#' and the digits as plain text, which keeps "&#60;" as written.
      if (j < body.size() && body[j] == ';' && code >= 128) {
        out += RtfCharacter(code, body.substr(i, j + 1 - i));
        i = j;
      } else {
        out += c;
      }
    } else if (c == '&' && StartsWithNoCase(body.substr(i), "&amp;") && !ReferenceAt(body, i + 4)) {
      out += '&';
      i += 4;
    } else if (byte >= 0x80) {
      unsigned long code = byte;
      // In UTF-8 mode a valid sequence becomes one character. An invalid sequence, and any high
      // byte of a Windows-1252 page, is written as its byte.
      const size_t length = utf8 ? Utf8At(body, i, code) : 0;
      if (length > 0) {
        out += RtfCharacter(code, body.substr(i, length));
        // Minus one because the for loop adds the last step.
        i += length - 1;
      } else {
        out += "\\'" + Hex2(byte);
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Bold, italics, blanks and dashes of a line of text as the content document shows
// them. A line break inside the line stays one; at its end the line ends anyway.
std::string InlineMarkup(std::string line) {
  // Runs on text already escaped by EscapeBody, so the control words inserted here are not
  // escaped.
  line = ReplaceNoCase(line, "<B>", "\\b ");
  line = ReplaceNoCase(line, "</B>", "\\b0 ");
  line = ReplaceNoCase(line, "<I>", "\\i ");
  // Two blanks: the first ends the control word, and ContentToPage's reader skips one more blank
  // after \i0.
  line = ReplaceNoCase(line, "</I>", "\\i0  ");
  line = ReplaceNoCase(line, "&nbsp;", " ");
  while (EndsWithNoCase(line, "<Br>")) line = std::string(TrimBlanks(line.substr(0, line.size() - 4)));
  line = ReplaceNoCase(line, "<Br>", "\\line ");
  line = ReplaceNoCase(line, "&mdash;", "-");
  line = ReplaceNoCase(line, "&ndash;", "-");
  return line;
}

bool IsTag(std::string_view line, std::string_view tag) {
  // The whole trimmed line must equal tag, compared with AnsiSameText; any extra text on the line
  // means no match.
  return AnsiSameText(TrimBlanks(line), tag);
}

// The paragraphs of the document as they are built.
class TContentWriter {
 public:
  explicit TContentWriter(int halfPoints) : halfPoints_(halfPoints) {}

  void Paragraph(std::string text) { paragraphs_.push_back(std::move(text)); }
  // A heading is followed by an empty paragraph. ContentRtfToHtml skips one empty paragraph after
  // a heading, so the pair comes back as one "<Hn>" line.
  void Heading(int level, std::string_view text) {
    Paragraph(ContentHeading(level, text, halfPoints_));
    Paragraph("");
  }
  std::string Text() const {
    std::string out;
    // The final "\par }" closes the group opened by "{\rtf1" in ContentHeader.
    for (const std::string& p : paragraphs_) out += "\\par " + p + kCrLf;
    out += "\\par }";
    out += kCrLf;
    return out;
  }

 private:
  int halfPoints_;
  std::vector<std::string> paragraphs_;
};

class TBodyLines {
 public:
  explicit TBodyLines(std::string_view text) {
    size_t start = 0;
    // The <= makes text ending in LF yield a final empty line, and empty text yield one empty
    // line; callers skip or pass empty lines.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      // Both CR LF and LF line ends work.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.emplace_back(TrimBlanks(line));
      start = end + 1;
    }
  }
  bool AtEnd() const { return next_ >= lines_.size(); }
  // Only valid while AtEnd() is false.
  std::string Take() { return lines_[next_++]; }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// "<UL>" alone on its line has been read: items "<LI>text</LI>", one a line, up to
// "</UL>" alone on its line.
void ReadList(TBodyLines& lines, TContentWriter& out) {
  while (!lines.AtEnd()) {
    const std::string line = lines.Take();
    if (line.empty()) continue;
    if (IsTag(line, "</UL>")) return;
    // Nine characters hold "<LI>" and "</LI>". A second "<LI", or any "<UL" or "</UL", on the line
    // means nesting or several items, which this form cannot carry.
    const bool item = line.size() >= 9 && StartsWithNoCase(line, "<LI>") &&
                      EndsWithNoCase(line, "</LI>") && !ContainsNoCase(line.substr(4), "<LI") &&
                      !ContainsNoCase(line.substr(4), "<UL") && !ContainsNoCase(line, "</UL");
    if (!item) ShowErrorAndAbort(std::string(kSimpleListsOnly) + "\r\r" + line);
    // Each item becomes a paragraph that starts with byte 0xB0 and a blank, the degree-sign mark
    // that ContentToPage reads back as a list item.
    out.Paragraph("\\'b0 " + InlineMarkup(line.substr(4, line.size() - 9)));
  }
  // Running out of lines before "</UL>" is an error too.
  ShowErrorAndAbort(kSimpleListsOnly);
}

// A row "<TR><TD>a</TD><TD>b</TD></TR>" (over one or more lines) as "a|b".
std::string RowCells(std::string_view row) {
  std::string cells;
  // Precondition: row starts with "<TR>" and ends with "</TR>", which ReadTable checks before the
  // call.
  size_t i = 4;  // past "<TR>"
  const size_t end = row.size() - 5;  // before "</TR>"
  bool first = true;
  while (true) {
    while (i < end && IsBlankOrControl(row[i])) ++i;
    if (i >= end) break;
    if (!StartsWithNoCase(row.substr(i), "<TD>")) return {};
    // PosNoCase gives 1-based positions and 0 for none; searching from i + 5 starts just past
    // "<TD>". For "<TR><TD>a</TD></TR>", close is 10, the cell is "a", and i moves to 14, the end.
    const size_t close = PosNoCase("</TD>", row.substr(0, end), i + 5);
    if (close == 0) return {};
    const std::string_view cell = row.substr(i + 4, close - 1 - (i + 4));
    // '|' is the cell separator in the document, and nested cells or rows cannot be shown, so such
    // a row is refused.
    if (cell.find('|') != std::string_view::npos || ContainsNoCase(cell, "<TD") ||
        ContainsNoCase(cell, "<TH") || ContainsNoCase(cell, "<TR")) {
      return {};
    }
    if (!first) cells += '|';
    cells += InlineMarkup(std::string(TrimBlanks(cell)));
    first = false;
    i = close - 1 + 5;
  }
  // A row with no cells also gives "", which ReadTable treats as an error.
  return first ? std::string() : cells;
}

// "<Table>" or "<Table Class=x>" has been read: rows up to "</Table>".
void ReadTable(TBodyLines& lines, TContentWriter& out) {
  while (!lines.AtEnd()) {
    std::string row = lines.Take();
    if (row.empty()) continue;
    if (IsTag(row, "</Table>")) {
      out.Paragraph("[/Table]");
      return;
    }
    if (!StartsWithNoCase(row, "<TR>")) ShowErrorAndAbort(kSimpleTablesOnly);
    while (!EndsWithNoCase(row, "</TR>") && !lines.AtEnd()) row += " " + lines.Take();
    const std::string cells = EndsWithNoCase(row, "</TR>") ? RowCells(row) : std::string();
    if (cells.empty()) ShowErrorAndAbort(kSimpleTablesOnly);
    out.Paragraph(cells);
  }
  ShowErrorAndAbort(kSimpleTablesOnly);
}

// The class of a table tag "<Table>" or "<Table Class=x>"; false for any other.
bool SimpleTableTag(std::string_view line, std::string& tableClass) {
  tableClass.clear();
  if (IsTag(line, "<Table>")) return true;
  if (!StartsWithNoCase(line, "<Table Class=") || line.back() != '>') return false;
  // 13 is the length of "<Table Class="; the final '>' is cut off.
  tableClass = TrimBlanks(line.substr(13, line.size() - 14));
  // A class that is empty, or that holds blanks, tabs or angle brackets, does not count as simple.
  return !tableClass.empty() && tableClass.find_first_of(" \t<>") == std::string::npos;
}

int HeadingLevel(std::string_view line) {
  // "<Hn>" and "</Hn>" take nine characters, so a heading needs at least one character of text.
  // "<H2>Hi</H2>" gives level 2, and ContentOfBody takes "Hi" from it.
  if (line.size() <= 9) return 0;
  for (int level = 1; level <= 3; ++level) {
    const std::string n = std::to_string(level);
    if (StartsWithNoCase(line, "<H" + n + ">") && EndsWithNoCase(line, "</H" + n + ">")) {
      return level;
    }
  }
  return 0;
}

}  // namespace

std::string ContentHeader(int halfPoints) {
  // Colours 1 to 3 of the table serve the heading highlights and colour 4 the script highlight;
  // \fs sets the body text size.
  return std::string(
             "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 "
             "Lucida Sans Unicode;}}\r\n"
             "{\\colortbl ;\\red0\\green128\\blue255;\\red66\\green160\\blue255;"
             "\\red168\\green211\\blue255;\\red0\\green255\\blue0;}\r\n"
             "\\viewkind4\\uc1\\pard\\f0\\fs") +
         std::to_string(halfPoints) + "\\lang1033" + kCrLf;
}

std::string ContentHeading(int level, std::string_view text, int halfPoints) {
  // Sizes in half-points for levels 1, 2 and 3. ContentRtfToHtml maps 32 and 36 back to levels 3
  // and 2, and any other size to 1.
  static constexpr int kSizes[] = {40, 36, 32};
  level = std::clamp(level, 1, 3);
  // Highlight and size are both reset afterwards, so the text that follows is plain.
  return "\\highlight" + std::to_string(level) + "\\fs" + std::to_string(kSizes[level - 1]) +
         " " + std::string(text) + "\\highlight0\\fs" + std::to_string(halfPoints);
}

TContentRange FindContent(std::string_view page, std::string_view id) {
  TContentRange range;
  const bool wholeBody = AnsiSameText(TrimBlanks(id), kWholeBody);
  // PosNoCase gives 1-based positions and 0 for none; an empty or blank id gives IdMissing.
  const size_t at = PosNoCase(wholeBody ? "<Body" : TrimBlanks(id), page);
  if (at == 0 || TrimBlanks(id).empty()) return range;
  range.found = TContentRange::EndMissing;
  // From the match, the first '>' ends the opening tag; from here on, a missing end gives
  // EndMissing.
  const size_t close = page.find('>', at - 1);
  if (close == std::string_view::npos) return range;
  range.start = close + 1;
  if (wholeBody) {
    // Searching from the 1-based start + 1 means searching from index start; end - 1 turns the
    // result into an index.
    const size_t end = PosNoCase("</Body", page, range.start + 1);
    if (end == 0) return range;
    range.end = end - 1;
    range.found = TContentRange::Found;
    return range;
  }
  // Divisions inside the content nest; those in comments do not count.
  int depth = 1;
  // Depth starts at 1 for the element opened by id. For "<div>a</div></div>" it goes 2, 1, 0, and
  // the end is the '<' of the second "</div".
  for (size_t i = range.start; i < page.size(); ++i) {
    if (page[i] != '<') continue;
    const std::string_view rest = page.substr(i);
    if (rest.starts_with("<!--")) {
      const size_t end = page.find("-->", i + 4);
      // A comment with no close ends the search with EndMissing.
      if (end == std::string_view::npos) break;
      i = end + 2;
      continue;
    }
    const bool closing = rest.size() > 1 && rest[1] == '/';
    const std::string_view name = rest.substr(closing ? 2 : 1);
    if (!StartsWithNoCase(name, "DIV")) continue;
    // A letter or digit after "DIV" means another tag name, not a division.
    if (name.size() > 3 && std::isalnum(static_cast<unsigned char>(name[3]))) continue;
    depth += closing ? -1 : 1;
    if (depth == 0) {
      range.end = i;
      range.found = TContentRange::Found;
      return range;
    }
  }
  return range;
}

bool ReferenceAt(std::string_view text, size_t i) {
  // i is the position of the '&'. A numeric reference needs at least one digit, a named one must
  // start with a letter, and both need a closing ';'.
  size_t j = i + 1;
  if (j < text.size() && text[j] == '#') {
    ++j;
    const bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
    if (hex) ++j;
    const size_t digits = j;
    while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j]))
                                   : std::isdigit(static_cast<unsigned char>(text[j])))) {
      ++j;
    }
    return j > digits && j < text.size() && text[j] == ';';
  }
  const size_t name = j;
  while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
  return j > name && std::isalpha(static_cast<unsigned char>(text[name])) && j < text.size() &&
         text[j] == ';';
}

bool DeclaresUtf8(std::string_view page) {
  // Only the part before "<Body" is searched, or the whole page when there is none; "utf-8" must
  // come somewhere after "charset".
  const size_t head = PosNoCase("<Body", page);
  const std::string_view top = head == 0 ? page : page.substr(0, head);
  const size_t charset = PosNoCase("charset", top);
  return charset != 0 && PosNoCase("utf-8", top, charset) != 0;
}

std::string ContentOfBody(std::string_view body, bool utf8, int halfPoints) {
  TContentWriter out(halfPoints);
  // The whole body is escaped before it is split, so script lines are escaped too.
  TBodyLines lines(EscapeBody(TrimBlanks(body), utf8));
  while (!lines.AtEnd()) {
    std::string line = lines.Take();
    if (StartsWithNoCase(line, "<Script")) {
      // Scripts are kept as they are, marked, up to their end.
      std::string first = "\\highlight4 " + line;
      // A script closed on its first line takes one paragraph. Otherwise lines follow until one
      // contains "</Script" or the body ends.
      bool open = !ContainsNoCase(line, "</Script");
      if (!open) first += "\\highlight0";
      out.Paragraph(first);
      while (open && !lines.AtEnd()) {
        std::string next = lines.Take();
        open = !ContainsNoCase(next, "</Script");
        if (!open) next += "\\highlight0";
        out.Paragraph(next);
      }
      continue;
    }
    const bool paragraph = StartsWithNoCase(line, "<P>") || StartsWithNoCase(line, "<p />");
    if (paragraph) {
      out.Paragraph("");
      // line[2] tells "<P>" (3 characters) from "<p />" (5).
      line = TrimBlanks(line.substr(line[2] == '>' ? 3 : 5));
      // The trailing "</P>" is removed only when no other paragraph opens on the line.
      if (EndsWithNoCase(line, "</P>") && !ContainsNoCase(line, "<P")) {
        line = TrimBlanks(line.substr(0, line.size() - 4));
      }
      if (line.empty()) continue;
    }
    std::string tableClass;
    if (IsTag(line, "<UL>")) {
      ReadList(lines, out);
    } else if (StartsWithNoCase(line, "<UL>")) {
      // A list tag with more text on its line cannot be read line by line.
      ShowErrorAndAbort(std::string(kSimpleListsOnly) + "\r\r" + line);
    } else if (StartsWithNoCase(line, "<Table")) {
      if (!SimpleTableTag(line, tableClass)) ShowErrorAndAbort(kSimpleTablesOnly);
      // The table's start and class go into the document as bracketed text, which ContentRtfToHtml
      // reads back.
      out.Paragraph(tableClass.empty() ? "[Table]" : "[Table Class=" + tableClass + "]");
      ReadTable(lines, out);
    } else if (const int level = HeadingLevel(line); level > 0) {
      // The tag pair takes 4 characters before the text and 5 after.
      out.Heading(level, InlineMarkup(line.substr(4, line.size() - 9)));
    } else {
      out.Paragraph(InlineMarkup(line));
    }
  }
  return out.Text();
}

std::string ContentDocumentOf(std::string_view body, bool utf8, int halfPoints) {
  return ContentHeader(halfPoints) + ContentOfBody(body, utf8, halfPoints);
}

std::string SpliceContent(std::string_view page, const TContentRange& range,
                          std::string_view html) {
  // Precondition: range came from FindContent with found == Found.
  const std::string_view old = page.substr(range.start, range.end - range.start);
  // The white space round the old content is measured so that it can be kept round html.
  size_t lead = 0;
  while (lead < old.size() && IsBlankOrControl(old[lead])) ++lead;
  size_t trail = old.size();
  while (trail > lead && IsBlankOrControl(old[trail - 1])) --trail;
  std::string out;
  out.reserve(page.size() + html.size());
  out.append(page.substr(0, range.start));
  out.append(old.substr(0, lead));
  out.append(html);
  out.append(old.substr(trail));
  out.append(page.substr(range.end));
  // Every CR in the whole page is removed, not only those in html, so the result has LF line ends.
  std::erase(out, '\r');
  return out;
}

}  // namespace quorrel
