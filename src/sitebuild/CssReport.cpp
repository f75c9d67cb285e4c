/*
 * Checks every page of a site folder against the class and id selectors of the site's style sheets
 * and of the page's own style blocks. It builds a text report and a map from each selector to the
 * pages that use it. ValidateCssAgainstHtml walks the pages and hands each one to a single
 * TCssRun, which loads the site names from CssClassList once. For each page, the run scans the
 * tags with SelectorsUsedInPage, resolves each name through TKnown lookups and appends its
 * findings to its own text. The run writes usage straight into the caller's TCssReport, which
 * CssUsedPage later turns into an HTML table.
 */
#include "sitebuild/CssReport.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/Paths.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/HtmlEscape.h"
#include "shell/SiteFiles.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

// File masks handed to SiteFilePaths one at a time; the report gives a page count for each mask.
constexpr const char* kPageMasks[] = {"*.HTM*", "*.ASP*", "*.ASCX", "*.PHP"};
// Compared with the upper-cased file name of each site sheet; when one matches, every page must
// mention "prstyle" somewhere.
constexpr char kPrintSheet[] = "PRSTYLE.CSS";

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The position after the end of what starts at `from`, or the end of the text.
size_t After(const std::string& text, std::string_view end, size_t from) {
  const size_t at = text.find(end, from);
  return at == std::string::npos ? text.size() : at + end.size();
}
// Like After, but letter case is ignored. PosNoCase gives a 1-based position, with 0 for absent,
// so at - 1 is the index; passing from + 1 starts the search at index from.
size_t AfterNoCase(const std::string& text, std::string_view end, size_t from) {
  const size_t at = PosNoCase(end, text, from + 1);
  return at == 0 ? text.size() : at - 1 + end.size();
}

// Reads one attribute value from i; i ends after it.
std::string ReadValue(const std::string& text, size_t& i, bool asp) {
  const size_t n = text.size();
  if (i >= n) return "";
  const char quote = text[i];
  if (quote == '"' || quote == '\'') {
    // Inside a VBScript string an attribute is quoted with "" at each side.
    if (asp && quote == '"' && text.compare(i, 2, "\"\"") == 0) {
      const size_t start = i + 2;
      const size_t end = text.find("\"\"", start);
      i = end == std::string::npos ? n : end + 2;
      return text.substr(start, (end == std::string::npos ? n : end) - start);
    }
    // A quote with no partner takes the rest of the text as the value and leaves i at the end.
    // Example: in an ASP page, `""box""` at i gives "box", with i after the closing pair.
    const size_t end = text.find(quote, i + 1);
    const std::string value = text.substr(i + 1, (end == std::string::npos ? n : end) - i - 1);
    i = end == std::string::npos ? n : end + 1;
    return value;
  }
  // An unquoted value runs up to a blank or '>', so `class=note>` gives "note" and leaves i on the
  // '>'.
  const size_t start = i;
  while (i < n && !IsSpace(text[i]) && text[i] != '>') ++i;
  return text.substr(start, i - start);
}

// A value that server code or a script fills in is no name of its own.
bool WrittenByCode(const std::string& word) {
  // Example: "a$b", "<%=x%>" and "f(x)" all count as written by code, so they are neither checked
  // nor reported.
  return word.find_first_of("$<>%{}()\"'=+") != std::string::npos;
}

// A value without the server blocks that fill parts of it in.
std::string WithoutServerCode(const std::string& value) {
  std::string kept;
  size_t i = 0;
  while (i < value.size()) {
    // Each block becomes one blank, so `a<%=x%>b` splits into the two words "a" and "b"; an
    // unclosed block drops the rest of the value.
    const bool php = value.compare(i, 2, "<?") == 0;
    if (php || value.compare(i, 2, "<%") == 0) {
      const size_t end = value.find(php ? "?>" : "%>", i + 2);
      i = end == std::string::npos ? value.size() : end + 2;
      kept += ' ';
    } else {
      kept += value[i++];
    }
  }
  return kept;
}

