/*
 * Converts an HTML table in a page's text to an editable grid and back again. GenGrid reads the
 * table token by token through ParseTableCell into a TTableGrid and cleans each cell's markup to
 * plain text with CleanCellText. Row 0 is left empty, column KindColumn holds "H" or "D" for each
 * row, and data starts at FirstDataColumn. TableRows writes the grid back as rows, turning text
 * into markup again through CellMarkup and rebuilding pop-ups from the Info column, and
 * WithTableRows puts those rows between the table's start tag and its end. The last three
 * functions find a table by the caret, count the tables before a position, and find the nth table
 * start.
 */
#include "sitebuild/TabUnit.h"

#include <algorithm>

#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "validate/EmailScramble.h"

namespace quorrel {

namespace {

constexpr char kTableEnded[] = "The table ends inside a row or cell.";

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::string Trim(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && IsSpace(text[from])) ++from;
  while (to > from && IsSpace(text[to - 1])) --to;
  return text.substr(from, to - from);
}

// Only the slice at `at` with the length of `start` is compared, so a match further on does not
// count. The result is false when the text is too short.
bool StartsNoCase(const std::string& text, size_t at, std::string_view start) {
  return at + start.size() <= text.size() &&
         PosNoCase(start, std::string_view(text).substr(at, start.size())) == 1;
}

// 0-based case-insensitive search; npos when absent.
size_t FindNoCase(const std::string& text, std::string_view pattern, size_t from) {
  if (from >= text.size()) return std::string::npos;
  const size_t at = PosNoCase(pattern, text, from + 1);
  return at == 0 ? std::string::npos : at - 1;
}

// A tag of the table: "<T..." or "</T...", but not a TEXTAREA.
bool IsTableTag(const std::string& text, size_t at) {
  // Any tag starting with T counts, so TABLE, TR, TH, TD, TBODY and THEAD all end a cell's
  // content. TEXTAREA is left out because pop-up cells contain one.
  if (!StartsNoCase(text, at, "<T") && !StartsNoCase(text, at, "</T")) return false;
  return !StartsNoCase(text, at, "<TEXTAREA") && !StartsNoCase(text, at, "</TEXTAREA");
}

// Whether an upper-cased tag is the named one ("<TD" matches "<TD>" and "<TD Class=x>").
bool TagIs(const std::string& upper, std::string_view name) {
  // The name must be followed by ">" or white space, so "<TH" does not match "<THEAD>".
  return upper.compare(0, name.size(), name) == 0 && upper.size() > name.size() &&
         (upper[name.size()] == '>' || IsSpace(upper[name.size()]));
}

// Numeric character references below 256 as the characters they stand for.
std::string DecodeNumericReferences(const std::string& text) {
  // At most four digits are read. Example: "&#163;" becomes one byte, while "&#300;", "&#;",
  // "&#x41;" and a reference without its ";" stay as written.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
      size_t j = i + 2;
      int value = 0;
      while (j < text.size() && j < i + 6 && text[j] >= '0' && text[j] <= '9') {
        value = value * 10 + (text[j] - '0');
        ++j;
      }
      if (j > i + 2 && j < text.size() && text[j] == ';' && value < 256) {
        out += static_cast<char>(value);
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A link whose text is its own target, as the plain target. Returns the text with
// every such link of the scheme unwrapped; sets targetBlank when one opened a new
// window.
std::string UnwrapSelfLinks(const std::string& text, bool mailto, bool& targetBlank) {
  std::string out;
  size_t pos = 0;
  size_t at = FindNoCase(text, "<A Href=\"", 0);
  while (at != std::string::npos) {
    const size_t hrefStart = at + 9;
    const size_t hrefEnd = text.find('"', hrefStart);
    const size_t tagEnd = hrefEnd == std::string::npos ? hrefEnd : text.find('>', hrefEnd);
    const size_t close = tagEnd == std::string::npos ? tagEnd : FindNoCase(text, "</A>", tagEnd);
    if (close == std::string::npos) break;
    const std::string href = text.substr(hrefStart, hrefEnd - hrefStart);
    const std::string shown = text.substr(tagEnd + 1, close - tagEnd - 1);
    bool self = false;
    if (mailto) {
      self = StartsNoCase(href, 0, "mailto:") && href.substr(7) == shown;
    } else if (StartsNoCase(href, 0, "http://") || StartsNoCase(href, 0, "https://")) {
      const std::string bare = href.substr(href.find("//") + 2);
      self = href == shown || bare == shown ||
             (StartsNoCase(shown, 0, "www") && "http://" + shown == href);
    }
    if (self) {
      const std::string attributes = text.substr(hrefEnd + 1, tagEnd - hrefEnd - 1);
      // One such link is enough to set the flag for the whole grid, and CellMarkup then gives that
      // target to every web link it writes.
      if (ContainsNoCase(attributes, "Target=_blank")) targetBlank = true;
      out += text.substr(pos, at - pos) + shown;
      pos = close + 4;
    }
    at = FindNoCase(text, "<A Href=\"", close + 4);
  }
  return out + text.substr(pos);
}

// Each line end of the source with the blanks around it as one blank ("<Br>" and
// the tags' own line ends apart).
std::string CollapseLineEnds(const std::string& text) {
  // Example: "one  \r\n   two" gives "one two". Blanks, tabs and a CR before the LF go, as do
  // blanks, tabs and further LFs after it. One blank is put in unless the break is at the text's
  // start or end or a "<Br>" stands right before or after it.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r'))
      out.pop_back();
    while (i + 1 < text.size() &&
           (text[i + 1] == ' ' || text[i + 1] == '\t' || text[i + 1] == '\n'))
      ++i;
    const bool afterBreak = out.size() >= 4 && StartsNoCase(out, out.size() - 4, "<Br>");
    const bool beforeBreak = StartsNoCase(text, i + 1, "<Br>");
    if (!out.empty() && i + 1 < text.size() && !afterBreak && !beforeBreak) out += ' ';
  }
  return out;
}

}  // namespace

// The widest row gives the count, since rows may have different lengths.
int TTableGrid::Columns() const {
  size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  return static_cast<int>(columns);
}

// Grows the rows, and then the row's cells, as needed, so any position can be written without a
// check first.
TGridCell& TTableGrid::Cell(int row, int column) {
  if (rows.size() <= static_cast<size_t>(row)) rows.resize(row + 1);
  auto& cells = rows[row];
  if (cells.size() <= static_cast<size_t>(column)) cells.resize(column + 1);
  return cells[column];
}

// Returns one token from pos and moves pos past it. The token is either a table tag, with its
// upper-cased text, ColSpan value and other attributes, or the content up to the next table tag.
// Leading white space is skipped first, and reaching tableEnd stops the command, so callers check
// for the table's end before asking.
TTableToken ParseTableCell(const std::string& text, size_t& pos, size_t tableEnd) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  if (pos >= tableEnd || pos >= text.size()) ShowErrorAndAbort(kTableEnded);
  TTableToken token;
  if (IsTableTag(text, pos)) {
    const size_t close = text.find('>', pos);
    if (close == std::string::npos || close > tableEnd + 8) ShowErrorAndAbort(kTableEnded);
    token.tag = true;
    token.upper = UpperCaseAnsi(text.substr(pos, close - pos + 1));
    size_t blank = pos;
    while (blank < close && !IsSpace(text[blank])) ++blank;
    // extra is what follows the tag name, without the closing ">". Example: "<TD Class=x
    // ColSpan=2>" gives colSpan 2 and, once ColSpan is taken out and the rest trimmed, extra
    // "Class=x".
    std::string extra = blank < close ? text.substr(blank + 1, close - blank - 1) : "";
    // ColSpan is kept apart from the other attributes, so that it is written back.
    const size_t span = FindNoCase(extra, "ColSpan", 0);
    if (span != std::string::npos) {
      size_t end = span;
      while (end < extra.size() && extra[end] != ' ') ++end;
      const std::string attribute = extra.substr(span, end - span);
      const size_t digits = attribute.find_first_of("0123456789");
      if (digits != std::string::npos) token.colSpan = std::atoi(attribute.c_str() + digits);
      extra.erase(span, end - span);
    }
    token.extra = Trim(extra);
    pos = close + 1;
    return token;
  }
  // The content runs to the next tag of the table: its cell's end, or the next cell
  // of a row whose cells are left open.
  size_t end = text.find('<', pos);
  while (end != std::string::npos && end < tableEnd && !IsTableTag(text, end)) {
    end = text.find('<', end + 1);
  }
  // Content that runs past the table is cut at tableEnd.
  if (end == std::string::npos || end > tableEnd) end = tableEnd;
  std::string content = text.substr(pos, end - pos);
  pos = end;
  // A pop-up written by TableRows is taken apart. The 16 characters skipped are "Click to close"
  // and one CR LF, the info runs to "</TextArea", and GenGrid trims it later. The pop-up is then
  // cut from the content.
  const size_t popup = FindNoCase(content, "<Span Class=Info", 0);
  if (popup != std::string::npos) {
    const size_t close = FindNoCase(content, "Click to close", popup);
    if (close != std::string::npos) {
      const size_t from = std::min(close + 16, content.size());
      const size_t to = FindNoCase(content, "</TextArea", from);
      token.info = content.substr(from, (to == std::string::npos ? content.size() : to) - from);
    }
    content.erase(popup);
    // The " &nbsp; " that the pop-up's writing puts before it goes with it.
    content = Trim(content);
    if (content.size() >= 6 && StartsNoCase(content, content.size() - 6, "&nbsp;")) {
      content = Trim(content.substr(0, content.size() - 6));
    }
  }
  // Numeric references are decoded only in content, never in tags.
  token.content = DecodeNumericReferences(content);
  return token;
}

