// The tag checker's reader of one tag: its name, its attributes and their values,
// written afresh with names in the page's case and values quoted as the page's kind
// wants them; then what the tag means for the walk (A without Href, SCRIPT, PRE).
#include <algorithm>

#include "platform/CodePage.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "validate/HtmlText.h"
#include "validate/TagNames.h"
#include "validate/TagRun.h"
#include "validate/ValUnit.h"

namespace quorrel {

using html::StartsAt;
using html::StartsAtNoCase;

namespace {

constexpr int HrefHelp = 20762;

bool Blank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// A character that a value may hold without quotes.
bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_';
}

// Upper case of a name, into the run's scratch text (no fresh memory per name).
const std::string& Upper(TTagRun& run, std::string_view name) {
  std::string& upper = run.scratch;
  upper.assign(name);
  for (char& c : upper) c = static_cast<char>(UpperCaseTable[static_cast<unsigned char>(c)]);
  return upper;
}

// Server code at the index: the server start delimiter, or in PHP documents also
// the short "<?" forms.
bool ServerCodeAt(const TTagRun& run, size_t at) {
  const std::string& text = run.text;
  if (text[at] != '<') return false;
  return StartsAtNoCase(text, at, run.serverStart) || (run.php && StartsAt(text, at, "<?"));
}

// Past the server block at the index, no further than `end`.
size_t PastServerCode(const TTagRun& run, size_t at, size_t end) {
  const size_t close = run.text.find(run.serverEnd, at + 2);
  if (close == std::string::npos || close + run.serverEnd.size() > end) return end;
  return close + run.serverEnd.size();
}

// The tag's text takes over the page up to the index (not beyond the tag's ">").
void TakeOver(TTagRun& run, size_t to) {
  TTagRecord& tag = run.tag;
  to = std::min(to, tag.end + 1);
  if (to > tag.readTo) tag.text.append(run.text, tag.readTo, to - tag.readTo);
  tag.readTo = std::max(tag.readTo, to);
}

// The page's text moves on to the index without taking over what lies between.
void Drop(TTagRun& run, size_t to) {
  run.tag.readTo = std::max(run.tag.readTo, to);
}

// The tag as corrected goes into the page in place of the one written.
void WriteTag(TTagRun& run) {
  TTagRecord& tag = run.tag;
  TakeOver(run, tag.end + 1);
  const size_t length = tag.end + 1 - tag.start;
  if (tag.text.size() != length || run.text.compare(tag.start, length, tag.text) != 0) {
    Edit(run, tag.start, length, tag.text);
  }
}

TNameCase CaseRule(const TTagRun& run) {
  return !run.xhtml && run.mixedCase ? TNameCase::Mixed : TNameCase::Lower;
}

// Writes a name of the tag at its place in the tag's text in the page's case (not
// in tags whose name holds ":", whose names are their own).
void FixNameCase(TTagRun& run, std::string_view list, std::string_view upper, size_t at) {
  if (run.tag.name.find(':') != std::string::npos) return;
  CaseName(list, upper, CaseRule(run), run.tag.text.data() + at);
}

bool Stored(const TTagRecord& tag, std::string_view upper) {
  for (size_t i = 0; i < tag.count; ++i) {
    if (tag.attributes[i].name == upper) return true;
  }
  return false;
}

// A name holding server code: the stored attributes are forgotten unless it is an
// expression ("<%=", "<?="), and the reader goes on after the code's ">".
void ServerCodeName(TTagRun& run, size_t from, size_t code) {
  TTagRecord& tag = run.tag;
  if (run.text[code + 2] != '=') tag.count = 0;
  size_t close = code + 2;
  while (close < tag.end &&
         !(run.text[close] == '>' && (run.text[close - 1] == '%' || run.text[close - 1] == '?'))) {
    ++close;
  }
  TakeOver(run, std::max(close + 1, from));
}

bool NeedsQuotes(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) { return !Plain(c); });
}