// Counts newlines from the last position asked for, so a page is walked once. Positions must be
// asked for in rising order; an earlier one just returns the line already reached.
class TLineCounter {
 public:
  explicit TLineCounter(const std::string& text) : text_(text) {}
  size_t LineAt(size_t pos) {
    for (; at_ < pos && at_ < text_.size(); ++at_) {
      if (text_[at_] == '\n') ++line_;
    }
    return line_;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
  size_t line_ = 1;
};

// The attributes of the tag whose name ends at i; i ends after its ">".
void ReadTag(const std::string& text, size_t& i, bool asp, TLineCounter& lines,
             std::vector<TSelectorUse>& uses) {
  const size_t n = text.size();
  while (i < n) {
    while (i < n && (IsSpace(text[i]) || text[i] == '/')) ++i;
    if (i >= n) return;
    if (text[i] == '>') {
      ++i;
      return;
    }
    if (text[i] == '<') return;  // an unclosed tag: the next one starts here
    const size_t nameStart = i;
    while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '<') ++i;
    const std::string name = UpperCaseAnsi(text.substr(nameStart, i - nameStart));
    size_t j = i;
    while (j < n && IsSpace(text[j])) ++j;
    if (j >= n || text[j] != '=') {
      // A name with no '=' after it is skipped. When not even one character was taken, as with a
      // lone '"', i must still move or the loop would not advance.
      if (i == nameStart) ++i;  // a stray character: step over it
      continue;
    }
    i = j + 1;
    while (i < n && IsSpace(text[i])) ++i;
    const std::string rawValue = ReadValue(text, i, asp);
    // The value is read for every attribute so that i passes over it, but only CLASS and ID give
    // names. The name was upper-cased, so "Class" and "class" both count.
    if (name != "CLASS" && name != "ID") continue;
    // The line reported is the one holding the attribute name, not the tag's start.
    const size_t line = lines.LineAt(nameStart);
    const char prefix = name == "CLASS" ? '.' : '#';
    const std::string value = WithoutServerCode(rawValue);
    size_t w = 0;
    while (w < value.size()) {
      while (w < value.size() && IsSpace(value[w])) ++w;
      size_t e = w;
      while (e < value.size() && !IsSpace(value[e])) ++e;
      if (e > w) {
        const std::string word = value.substr(w, e - w);
        if (!WrittenByCode(word)) uses.push_back({prefix + word, line});
      }
      if (prefix == '#') break;  // an id is one name, blanks and all
      w = e;
    }
  }
}

// The end of a server block starting at i, or i when none starts there.
size_t ServerBlockEnd(const std::string& text, size_t i) {
  // Used only outside ASP pages; After gives the end of the text when a block is never closed.
  if (text.compare(i, 2, "<%") == 0) return After(text, "%>", i + 2);
  if (text.compare(i, 2, "<?") == 0) return After(text, "?>", i + 2);
  return i;
}