std::string CleanCellText(const std::string& content, bool& targetBlank) {
  std::string text = Trim(content);
  // An image of the site's images folder by its name.
  if (StartsNoCase(text, 0, "<Img Src=\"images/")) {
    // Example: '<Img Src="images/cat.jpg" Alt="">' becomes "cat.jpg", where 17 is the length of
    // '<Img Src="images/'. Names with blanks, or not ending in JPG, keep their tag. TableRows
    // turns a bare name of this kind back into the image.
    const size_t quote = text.find('"', 17);
    const size_t close = quote == std::string::npos ? quote : text.find('>', quote);
    const std::string name = quote == std::string::npos ? "" : text.substr(17, quote - 17);
    if (close != std::string::npos && name.find(' ') == std::string::npos &&
        UpperCaseAnsi(RightChars(name, 3)) == "JPG") {
      text = name + text.substr(close + 1);
    }
  }
  DecodeEmailScripts(text);
  // Every spelling of the break becomes "<Br>" so the later steps match one form. A break before a
  // mailto link keeps one blank, a plain line end before one is dropped, and blanks before breaks
  // go.
  text = ReplaceAll(ReplaceAll(text, "<br />", "<Br>", false), "<br>", "<Br>", false);
  text = ReplaceAll(text, "<Br>\n<A Href=\"mailto:", "<Br> <A Href=\"mailto:", false);
  text = ReplaceAll(text, "\n<A Href=\"mailto:", "<A Href=\"mailto:", false);
  while (text.find(" <Br>") != std::string::npos) text = ReplaceAll(text, " <Br>", "<Br>", true);
  // A line end of the source is white space there: the words either side stay apart.
  text = CollapseLineEnds(text);
  // The two "|" lists pair up in order: "&amp;" to "&", "&#163;" to its single byte, "&mdash;" to
  // "-", "&nbsp; " to two blanks, the curly quote references to plain quotes, and "<Br>" to CR LF.
  text = MultiReplace(text, "&amp;|&#163;|&mdash;|&nbsp; |&ldquo;|&rdquo;|<Br>",
                      "&|\xA3|-|  |\"|\"|\r\n", false);
  // A cell holding only "&nbsp;" is empty in the grid.
  if (text == "&nbsp;") text.clear();
  // Mail links are unwrapped first and web links second.
  text = UnwrapSelfLinks(text, true, targetBlank);
  return UnwrapSelfLinks(text, false, targetBlank);
}