// The value after "=" (blanks before it gone) at the index, into `value` as written
// without quotes; it is written into the tag as the page's kind wants it. False
// after an error.
bool ReadValue(TTagRun& run, size_t& i, std::string_view name, std::string_view upper,
               std::string& value) {
  TTagRecord& tag = run.tag;
  const std::string& text = run.text;
  const size_t end = tag.end;
  const size_t start = i;
  bool server = false;
  const char quote = text[i] == '"' || text[i] == '\'' ? text[i] : '\0';
  size_t j = quote ? i + 1 : i;
  while (j < end && (quote ? text[j] != quote : !Blank(text[j]))) {
    if (ServerCodeAt(run, j)) {
      server = true;
      j = PastServerCode(run, j, end);
    } else {
      ++j;
    }
  }
  const size_t from = quote ? i + 1 : i;
  value.assign(text, from, j - from);
  if (quote && j >= end) {
    TagError(run, tag.attributeAt,
             "Ending quote missing in tag " + tag.name + ":\r" + std::string(name) + "=" + value);
    return false;
  }
  if (!quote && value.empty()) {
    TagError(run, tag.attributeAt, "No value for " + std::string(name));
    return false;
  }
  const size_t after = quote ? j + 1 : j;
  if (!CheckAttributeValue(run, name, upper, value)) return false;
  Drop(run, after);
  i = after;
  const bool quotes = NeedsQuotes(value);
  if (quote) {
    // An HTML page writes a plain value bare, where nothing follows it closely.
    const bool bare =
        !run.xhtml && !value.empty() && !quotes && !server && (after == end || Blank(text[after]));
    if (bare) {
      tag.text += value;
    } else {
      tag.text += quote;
      tag.text += value;
      tag.text += quote;
    }
    return true;
  }
  if ((quotes || run.xhtml) && !server) {
    if (!run.dotPage && value.find_first_of("'\"") != std::string::npos) {
      tag.text.append(text, start, after - start);
      TagError(run, tag.attributeAt,
               "Attribute value needs to be in quotes because it contains a quote.\r" + value);
      return false;
    }
    tag.text += '"';
    tag.text += value;
    tag.text += '"';
  } else {
    tag.text += value;
  }
  return true;
}

// The attributes from the index to the tag's ">"; false after an error.
bool ReadAttributes(TTagRun& run, size_t i) {
  TTagRecord& tag = run.tag;
  const std::string& text = run.text;
  const size_t end = tag.end;
  const std::string_view serverMark = std::string_view(run.serverStart).substr(0, 2);
  while (true) {
    // Of the blanks between attributes the last stays.
    size_t blanks = i;
    while (i < end && Blank(text[i])) ++i;
    if (i - blanks > 1) Drop(run, i - 1);
    TakeOver(run, i);
    if (i >= end) return true;
    if (text[i] == '\\' && i + 1 == end) {  // "\>" ends a tag as "/>" does
      tag.text += '/';
      Drop(run, end);
      return true;
    }
    tag.attributeAt = tag.text.size();
    size_t n = i;
    while (n < end && !Blank(text[n]) && text[n] != '=') ++n;
    const std::string_view name(text.data() + i, n - i);
    if (const size_t code = name.find(serverMark); code != std::string_view::npos) {
      ServerCodeName(run, n, i + code);
      i = tag.readTo;
      continue;
    }
    if (name.empty()) {
      TagError(run, tag.attributeAt, "Tag: " + tag.name + "\rSomething wrong here!");
      return false;
    }
    TakeOver(run, n);
    const std::string& upper = Upper(run, name);
    if (upper != "/") {
      const char first = upper[0];
      if (!(first >= 'A' && first <= 'Z') && tag.upper != "?XML" && !name.starts_with("$(") &&
          !name.starts_with("<?")) {
        TagError(
            run, tag.attributeAt,
            "Tag: " + tag.name + "\rNon-alphabetic at start of attribute: " + std::string(name));
        return false;
      }
    }
    TTagAttribute* stored = nullptr;
    if (upper != "/" && !(run.php && name.find("?>") != std::string_view::npos)) {
      if (Stored(tag, upper)) {
        TagError(run, tag.attributeAt,
                 "Duplicate attribute: " + std::string(name) + "\rin " + tag.name + " tag.");
        return false;
      }
      FixNameCase(run, AttributeNameSpellings, upper, tag.attributeAt);
      if (tag.count < MaxTagAttributes) {
        stored = &tag.attributes[tag.count++];
        stored->name = upper;
        stored->value.clear();
        if (upper == "CLASS") tag.classAt = tag.attributeAt;
      } else if (!run.serverPage) {
        TagError(run, tag.attributeAt, "Too many attributes");
        return false;
      }
    }
    // Blanks before "=" go; one between attributes stays.
    size_t k = n;
    while (k < end && Blank(text[k])) ++k;
    if (k >= end || text[k] != '=') {
      if (k > n) {
        Drop(run, k - 1);
        TakeOver(run, k);
      }
      i = k;
      continue;
    }
    Drop(run, k);
    TakeOver(run, k + 1);
    i = k + 1;
    while (i < end && Blank(text[i])) ++i;
    Drop(run, i);
    if (i >= end) {
      TagError(run, tag.attributeAt, std::string(name) + " has no value");
      return false;
    }
    std::string& value = stored ? stored->value : run.value;
    if (!ReadValue(run, i, name, upper, value)) return false;
  }
}