// Lower-cases ASCII letters only; CssUsedPage sorts by this.
std::string Lower(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The names a page reaches by itself: ids its scripts find with getElementById,
// and the targets of its in-page links. Gathered once per page, upper-cased.
class TPageTargets {
 public:
  explicit TPageTargets(const std::string& page) {
    Gather(page, "getElementById(", true);
    Gather(page, "href=", false);
  }
  bool Has(const std::string& bare) const { return names_.count(UpperCaseAnsi(bare)) > 0; }

 private:
  void Gather(const std::string& page, std::string_view before, bool script) {
    size_t at = PosNoCase(before, page);
    while (at > 0) {
      // PosNoCase results are 1-based, so at - 1 + before.size() is the index just after the
      // matched text.
      size_t i = at - 1 + before.size();
      // quote is 0 for an unquoted value, which then ends at a blank or '>'.
      const char quote = i < page.size() && (page[i] == '"' || page[i] == '\'') ? page[i] : 0;
      if (quote) ++i;
      // A script names the id itself; a link names it after "#".
      if (!script && (i >= page.size() || page[i] != '#')) {
        at = PosNoCase(before, page, at + 1);
        continue;
      }
      if (!script) ++i;
      size_t end = i;
      while (end < page.size() && page[end] != quote && page[end] != '>' &&
             (quote || !IsSpace(page[end]))) {
        ++end;
      }
      // An unquoted getElementById argument is an expression, not a name, so only quoted ones
      // count. Example: getElementById('menu') adds "MENU", href="#top" adds "TOP", and
      // href="page.htm" adds nothing.
      if ((quote || !script) && end > i) names_.insert(UpperCaseAnsi(page.substr(i, end - i)));
      at = PosNoCase(before, page, at + 1);
    }
  }
  std::unordered_set<std::string> names_;
};

// Names holding '$', the classes ".resize" and ".proportional" in any case, and names the page
// itself reaches are never reported as missing. The leading '.' or '#' is cut off first, so a
// class "top" is exempt when the page links to "#top".
bool Exempt(const std::string& name, const TPageTargets& targets) {
  const std::string bare = name.substr(1);
  if (bare.find('$') != std::string::npos) return true;
  const std::string upper = UpperCaseAnsi(name);
  if (upper == ".RESIZE" || upper == ".PROPORTIONAL") return true;
  return targets.Has(bare);
}

// What every page is checked against: the site's names, exactly and by upper case.
struct TKnown {
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> byUpper;
  void Add(const std::string& name) {
    // Only a name new to exact enters byUpper, and emplace keeps the first entry. So when ".Note"
    // and ".note" are both defined, an other-case lookup returns whichever was added first.
    if (exact.insert(name).second) byUpper.emplace(UpperCaseAnsi(name), name);
  }
  // The name as defined: exact, else in other letter case, else "".
  std::string Find(const std::string& name, bool& otherCase) const {
    otherCase = false;
    if (exact.count(name)) return name;
    const auto it = byUpper.find(UpperCaseAnsi(name));
    if (it == byUpper.end()) return "";
    otherCase = true;
    return it->second;
  }
};

class TCssRun {
 public:
  explicit TCssRun(TCssReport& report) : report_(report) {
    for (const TCssSheet& sheet : CssClassList) {
      if (UpperCaseAnsi(ExtractFileName(sheet.path)) == kPrintSheet) printSheet_ = true;
      // Site names are kept in first-seen order across all sheets; a name found in two sheets
      // appears once in siteOrder_.
      for (const std::string& name : sheet.names) {
        if (site_.exact.count(name) == 0) siteOrder_.push_back(name);
        site_.Add(name);
      }
    }
  }

  void CheckPage(const std::string& file, const std::string& text) {
    // A plain text search: any "prstyle" in the page, even inside a comment, satisfies it.
    if (printSheet_ && !ContainsNoCase(text, "prstyle")) {
      Line("No reference to PrStyle.css in " + file);
    }
    if (IsCondensedPage(text)) {
      const std::string message = file + " is in condensed format - cannot validate.";
      ShowMsg(message);
      Line(message);
      return;
    }
    TKnown own;
    // The page's own style names are gathered afresh for each page and never join the site's
    // names.
    const std::vector<std::string> ownNames = CssSelectorNames(PageStyleText(text));
    for (const std::string& name : ownNames) own.Add(name);
    std::unordered_set<std::string> ownUsed, seen;
    const TPageTargets targets(text);
    const std::string ext = UpperCaseAnsi(ExtractFileExt(file));
    for (const TSelectorUse& use : SelectorsUsedInPage(text, ext.starts_with(".AS"))) {
      // Each distinct name is checked once per page, so a missing class is reported only at its
      // first line.
      if (!seen.insert(use.name).second) continue;
      bool otherCase = false;
      std::string defined = site_.Find(use.name, otherCase);
      bool ownName = false;
      // The page's own definition takes over when the site lacks the name, or when the site has it
      // only in other case and the page has it exactly. Example: the page uses ".Note", the site
      // defines ".note" and the page style defines ".Note", so no case line is written. Without
      // the page's definition, ".note" is taken and the case line is written.
      if (defined.empty() || otherCase) {
        bool ownOtherCase = false;
        const std::string mine = own.Find(use.name, ownOtherCase);
        if (!mine.empty() && (defined.empty() || !ownOtherCase)) {
          defined = mine;
          otherCase = ownOtherCase;
          ownName = true;
        }
      }
      const std::string where = file + " line " + std::to_string(use.line);
      if (defined.empty()) {
        if (!Exempt(use.name, targets)) {
          const bool isClass = use.name[0] == '.';
          const std::string bare = use.name.substr(1);
          Line(where + " has" + (isClass ? " class " : " id ") + bare +
               " but there is no CSS for " + bare);
        }
        continue;
      }
      if (otherCase) Line(where + " " + use.name + " is different case in HTML from CSS");
      // Own names used on this page are marked so that the unused-class loop below spares them;
      // site names are never reported per page.
      if (ownName || own.exact.count(defined)) ownUsed.insert(defined);
      // Every resolved name, own or site, records this page; Unused and CssUsedPage read this map.
      report_.usedIn[defined].insert(file);
    }
    for (const std::string& name : ownNames) {
      if (!ownUsed.count(name)) Line(file + " has unused class " + name);
    }
  }

  // Names of the site's sheets that no page used.
  std::vector<std::string> Unused() const {
    std::vector<std::string> unused;
    for (const std::string& name : siteOrder_) {
      if (!report_.usedIn.count(name)) unused.push_back(name);
    }
    return unused;
  }
  const std::vector<std::string>& SiteNames() const { return siteOrder_; }
  const std::string& Lines() const { return lines_; }

 private:
  // Lines end with CR LF, like the rest of the report.
  void Line(const std::string& line) { lines_ += line + "\r\n"; }

  TCssReport& report_;
  TKnown site_;
  std::vector<std::string> siteOrder_;
  bool printSheet_ = false;
  std::string lines_;
};

}  // namespace

