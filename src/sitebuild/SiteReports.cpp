/*
 * Builds the reports of the site-checking commands by walking the files found in and below a
 * folder, and returns each one as text for the caller to show. FilesOf gathers every file once,
 * with back-ups dropped. FragmentsReport reads every page into a map before checking any link, so
 * that a link to a page later in the list can still be resolved; it then uses FragmentLinks and
 * HoldsFragmentId on each page. FindUnusedImages shrinks a list of image names as each page is
 * searched, and UnusedImagesPage turns its result into HTML. Positions from PosNoCase are used as
 * 1-based, with 0 meaning not found.
 */
#include "sitebuild/SiteReports.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <map>
#include <set>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/HtmlEscape.h"
#include "shell/SiteFiles.h"
#include "shell/SitePaths.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

constexpr char kCrLf[] = "\r\n";

// The last four characters are upper-cased before the test, so "x.bak" and "X.Bak" are both
// skipped.
bool IsBackup(const std::string& file) {
  return UpperCaseAnsi(RightChars(file, 4)) == ".BAK";
}

// The files of the masks in and below a folder, each once, back-ups left out, in
// the order the first mask that finds each gives it.
std::vector<std::string> FilesOf(const std::string& folder, const std::vector<std::string>& masks) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const std::string& mask : masks) {
    for (std::string& file : SiteFilePaths(folder, mask, true)) {
      // Two masks can return the same path, for example "*.HTM" and "*.HTML"; the set keeps only
      // the first, and insert's second member is false for a repeat.
      if (IsBackup(file) || !seen.insert(file).second) continue;
      files.push_back(std::move(file));
    }
  }
  return files;
}

// Characters that end a link's value when scanning forward from the "#".
bool EndsValue(char c) {
  return c == '"' || c == '\'' || c == ' ' || c == '>' || c == '\t' || c == '\r' || c == '\n';
}
// Characters that end a page name when scanning backward from ".htm#"; "=" and "(" are included so
// the name begins just after href= or an opening parenthesis.
bool StartsValue(char c) {
  return c == '"' || c == '\'' || c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
         c == '(' || c == '>';
}

// Pads a name to the column width without cutting it.
std::string Column(const std::string& text, size_t width) {
  // For example, "index.htm" (9 characters) at width 25 gets 16 blanks, while a 30-character name
  // at width 25 gets a single blank so the next column stays apart.
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text + " ";
}

// The folder part of a relative page path ("a/b.htm" -> "a/").
std::string FolderOf(const std::string& relative) {
  const size_t slash = relative.rfind('/');
  return slash == std::string::npos ? "" : relative.substr(0, slash + 1);
}

// ".html" and ".htm" name the same page; names are compared without regard to case.
std::string PageKey(const std::string& relative) {
  std::string key = UpperCaseAnsi(relative);
  // "A/B.HTML" becomes "A/B.HTM": pop_back drops only the final "L", so both spellings map to the
  // same key.
  if (key.ends_with(".HTML")) key.pop_back();
  return key;
}

// Where a link's page lies, relative to the root; "" when it climbs above it.
std::string TargetOf(const std::string& fromFolder, const std::string& page) {
  // A leading "/" starts from the root; any other name starts from the linking page's folder. When
  // TryNormaliseSitePath gives no value, the "" that results makes the caller report the page as
  // not listed.
  const std::string path = page.starts_with("/") ? page.substr(1) : fromFolder + page;
  return TryNormaliseSitePath(path).value_or("");
}

}  // namespace