// An A tag that links nowhere and names nothing.
bool AnchorWithoutHref(TTagRun& run) {
  TTagRecord& tag = run.tag;
  for (const char* name : {"HREF", "NAME", "ONCLICK", "ID"}) {
    if (!Absent(AttributeValue(run, name))) return true;
  }
  // Where nobody is there to answer, the page passes as it stands.
  if (run.serverCheck) return true;
  const std::string shown = (tag.text + run.text.substr(tag.end + 1, 80)).substr(0, 80);
  if (!AskYesNoHelp("No Href or Name in \r" + shown + "\rInsert Href=\"#\"?", HrefHelp)) {
    TagError(run, 0, "Missing Href attribute");
    return false;
  }
  // The name as the page writes names, and no blank doubled, so that the next check
  // leaves it alone.
  const size_t after = tag.nameAt + tag.name.size();
  std::string inserted = " Href=\"#\"";
  if (after < tag.text.size() && !Blank(tag.text[after]) && tag.text[after] != '>') {
    inserted += ' ';
  }
  if (tag.name.find(':') == std::string::npos) {
    CaseName(AttributeNameSpellings, "HREF", CaseRule(run), inserted.data() + 1);
  }
  tag.text.insert(after, inserted);
  MarkDocumentChanged();
  return true;
}

// A NAME that an ONCLICK calls as a procedure.
bool NameAlsoProcedure(TTagRun& run) {
  const std::string_view name = AttributeValue(run, "NAME");
  const std::string_view click = AttributeValue(run, "ONCLICK");
  if (Absent(name) || name.empty() || !click.starts_with(name) || click.size() <= name.size() ||
      click[name.size()] != '(') {
    return true;
  }
  TagError(run, 0,
           std::string(name) + " cannot be used as both Name and JavaScript procedure name.");
  return false;
}

// What the tag opens or closes: a script, a style sheet, preformatted text.
bool Elements(TTagRun& run) {
  const TTagRecord& tag = run.tag;
  if (tag.upper == "SCRIPT") {
    if (tag.closing && !run.inScript) {
      TagError(run, 0, "Error - Missing <Script> tag");
      return false;
    }
    if (!tag.closing && run.inScript) {
      TagError(run, 0, "Error - nested <Script> tags");
      return false;
    }
    if (!tag.closing && run.inServer) {
      TagError(run, 0, "Error - script tag within <% tag");
      return false;
    }
    run.inScript = !tag.closing;
  }
  if (tag.upper == "STYLE") run.inStyle = !tag.closing;
  if (tag.upper == "PRE") run.inPre = !tag.closing;
  return true;
}

}  // namespace

std::string_view AttributeValue(const TTagRun& run, std::string_view name) {
  static constexpr char absent[] = {kNoAttribute, '\0'};
  const TTagRecord& tag = run.tag;
  for (size_t i = 0; i < tag.count; ++i) {
    if (tag.attributes[i].name == name) return tag.attributes[i].value;
  }
  return {absent, 1};
}

void InsertIntoTag(TTagRun& run, std::string_view text) {
  std::string& tag = run.tag.text;
  size_t at = tag.size() - 1;  // the ">"
  if (at > 0 && tag[at - 1] == '/') {
    --at;
    if (at > 0 && tag[at - 1] == ' ') {
      --at;
    } else {
      ShowMsg("Tag ends with \"/\" but no preceding blank.");
    }
  }
  tag.insert(at, text);
}

void TagError(TTagRun& run, size_t at, const std::string& message) {
  CopyUpTo(run, run.tag.start);
  const size_t base = run.out.size();
  WriteTag(run);
  run.errorAt = base + at;
  if (!message.empty()) CheckerError(run, message);
  run.stopped = true;
}

void ReadTag(TTagRun& run, size_t end) {
  TTagRecord& tag = run.tag;
  const std::string& text = run.text;
  tag.start = run.pos;
  tag.end = end;
  tag.readTo = run.pos;
  tag.text.clear();
  tag.count = 0;
  tag.classAt = 0;
  tag.attributeAt = 0;

  // The name: after "<" up to a character below "!" or a "<", without a final "/".
  size_t stop = run.pos + 1;
  while (stop < end && static_cast<unsigned char>(text[stop]) >= '!' && text[stop] != '<') ++stop;
  size_t from = run.pos + 1;
  if (stop == from) {
    TagError(run, 0, "\"<\" at end of line or blank at start of tag.");
    return;
  }
  tag.closing = text[from] == '/';
  if (tag.closing) ++from;
  size_t to = stop;
  if (to > from && text[to - 1] == '/') --to;
  TakeOver(run, from);
  tag.nameAt = tag.text.size();
  tag.name.assign(text, from, to - from);
  tag.upper = Upper(run, tag.name);
  TakeOver(run, to);
  if (!tag.name.empty()) {
    FixNameCase(run, TagNameSpellings, tag.upper, tag.nameAt);
    tag.name.assign(tag.text, tag.nameAt, tag.name.size());
  }

  if (!ReadAttributes(run, to)) return;
  TakeOver(run, end + 1);
  tag.attributeAt = 0;

  if (!CheckStyleUrl(run)) return;
  const bool anchor = tag.upper == "A" && !tag.closing && !run.serverPage && !run.viewState;
  if (anchor && !AnchorWithoutHref(run)) return;
  if (tag.upper == "IMG" && !tag.closing && !CheckImageTag(run)) return;
  if (!NameAlsoProcedure(run) || !Elements(run)) return;
  WriteTag(run);
  run.pos = end + 1;
}

}  // namespace quorrel
