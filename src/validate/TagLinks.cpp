// The values of a tag that point somewhere or name something: links, checked by the
// link checker and written as a browser needs them, "#" references against the
// page's names, and ids and classes against each other and the style sheets.
#include <algorithm>

#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "validate/HtmlText.h"
#include "validate/LinkChecker.h"
#include "validate/TagRun.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

bool IsLink(const TTagRun& run, std::string_view upper) {
  return upper == "HREF" || upper == "SRC" || upper == "ACTION" || upper == "BACKGROUND" ||
         (upper == "VALUE" && run.tag.upper == "PARM");
}

bool HoldsServerCode(const TTagRun& run, std::string_view value) {
  return PosNoCase(run.serverStart, value) != 0;
}

// Replaces every `find` in `text` from the index on by `by`.
void ReplaceFrom(std::string& text, size_t from, std::string_view find, std::string_view by) {
  for (size_t at = text.find(find, from); at != std::string::npos;
       at = text.find(find, at + by.size())) {
    text.replace(at, find.size(), by);
  }
}

// The query of a link written as an HTML page must write it.
void EscapeQuery(std::string& value) {
  const size_t query = value.find('?');
  if (query == std::string::npos || value.find_first_of("&|", query) == std::string::npos) return;
  constexpr char kProtected = '\x01';  // stands for the "&" of "&#" meanwhile
  const char protectedReference[] = {kProtected, '#'};
  ReplaceFrom(value, query, "&#", std::string_view(protectedReference, 2));
  ReplaceFrom(value, query, "&", "&amp;");
  ReplaceFrom(value, query, "&amp;amp;", "&amp;");
  ReplaceFrom(value, query, "&amp;quot;", "&quot;");
  std::replace(value.begin() + static_cast<long>(query), value.end(), kProtected, '&');
  ReplaceFrom(value, query, "|", "%7C");
}

// Blanks outside server blocks become "%20".
void EscapeBlanks(const TTagRun& run, std::string& value) {
  if (value.find(' ') == std::string::npos || StartsWithNoCase(value, "javascript:")) return;
  std::string escaped;
  for (size_t i = 0; i < value.size(); ++i) {
    if (html::StartsAtNoCase(value, i, run.serverStart)) {
      const size_t end = value.find(run.serverEnd, i + run.serverStart.size());
      const size_t to = end == std::string::npos ? value.size() : end + run.serverEnd.size();
      escaped.append(value, i, to - i);
      i = to - 1;
    } else if (value[i] == ' ') {
      escaped += "%20";
    } else {
      escaped += value[i];
    }
  }
  value = std::move(escaped);
}

// Compares the page's text at the index, up to its line end, with the name, letters
// in any case: below zero when it sorts first. A text that begins with the name is
// equal.
int CompareWithName(const std::string& text, size_t at, std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i, ++at) {
    if (at >= text.size() || text[at] == '\n') return -1;
    const int a = AnsiUpperChar(static_cast<unsigned char>(text[at]));
    const int b = AnsiUpperChar(static_cast<unsigned char>(name[i]));
    if (a != b) return a - b;
  }
  return 0;
}

// Where each "NAME=" and "ID=" of the page is followed by a value (after its quote
// too, when it has one), sorted by what follows there: a name is looked up in it.
void ReadReferences(TTagRun& run) {
  run.referencesRead = true;
  const std::string& text = run.text;
  auto& places = run.references;
  places.clear();
  for (size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) {
    const bool id = at >= 2 && html::StartsAtNoCase(text, at - 2, "ID");
    const bool name = at >= 4 && html::StartsAtNoCase(text, at - 4, "NAME");
    if (!id && !name) continue;
    places.push_back(static_cast<uint32_t>(at + 1));
    if (at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\'')) {
      places.push_back(static_cast<uint32_t>(at + 2));
    }
  }
  std::sort(places.begin(), places.end(), [&](uint32_t a, uint32_t b) {
    for (size_t i = a, k = b;; ++i, ++k) {
      const bool endA = i >= text.size() || text[i] == '\n';
      const bool endB = k >= text.size() || text[k] == '\n';
      if (endA || endB) return endA && !endB;
      const int ca = AnsiUpperChar(static_cast<unsigned char>(text[i]));
      const int cb = AnsiUpperChar(static_cast<unsigned char>(text[k]));
      if (ca != cb) return ca < cb;
    }
  });
}