std::vector<TFragmentLink> FragmentLinks(const std::string& original) {
  // ".html#" is read as ".htm#" throughout: one search finds both.
  const std::string text = ReplaceAll(original, ".html#", ".htm#", false);
  std::vector<TFragmentLink> links;
  size_t at = PosNoCase(".htm#", text);
  // First pass: each ".htm#". at is 1-based, so dot is the 0-based index of the "." and dot + 5 is
  // the first character after "#".
  while (at > 0) {
    const size_t dot = at - 1;
    size_t start = dot;
    while (start > 0 && !StartsValue(text[start - 1])) --start;
    size_t end = dot + 5;
    while (end < text.size() && !EndsValue(text[end])) ++end;
    // For href="a/b.htm#top", start stops after the quote, so page is "a/b.htm" and fragment is
    // "top". Names beginning "http" or holding "://" are web addresses and are skipped.
    const std::string page = text.substr(start, dot + 4 - start);
    const std::string fragment = text.substr(dot + 5, end - dot - 5);
    if (!page.empty() && !StartsWithNoCase(page, "http") && page.find("://") == std::string::npos) {
      links.push_back({page + "#" + fragment, page, fragment, start});
    }
    // The 1-based start dot + 6 resumes just after the "#" of this match.
    at = PosNoCase(".htm#", text, dot + 5 + 1);
  }
  // Second pass: in-page links. i is the 0-based index just after "href=", and at most one quote
  // is stepped over. An href to "x.htm#a" has "x" there and is skipped, so no link is counted by
  // both passes.
  size_t href = PosNoCase("href=", text);
  while (href > 0) {
    size_t i = href - 1 + 5;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) ++i;
    if (i < text.size() && text[i] == '#') {
      size_t end = i + 1;
      while (end < text.size() && !EndsValue(text[end])) ++end;
      links.push_back({text.substr(i, end - i), "", text.substr(i + 1, end - i - 1), href - 1});
    }
    // Resumes after this "href=" (1-based href + 5).
    href = PosNoCase("href=", text, href + 5);
  }
  // The two passes each produce their links in text order, but together they interleave; sorting
  // by offset restores page order for the report.
  std::sort(links.begin(), links.end(),
            [](const TFragmentLink& a, const TFragmentLink& b) { return a.at < b.at; });
  return links;
}

bool HoldsFragmentId(const std::string& text, const std::string& fragment, bool inPage) {
  // A link from another page accepts either form anywhere in the target text, with no check of the
  // character that follows.
  if (!inPage) {
    return PosNoCase("Id=" + fragment, text) > 0 || PosNoCase("Id=\"" + fragment + "\"", text) > 0;
  }
  for (const std::string& prefix : {std::string("Id="), std::string("Id=\"")}) {
    const std::string id = prefix + fragment;
    size_t at = PosNoCase(id, text);
    while (at > 0) {
      const size_t after = at - 1 + id.size();
      // Within the page, "Id=top" is accepted only before ">", a blank or a quote, so "Id=topics"
      // does not count for "top"; a match at the very end of the text is not accepted either.
      if (after < text.size() && (text[after] == '>' || text[after] == ' ' || text[after] == '"')) {
        return true;
      }
      at = PosNoCase(id, text, at + 1);
    }
  }
  return false;
}

std::string FragmentsReport(const std::string& root) {
  const std::vector<std::string> files = FilesOf(root, {"*.HTM*"});
  struct TPage {
    std::string file;
    std::string text;
  };
  std::map<std::string, TPage> pages;  // by PageKey
  // Files whose keys match, such as a.htm and a.html, share one entry, which holds the file read
  // last.
  for (const std::string& file : files) pages[PageKey(file)] = {file, ReadTextFile(root + file)};
  std::string report = "Validating fragments in " + root + kCrLf + kCrLf;
  size_t errors = 0;
  for (const std::string& file : files) {
    ShowStatus("Scanning " + file);
    const std::string& text = pages[PageKey(file)].text;
    size_t checked = 0;
    for (const TFragmentLink& link : FragmentLinks(text)) {
      ++checked;
      std::string error;
      // An empty page means a link within this page: href="#" is reported on its own, and any
      // other fragment must appear as an id in this same text.
      if (link.page.empty()) {
        if (link.fragment.empty()) {
          error = file + " contains href=\"#\" - did you really mean this?";
        } else if (!HoldsFragmentId(text, link.fragment, true)) {
          error = file + " contains " + link.link + " but Id=" + link.fragment +
                  " does not appear in this file.";
        }
      } else {
        const std::string target = TargetOf(FolderOf(file), link.page);
        // An empty target (a path climbing above the root) is treated the same as a page missing
        // from the map.
        const auto it = target.empty() ? pages.end() : pages.find(PageKey(target));
        if (it == pages.end()) {
          error = "Error: " + link.page + " is not in the list of HTML files.";
        } else if (!HoldsFragmentId(it->second.text, link.fragment, false)) {
          error = file + " contains " + link.link + " but Id=" + link.fragment +
                  " does not appear in " + it->second.file;
        }
      }
      if (!error.empty()) {
        report += error + kCrLf;
        ++errors;
      }
    }
    // The per-page line comes after that page's errors; checked counts every link, whether it
    // failed or not.
    report += Column(file, 25) + " Fragments checked: " + std::to_string(checked) + kCrLf;
  }
  report += kCrLf;
  report += errors > 0 ? "Errors: " + std::to_string(errors) : std::string("No errors found");
  return report + kCrLf;
}

