// Backslashes in a page's links turned into "/", and nowhere else: a script's "\n",
// a server block and the page's text keep theirs.
#include <algorithm>

#include "platform/Chars.h"
#include "shell/FastStrings.h"
#include "validate/HtmlText.h"
#include "validate/LinkChecker.h"

namespace quorrel {

namespace {

bool IsLinkAttribute(std::string_view upper, std::string_view tag) {
  return upper == "HREF" || upper == "SRC" || upper == "ACTION" || upper == "BACKGROUND" ||
         (upper == "VALUE" && tag == "PARAM");
}

// Turns the backslashes between the indexes into "/" (up to a query's "?").
void Slashes(std::string& page, size_t from, size_t to) {
  const size_t query = page.find('?', from);
  std::replace(page.begin() + static_cast<long>(from),
               page.begin() + static_cast<long>(std::min(to, query)), '\\', '/');
}

// The url() values between the indexes.
void UrlSlashes(std::string& page, size_t from, size_t to) {
  for (size_t at = html::Find(page, "url(", from); at < to; at = html::Find(page, "url(", at + 4)) {
    const size_t close = std::min(page.find(')', at), to);
    Slashes(page, at + 4, close);
  }
}

size_t SkipBlanks(const std::string& page, size_t at, size_t end) {
  while (at < end && static_cast<unsigned char>(page[at]) <= ' ') ++at;
  return at;
}

// The link attributes and the STYLE attribute of the tag from its "<" to its ">".
void TagSlashes(std::string& page, size_t start, size_t end) {
  size_t at = start + 1;
  const size_t nameEnd = std::min(page.find_first_of(" \t\n/>", at), end);
  const std::string tag = UpperCaseLatin1(std::string_view(page).substr(at, nameEnd - at));
  at = nameEnd;
  while (at < end) {
    at = SkipBlanks(page, at, end);
    const size_t nameStart = at;
    while (at < end && page[at] != '=' && static_cast<unsigned char>(page[at]) > ' ' &&
           page[at] != '>')
      ++at;
    const std::string name = UpperCaseLatin1(std::string_view(page).substr(nameStart, at - nameStart));
    at = SkipBlanks(page, at, end);
    if (at >= end || page[at] != '=') {
      if (at == nameStart) ++at;
      continue;
    }
    at = SkipBlanks(page, at + 1, end);
    size_t valueStart = at;
    size_t valueEnd;
    if (at < end && (page[at] == '"' || page[at] == '\'')) {
      valueStart = at + 1;
      valueEnd = std::min(page.find(page[at], valueStart), end);
      at = valueEnd + 1;
    } else {
      while (at < end && static_cast<unsigned char>(page[at]) > ' ') ++at;
      valueEnd = at;
    }
    if (IsLinkAttribute(name, tag)) Slashes(page, valueStart, valueEnd);
    if (name == "STYLE") UrlSlashes(page, valueStart, valueEnd);
  }
}

// The end of a block opened at the index: after its closing text, or the page's end.
size_t After(const std::string& page, size_t at, std::string_view closing) {
  const size_t end = html::Find(page, closing, at);
  return end == std::string::npos ? page.size() : end + closing.size();
}

}  // namespace

std::string LinkBackslashesFixed(const std::string& text) {
  std::string page = text;
  size_t at = page.find('<');
  while (at != std::string::npos && at < page.size()) {
    if (html::StartsAt(page, at, "<!--")) {
      at = After(page, at, "-->");
    } else if (html::StartsAt(page, at, "<%") || html::StartsAt(page, at, "<?")) {
      at = After(page, at, html::StartsAt(page, at, "<%") ? "%>" : "?>");
    } else if (at + 1 < page.size() && IsLetter(page[at + 1])) {
      const size_t end = std::min(page.find('>', at), page.size());
      TagSlashes(page, at, end);
      const bool script = html::StartsAtNoCase(page, at, "<script");
      const bool style = html::StartsAtNoCase(page, at, "<style");
      at = end;
      if (script) {
        at = After(page, at, "</script");
      } else if (style) {
        const size_t close = After(page, at, "</style");
        UrlSlashes(page, at, close);
        at = close;
      }
    } else {
      ++at;
    }
    at = page.find('<', at);
  }
  return page;
}

}  // namespace quorrel