TTableGrid GenGrid(const std::string& text, size_t tableStart, size_t& tableEnd) {
  size_t start = tableStart;
  // When tableStart is not at a "<TABLE", the first table in the whole text is used instead.
  if (!StartsNoCase(text, start, "<TABLE")) {
    start = FindNoCase(text, "<Table", 0);
    if (start == std::string::npos) ShowErrorAndAbort("Start of table not found.");
  }
  // tableEnd is the 0-based index of the first "</Table" after the start tag; when there is none
  // the command stops.
  tableEnd = PosNoCaseOrAbort("</Table", text, start + 2) - 1;
  // The first "</Table" after a table inside this one would end this one too early.
  const size_t inner = FindNoCase(text, "<Table", start + 1);
  if (inner != std::string::npos && inner < tableEnd) {
    ShowErrorAndAbort("Nested tables cannot be edited in the grid.");
  }

  TTableGrid grid;
  // Row 0 stays empty, and the first <TR> fills row 1.
  grid.rows.resize(1);
  size_t pos = start;
  const TTableToken first = ParseTableCell(text, pos, tableEnd);
  if (!first.tag || first.upper.compare(0, 6, "<TABLE") != 0) {
    ShowErrorAndAbort("Start of table not found.");
  }
  // spans[c] marks a column that a RowSpan cell of the previous row still covers.
  bool spans[MaxGridColumn + 2] = {};
  int row = 0;
  int infoColumn = 0;
  while (true) {
    while (pos < tableEnd && IsSpace(text[pos])) ++pos;
    if (pos >= tableEnd) break;
    const TTableToken rowStart = ParseTableCell(text, pos, tableEnd);
    if (!rowStart.tag || !TagIs(rowStart.upper, "<TR")) {
      ShowErrorAndAbort("Expected <TR> but found " +
                        (rowStart.tag ? rowStart.upper : Trim(rowStart.content)));
    }
    ++row;
    // Making the kind cell first gives even a row with no cells one.
    grid.Cell(row, KindColumn);
    int column = FirstDataColumn;
    std::string info;
    // Columns that a cell above still spans take "=" before the next cell.
    auto fillSpans = [&] {
      while (column <= MaxGridColumn && spans[column]) {
        spans[column] = false;
        grid.Cell(row, column++).text = SpannedCell;
      }
    };
    while (true) {
      const TTableToken token = ParseTableCell(text, pos, tableEnd);
      if (token.tag && token.upper.compare(0, 4, "</TR") == 0) break;
      // Tags between cells other than a TH or TD start, such as TBODY or a stray closing tag, are
      // passed over.
      if (!token.tag || !(TagIs(token.upper, "<TH") || TagIs(token.upper, "<TD"))) continue;
      fillSpans();
      if (column > MaxGridColumn) ShowErrorAndAbort("Sorry - too many columns in grid.");
      TGridCell& kind = grid.Cell(row, KindColumn);
      // The kind is the third character of the row's first cell tag, "H" for TH or "D" for TD. A
      // row that mixes both takes the first.
      if (kind.text.empty()) kind.text = std::string(1, token.upper[2]);
      TGridCell& cell = grid.Cell(row, column);
      cell.extra = token.extra;
      cell.colSpan = token.colSpan;
      // A RowSpan covers exactly one further row.
      if (ContainsNoCase(token.extra, "RowSpan")) spans[column] = true;
      // The content, with any tag inside it that is not the cell's end kept as text.
      std::string raw;
      while (true) {
        const size_t before = pos;
        const TTableToken part = ParseTableCell(text, pos, tableEnd);
        if (!part.tag) {
          raw += part.content;
          if (!part.info.empty()) info = part.info;
          continue;
        }
        if (part.upper.compare(0, 4, "</TH") == 0 || part.upper.compare(0, 4, "</TD") == 0) break;
        if (TagIs(part.upper, "<TD") || TagIs(part.upper, "<TH") || TagIs(part.upper, "<TR") ||
            part.upper.compare(0, 4, "</TR") == 0) {
          pos = before;  // a cell left open: the next one starts here
          break;
        }
        // Any other table-like tag inside a cell is kept in the content as written.
        raw += text.substr(before, pos - before);
      }
      cell.text = CleanCellText(raw, grid.targetBlank);
      ++column;
      // A "</TR" right after a cell ends the row here, so the inner loop does not ask for another
      // token.
      if (pos < text.size() && StartsNoCase(text, pos, "</TR")) {
        ParseTableCell(text, pos, tableEnd);
        break;
      }
    }
    // Spanned columns past the row's last cell.
    for (int c = column; c <= MaxGridColumn; ++c) {
      if (!spans[c]) continue;
      spans[c] = false;
      grid.Cell(row, c).text = SpannedCell;
      column = c + 1;
    }
    if (!info.empty()) {
      // The Info column is fixed by the first row that has a pop-up: it sits past the last column
      // used at that point and is headed "Info" in row 1. Pop-ups in later rows go into the same
      // column.
      if (infoColumn == 0) infoColumn = std::max(column, grid.Columns());
      grid.Cell(1, infoColumn).text = "Info";
      grid.Cell(row, infoColumn).text = Trim(info);
    }
  }
  grid.infoColumn = infoColumn;
  return grid;
}