std::vector<TSelectorUse> SelectorsUsedInPage(const std::string& text, bool asp) {
  std::vector<TSelectorUse> uses;
  TLineCounter lines(text);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const size_t lt = text.find('<', i);
    if (lt == std::string::npos) break;
    i = lt;
    // Comments are skipped in every page, so a tag inside one gives no names.
    if (text.compare(i, 4, "<!--") == 0) {
      i = After(text, "-->", i + 4);
    } else if (!asp && ServerBlockEnd(text, i) != i) {
      i = ServerBlockEnd(text, i);
    } else if (i + 1 < n && IsLetter(text[i + 1])) {
      size_t j = i + 1;
      while (j < n && !IsSpace(text[j]) && text[j] != '>' && text[j] != '/') ++j;
      const std::string tag = UpperCaseAnsi(text.substr(i + 1, j - i - 1));
      i = j;
      // ReadTag leaves i after the tag's '>', so the attributes of the <script> or <style> tag
      // itself still count.
      ReadTag(text, i, asp, lines, uses);
      // A script's or style's content is code, not markup.
      if (tag == "SCRIPT") i = AfterNoCase(text, "</script", i);
      if (tag == "STYLE") i = AfterNoCase(text, "</style", i);
    } else {
      ++i;
    }
  }
  return uses;
}