// Whether the page has "NAME=" or "ID=", with or without a quote, followed by the
// name.
bool PageNames(TTagRun& run, std::string_view name) {
  if (!run.referencesRead) ReadReferences(run);
  const auto& places = run.references;
  const auto found = std::lower_bound(
      places.begin(), places.end(), name,
      [&](uint32_t at, std::string_view n) { return CompareWithName(run.text, at, n) < 0; });
  return found != places.end() && CompareWithName(run.text, *found, name) == 0;
}

bool CheckLinkValue(TTagRun& run, std::string_view name, std::string_view upper,
                    std::string& value) {
  TTagRecord& tag = run.tag;
  const std::string before = value;
  if (!value.empty() && value[0] == ' ') {
    TagError(run, tag.attributeAt, "URL starts with a blank:\r\"" + value + "\"");
    return false;
  }
  if (value.find_first_of("/.") != std::string::npos && !HoldsServerCode(run, value) &&
      !run.upMenu) {
    const int n = CheckLink(value);
    if (n < 0) {
      TagError(run, tag.attributeAt);
      return false;
    }
    for (int i = 0; i < n; ++i) value.insert(0, "../");
  }
  if (value.empty()) {
    if (upper == "SRC") return true;  // the IMG step's
    TagError(
        run, tag.attributeAt,
        upper == "HREF" ? "Blank Href.  Use Href=\"#\" instead." : "Blank " + std::string(name));
    return false;
  }
  EscapeQuery(value);
  if (value != "#" && value != "/") {
    if (value[0] == '#' && upper == "HREF" && run.checkRefs) {
      const std::string_view target = std::string_view(value).substr(1);
      if (!PageNames(run, target) && run.pass > 0 && target != "TOP" &&
          !(run.serverPage && HoldsServerCode(run, target))) {
        TagError(run, tag.attributeAt, "Href refers to unknown Id/Name:\r" + std::string(target));
        return false;
      }
    }
    EscapeBlanks(run, value);
  }
  if (value != before) MarkDocumentChanged();
  return true;
}

// An id and a class the style sheets define the other way round: the page is told,
// once for each name, and the walk goes on (Validate all stops).
bool CrossCheck(TTagRun& run, const std::string& message) {
  if (!run.crossChecked.insert(message).second) return true;
  CheckerError(run, message + "\rCSS files scanned:\r" + run.styleSheets);
  if (run.stopped) return false;
  if (run.validateAll) {
    TagError(run, run.tag.attributeAt);
    run.endCommand = true;
    return false;
  }
  return true;
}

}  // namespace

bool CheckAttributeValue(TTagRun& run, std::string_view name, std::string_view upper,
                         std::string& value) {
  if (IsLink(run, upper)) return CheckLinkValue(run, name, upper, value);
  if (upper == "ID" && !run.serverPage && !run.tag.closing && run.inSite) {
    std::string key = value;
    for (char& c : key) c = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(c)));
    if (!run.ids.insert(std::move(key)).second) {
      TagError(run, run.tag.attributeAt, "Duplicate ID:\r" + value);
      return false;
    }
    if (!run.definitions.empty() && run.definitions.count("." + value) != 0) {
      return CrossCheck(run, "HTML has Id=" + value + " but CSS uses ." + value);
    }
  }
  if (upper == "CLASS" && !run.definitions.empty() && run.definitions.count("#" + value) != 0) {
    return CrossCheck(run, "HTML has Class=" + value + " but CSS uses #" + value);
  }
  return true;
}

bool CheckStyleUrl(TTagRun& run) {
  const std::string_view style = AttributeValue(run, "STYLE");
  if (Absent(style)) return true;
  const size_t at = PosNoCase("URL(", style);
  if (at == 0) return true;
  std::string_view link = style.substr(at + 3);
  link = link.substr(0, link.find(')'));
  while (!link.empty() && (link.front() == ' ' || link.front() == '\'' || link.front() == '"')) {
    link.remove_prefix(1);
  }
  while (!link.empty() && (link.back() == ' ' || link.back() == '\'' || link.back() == '"')) {
    link.remove_suffix(1);
  }
  if (CheckLink(std::string(link)) >= 0) return true;
  TagError(run, 0);
  return false;
}

}  // namespace quorrel