std::string CellMarkup(const std::string& cellText, bool targetBlank) {
  std::string text = Trim(cellText);
  // Text holding a TextArea is a pop-up already in markup, so its blanks and line ends stay as
  // they are.
  if (!ContainsNoCase(text, "TextArea")) {
    // Two blanks become "&nbsp; " so the browser shows both. CR is dropped and LF becomes "<Br>",
    // so a CR LF line end gives one break.
    text = ReplaceAll(text, "  ", "&nbsp; ", true);
    text = ReplaceAll(text, "\r", "", true);
    text = ReplaceAll(text, "\n", "<Br>", true);
  }
  // A lone "&" as "&amp;"; character references stay.
  for (size_t i = 0; i < text.size(); ++i) {
    // Example: "A & B" becomes "A &amp; B", while "&nbsp;" stays because a ";" ends its letters. A
    // "&" followed by "#" is never touched.
    if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '#')) continue;
    size_t j = i + 1;
    while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'z') || text[j] == '#')) ++j;
    if (j + 1 < text.size() && text[j] != ';') text.insert(i + 1, "amp;");
  }
  // E-mail addresses as links.
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = text.find('@', pos);
    if (at == std::string::npos) break;
    size_t from = at;
    while (from > 0 && std::string_view("\n (>").find(text[from - 1]) == std::string_view::npos) {
      --from;
    }
    size_t to = at;
    while (to < text.size() && std::string_view("\r )<").find(text[to]) == std::string_view::npos) {
      ++to;
    }
    const std::string word = text.substr(from, to - from);
    if (from >= pos && word.find('.', at - from) != std::string::npos &&
        !ContainsNoCase(word, "mailto:")) {
      out += text.substr(pos, from - pos) + "<A Href=\"mailto:" + word + "\">" + word + "</A>";
    } else {
      out += text.substr(pos, to - pos);
    }
    pos = to;
  }
  text = out + text.substr(std::min(pos, text.size()));
  // "www." without its scheme gets one.
  for (size_t at = FindNoCase(text, "www.", 0); at != std::string::npos;
       at = FindNoCase(text, "www.", at + 4)) {
    const bool schemed = (at >= 7 && StartsNoCase(text, at - 7, "http://")) ||
                         (at >= 8 && StartsNoCase(text, at - 8, "https://"));
    if (at == 0 || (text[at - 1] != '>' && !schemed)) {
      text.insert(at, "http://");
      at += 7;
    }
  }
  // Web addresses as links, a sentence's full stop left outside.
  out.clear();
  pos = 0;
  const std::string target = targetBlank ? " Target=_blank" : "";
  while (pos < text.size()) {
    size_t at = FindNoCase(text, "http", pos);
    while (at != std::string::npos && !StartsNoCase(text, at, "http://") &&
           !StartsNoCase(text, at, "https://")) {
      at = FindNoCase(text, "http", at + 4);
    }
    if (at == std::string::npos) break;
    const bool quoted =
        at > 0 && (text[at - 1] == '"' || (text[at - 1] == '>' && at > 1 && text[at - 2] == '"'));
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != ' ' && text[end] != '<') ++end;
    if (end > at && text[end - 1] == '.') --end;
    const std::string url = text.substr(at, end - at);
    out += text.substr(pos, at - pos);
    out += quoted ? url : "<A Href=\"" + url + "\"" + target + ">" + url + "</A>";
    pos = end;
  }
  return out + text.substr(std::min(pos, text.size()));
}