std::string PageStyleText(const std::string& text) {
  std::string styles;
  size_t at = PosNoCase("<style", text);
  while (at > 0) {
    // at is 1-based, so at - 1 is the index of '<', and the search for the tag's '>' starts there.
    const size_t open = text.find('>', at - 1);
    if (open == std::string::npos) break;
    size_t end = PosNoCase("</style>", text, open + 1);
    const size_t scripted = PosNoCase("<\\/style>", text, open + 1);
    // The escaped close "<\/style>" wins when it comes first, as in a script that writes a style
    // block.
    if (end == 0 || (scripted > 0 && scripted < end)) end = scripted;
    // A block with no close runs to the end of the text and ends the scan.
    const size_t stop = end == 0 ? text.size() : end - 1;
    // A newline after each block keeps the next block from joining its last line.
    styles += text.substr(open + 1, stop - open - 1) + "\n";
    if (end == 0) break;
    at = PosNoCase("<style", text, end + 1);
  }
  return styles;
}

bool IsCondensedPage(const std::string& text) {
  const size_t head = PosNoCase("<Head", text);
  // head is 1-based, so head - 2 is the index of the character before '<'. A "<Head" at the very
  // start (head 1) or a missing one (0) does not count as condensed.
  return head > 1 && text[head - 2] != '\n' && text[head - 2] != '\r';
}

TCssReport ValidateCssAgainstHtml(const std::string& folder) {
  TCssReport report;
  TCssRun run(report);
  std::string text =
      "Validating CSS against HTML in and below " + folder + "\r\n\r\nCSS files scanned:\r\n";
  for (const TCssSheet& sheet : CssClassList) text += sheet.path + "\r\n";
  std::string scanned = "Files scanned: ";
  for (const char* mask : kPageMasks) {
    size_t count = 0;
    for (const std::string& file : SiteFilePaths(folder, mask, true)) {
      // Backup copies are skipped by their last four characters.
      if (UpperCaseAnsi(RightChars(file, 4)) == ".BAK") continue;
      // A stop request is checked between pages, before the next page is read.
      if (BatchState == BatchStopAsked) ShowErrorAndAbort("Validation terminated.");
      ShowStatus("Scanning " + file);
      // The paths from SiteFilePaths are relative to folder, and the report shows them that way.
      run.CheckPage(file, ReadTextFile(folder + file));
      ++count;
    }
    scanned += std::string(mask) + ": " + std::to_string(count) + "  ";
  }
  text += "\r\n" + scanned + "\r\n\r\n" + run.Lines();
  text += "\r\nApparently unused elements in CSS file(s):\r\n";
  // Unused must be read here, before the next step adds every site name to usedIn; after that
  // step, no name would be missing.
  for (const std::string& name : run.Unused()) text += name + "\r\n";
  report.text = std::move(text);
  for (const std::string& name : run.SiteNames()) report.usedIn[name];  // unused ones too
  return report;
}

std::string CssUsedPage(const TCssReport& report) {
  std::vector<std::string> names;
  for (const auto& [name, pages] : report.usedIn) names.push_back(name);
  // Sorts by name without its '.' or '#', ignoring ASCII case; equal stems fall back to plain
  // comparison, so "#top" comes before ".top".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a.substr(1)), lb = Lower(b.substr(1));
    return la != lb ? la < lb : a < b;
  });
  std::string page =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
      "<title>CSS used</title>\r\n<style>td { vertical-align: top; padding: 2px 8px; }</style>\r\n"
      "</head>\r\n<body>\r\n<h1>CSS used</h1>\r\n<table border=\"1\">\r\n"
      "<tr><th>Selector</th><th>Used in</th></tr>\r\n";
  for (const std::string& name : names) {
    page += "<tr><td>" + EscapeHtml(name) + "</td><td>";
    // at cannot fail here, because every name came from the map's own keys.
    const std::set<std::string>& used = report.usedIn.at(name);
    std::vector<std::string> files(used.begin(), used.end());
    SortSiteList(files);
    for (size_t i = 0; i < files.size(); ++i) page += (i > 0 ? "<br>" : "") + EscapeHtml(files[i]);
    page += "</td></tr>\r\n";
  }
  page += "</table>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace quorrel