TUnusedImages FindUnusedImages(const std::string& imageFolder, const std::string& root) {
  TUnusedImages found;
  std::vector<std::string> candidates;
  for (const std::string& name : ListFiles(imageFolder, "*.*")) {
    // Any name holding "Bak", in any case, is never reported.
    if (!ContainsNoCase(name, "Bak")) candidates.push_back(name);
  }
  // "*.HTM" finds ".html" pages too: each page is read once.
  for (const std::string& file :
       FilesOf(root, {"*.HTM", "*.HTML", "*.CSS", "*.JS", "*.PHP", "*.ASP", "*.ASPX"})) {
    const std::string path = root + file;
    found.pages.push_back(path);
    // Once every image has been found, pages are still listed but no longer read.
    if (candidates.empty()) continue;
    const std::string text = ReadTextFile(path);
    // A name counts as used when it appears anywhere in the file's text, in any case.
    std::erase_if(candidates, [&](const std::string& name) { return ContainsNoCase(text, name); });
  }
  found.images = std::move(candidates);
  return found;
}

std::string UnusedImagesPage(const std::string& imageFolder, const TUnusedImages& found) {
  auto url = [](const std::string& path) {
    // Converts a Windows-1252 path to a fully encoded file: URL, so that blanks and accented
    // letters remain valid inside the page.
    return QStringToAnsi(QUrl::fromLocalFile(AnsiToQString(path)).toString(QUrl::FullyEncoded));
  };
  std::string page =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
      "<title>Unused images</title>\r\n<base href=\"" +
      EscapeHtml(url(AddBackslash(imageFolder))) +
      "\">\r\n<style>\r\n#Preview { position: fixed; top: 1em; right: 1em; width: 40%; "
      "border: 1px solid gray; padding: 4px; background: white; }\r\n"
      "#Preview img { max-width: 100%; }\r\n.Img { cursor: default; }\r\n</style>\r\n"
      "<script>\r\nfunction Show(item) {\r\n"
      "  var img = document.createElement('img');\r\n"
      "  img.src = item.getAttribute('data-src');\r\n"
      "  var box = document.getElementById('Preview');\r\n"
      "  box.replaceChildren(img);\r\n}\r\n</script>\r\n</head>\r\n<body>\r\n"
      "<div id=\"Preview\">Mouse over the image name<Br>and it will be displayed here.</div>\r\n"
      "<p>The following images do not appear to be referenced by any web page:</p>\r\n<p>\r\n";
  for (const std::string& image : found.images) {
    // The name is percent-encoded for use as a relative address and then HTML-escaped for the
    // attribute; the visible text uses the plain name.
    const QByteArray encoded = QUrl::toPercentEncoding(AnsiToQString(image));
    page += "<span class=\"Img\" data-src=\"" + EscapeHtml(encoded.toStdString()) +
            "\" onmouseover=\"Show(this)\">" + EscapeHtml(image) + "</span><br>\r\n";
  }
  page += "</p>\r\n<p>The web pages searched by Quorrel were:</p>\r\n<p>\r\n";
  for (const std::string& path : found.pages) {
    page += "<a href=\"" + EscapeHtml(url(path)) + "\">" + EscapeHtml(path) + "</a><br>\r\n";
  }
  return page + "</p>\r\n</body>\r\n</html>\r\n";
}