std::string TableRows(const TTableGrid& grid, bool emptyCellsShown, bool fromCsv) {
  const int columns = grid.Columns();
  int infoColumn = grid.infoColumn;
  // A grid without a known Info column looks for one by its headers: when row 1 starts with
  // "Product Name", the last column headed "Info" is taken.
  if (infoColumn == 0 && grid.rows.size() > 1 && grid.rows[1].size() > FirstDataColumn &&
      grid.rows[1][FirstDataColumn].text == "Product Name") {
    for (int c = FirstDataColumn; c < static_cast<int>(grid.rows[1].size()); ++c) {
      if (grid.rows[1][c].text == "Info") infoColumn = c;
    }
  }
  // Cells past the end of a row read as one shared empty cell.
  auto cellAt = [&](size_t r, int c) -> const TGridCell& {
    static const TGridCell empty;
    return c < static_cast<int>(grid.rows[r].size()) ? grid.rows[r][c] : empty;
  };
  std::string out;
  int popup = 0;
  // Row 0 is written only when fromCsv is set.
  for (size_t r = fromCsv ? 0 : 1; r < grid.rows.size(); ++r) {
    const std::string kindText = cellAt(r, KindColumn).text;
    const char kind = kindText.empty() ? ' ' : UpperCaseAnsi(kindText.substr(0, 1))[0];
    if (kind != 'H' && kind != 'D') {
      ShowErrorAndAbort("Row " + std::to_string(r) + ":\rFirst column must be \"H\" or \"D\".");
    }
    out += "<TR>\n";
    int lastColumn = columns - 1;
    // An Info column at the end is not written as a table column; its text goes into the first
    // cell's pop-up.
    if (infoColumn == lastColumn) --lastColumn;
    // A header row with text only in its first data column becomes one cell spanning lastColumn -
    // FirstDataColumn + 1 columns.
    bool single = kind == 'H';
    for (int c = FirstDataColumn + 1; single && c <= lastColumn; ++c) {
      if (c != infoColumn && !Trim(cellAt(r, c).text).empty()) single = false;
    }
    const std::string tag(1, kind);
    // A cell spanning columns takes the place of those it spans.
    const int width =
        lastColumn - FirstDataColumn + 1 - (infoColumn > 0 && infoColumn < lastColumn);
    int used = 0;
    for (int c = FirstDataColumn; c <= lastColumn && used < width; ++c) {
      if (c == infoColumn) continue;
      const TGridCell& cell = cellAt(r, c);
      used += std::max(1, cell.colSpan);
      if (cell.text == SpannedCell) continue;
      std::string text = Trim(cell.text);
      // Pop-ups are added from row 2 on; row 1 is the header row, whose Info cell is the column's
      // title.
      const std::string info = infoColumn > 0 && r > 1 ? Trim(cellAt(r, infoColumn).text) : "";
      if (c == FirstDataColumn && !info.empty()) {
        const std::string k = std::to_string(++popup);
        // Each pop-up gets a running number k for its Popup and Hide calls and its TextArea Id.
        // Its text repeats the cell text, then " &mdash; Click to close", a blank line and the
        // info, which is the layout ParseTableCell reads back.
        text += " &nbsp; <Span Class=Info OnClick=\"Popup(" + k +
                ")\">Info</Span><TextArea Id=Pop" + k + " Class=Hidden OnClick=\"Hide(" + k +
                ")\">" + text + " &mdash; Click to close\r\n\r\n" + info + "</TextArea>";
      }
      std::string attributes;
      const int span = single ? lastColumn - FirstDataColumn + 1 : cell.colSpan;
      if (span > 1) attributes += " ColSpan=" + std::to_string(span);
      if (!cell.extra.empty()) attributes += " " + cell.extra;
      std::string markup;
      if (!text.empty() && text.find(' ') == std::string::npos &&
          UpperCaseAnsi(RightChars(text, 3)) == "JPG") {
        markup = "<Img Src=\"images/" + text + "\" Alt=\"\">";
        if (!ContainsNoCase(cell.extra, "Class=Img")) attributes += " Class=Img";
      } else {
        markup = CellMarkup(text, grid.targetBlank);
      }
      // With emptyCellsShown, a cell whose markup is only "&nbsp;" is written empty; without it,
      // an empty cell gets "&nbsp;".
      if (emptyCellsShown && markup == "&nbsp;") markup.clear();
      if (!emptyCellsShown && markup.empty()) markup = "&nbsp;";
      out += "<T" + tag + attributes + ">" + markup + "</T" + tag + ">\n";
      if (single) break;
    }
    out += "</TR>\n";
  }
  return out;
}

std::string WithTableRows(const std::string& text, size_t tableStart, size_t tableEnd,
                          const std::string& rows) {
  // Keeps the table's start tag and everything from tableEnd on, and replaces what lies between
  // with a line end and the rows. When the start tag does not close before tableEnd, the text is
  // returned unchanged.
  const size_t startTagEnd = text.find('>', tableStart);
  if (startTagEnd == std::string::npos || startTagEnd >= tableEnd) return text;
  return text.substr(0, startTagEnd + 1) + "\n" + rows + text.substr(tableEnd);
}

size_t TableStartAt(const std::string& text, size_t caret) {
  // Returns the last "<Table" at or before the caret, the first table when the caret is before all
  // of them, and npos when there is none. Example: tables at 10 and 200 with the caret at 150 give
  // 10.
  const size_t first = FindNoCase(text, "<Table", 0);
  if (first == std::string::npos) return first;
  size_t best = std::string::npos;
  for (size_t at = first; at != std::string::npos && at <= caret;
       at = FindNoCase(text, "<Table", at + 1)) {
    best = at;
  }
  return best == std::string::npos ? first : best;
}

size_t TablesBefore(const std::string& text, size_t position) {
  // Counts the table starts strictly before the position, nested tables included.
  size_t count = 0;
  for (size_t at = FindNoCase(text, "<Table", 0); at != std::string::npos && at < position;
       at = FindNoCase(text, "<Table", at + 1)) {
    ++count;
  }
  return count;
}

size_t NthTableStart(const std::string& text, size_t tablesBefore) {
  // With n taken from TablesBefore(text, p), this gives the first table starting at or after p; it
  // gives npos when there are too few tables.
  size_t at = FindNoCase(text, "<Table", 0);
  for (size_t i = 0; i < tablesBefore && at != std::string::npos; ++i) {
    at = FindNoCase(text, "<Table", at + 1);
  }
  return at;
}

}  // namespace quorrel