bool HasMetaDescription(const std::string& text) {
  // Each "<meta" tag is cut from its "<" (0-based at - 1) up to, but not including, the next ">",
  // or to the end of the text when no ">" follows. Only that tag is searched for the three
  // spellings of name=description.
  size_t at = PosNoCase("<meta", text);
  while (at > 0) {
    const size_t end = text.find('>', at);
    const std::string tag =
        text.substr(at - 1, (end == std::string::npos ? text.size() : end) - at + 1);
    for (const char* form : {"name=description", "name=\"description\"", "name='description'"}) {
      if (ContainsNoCase(tag, form)) return true;
    }
    at = PosNoCase("<meta", text, at + 5);
  }
  return false;
}

std::string MetaReport(const std::string& folder) {
  size_t described = 0;
  std::string missing;
  for (const std::string& file : FilesOf(folder, {"*.HTM*", "*.ASP*", "*.PHP"})) {
    ShowStatus("Scanning " + file);
    const std::string text = ReadTextFile(folder + file);
    // Files that have no description and contain no "<HTML" are neither counted nor listed.
    if (HasMetaDescription(text)) {
      ++described;
    } else if (ContainsNoCase(text, "<HTML")) {
      missing += file + kCrLf;
    }
  }
  return "The following files contain <HTML... but don't have a Meta Description" +
         std::string(kCrLf) + kCrLf + missing + kCrLf + "There are " + std::to_string(described) +
         " files with Meta Descriptions." + kCrLf;
}

size_t CountTextLines(const std::string& bytes) {
  size_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // LF counts a line, and so does a CR not followed by LF, so CR LF counts once. For example,
    // "a\r\nb" gives 1 here plus 1 below for the unterminated "b", which is 2; "a\r\n" gives 1,
    // and "" gives 0.
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++lines;
  return lines;
}

std::string LineCountReport(const std::string& folder) {
  struct TCounted {
    std::string file;
    size_t lines;
  };
  std::vector<TCounted> all;
  std::string report = "Line count for files in and below " + folder + kCrLf + kCrLf;
  size_t totalLines = 0;
  for (const char* ext : {"HTM", "ASP", "ASCX", "CSS", "JS", "PHP"}) {
    size_t files = 0, lines = 0;
    // Each extension is searched separately, and the grand total counts every entry listed in any
    // of the groups.
    for (const std::string& file : FilesOf(folder, {"*." + std::string(ext)})) {
      const size_t count = CountTextLines(ReadTextFile(folder + file));
      report += Column(file, 30) + PadLeft(std::to_string(count), 8) + kCrLf;
      all.push_back({file, count});
      ++files;
      lines += count;
    }
    report += std::string(ext) + "  Files: " + std::to_string(files) +
              "  Lines: " + std::to_string(lines) + kCrLf + kCrLf;
    totalLines += lines;
  }
  report += "Grand Total:  Files: " + std::to_string(all.size()) +
            "  Lines: " + std::to_string(totalLines) + kCrLf;
  report += std::string(60, '-') + kCrLf + "Files in descending size order" + kCrLf + kCrLf +
            "File   Lines" + kCrLf;
  // The stable sort keeps files with equal counts in the order they were listed in their groups.
  std::stable_sort(all.begin(), all.end(),
                   [](const TCounted& a, const TCounted& b) { return a.lines > b.lines; });
  for (const TCounted& counted : all) {
    report += Column(counted.file, 30) + PadLeft(std::to_string(counted.lines), 8) + kCrLf;
  }
  return report;
}

}  // namespace quorrel
