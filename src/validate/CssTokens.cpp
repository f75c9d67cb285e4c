#include "validate/CssTokens.h"

#include <array>

#include "platform/CodePage.h"

namespace quorrel {

namespace {

// What a character does to a word.
enum TCharClass : unsigned char { kInWord, kBlank, kSingle, kQuote, kSlash };

constexpr auto kClassOf = [] {
  std::array<TCharClass, 256> table{};
  for (unsigned char c : std::string_view(" \t\r\n\f")) table[c] = kBlank;
  for (unsigned char c : std::string_view(":;{}")) table[c] = kSingle;
  table['"'] = kQuote;
  table['\''] = kQuote;
  table['/'] = kSlash;
  return table;
}();

TCharClass ClassOf(char c) {
  return kClassOf[static_cast<unsigned char>(c)];
}

bool IsSingle(char c) {
  return ClassOf(c) == kSingle;
}

bool CommentAt(const std::string& text, size_t at) {
  return at + 1 < text.size() && text[at] == '/' && text[at + 1] == '*';
}

// A url(...) runs to its first ")" outside quotes; an expression(...) to the ")"
// that closes its first "(". Both run to the end of the text when it has none, less
// the blanks and line ends there.
size_t FunctionEnd(const std::string& text, size_t from, bool nested) {
  int depth = 0;
  size_t at = from;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      at = CssStringEnd(text, at);
      continue;
    }
    ++at;
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (!nested || --depth <= 0) return at;
    }
  }
  while (at > from + 1 && IsCssBlank(text[at - 1])) --at;
  return at;
}

}  // namespace

size_t CssUrlEnd(const std::string& text, size_t from) {
  return FunctionEnd(text, from, false);
}

size_t CssStringEnd(std::string_view text, size_t from) {
  const char quote = text[from];
  size_t at = from + 1;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\\') {
      at += 2;
      continue;
    }
    if (c == quote) return at + 1;
    if (c == '\n' || c == '\r') return at;
    ++at;
  }
  return text.size();
}

TCssToken CssNextToken(const std::string& text, size_t& pos, std::vector<TCssComment>& comments) {
  TCssToken token;
  comments.clear();
  const size_t start = pos;
  bool newLine = false;
  for (;;) {
    while (pos < text.size() && ClassOf(text[pos]) == kBlank) {
      if (text[pos] == '\n' || text[pos] == '\r') newLine = true;
      ++pos;
    }
    if (!CommentAt(text, pos)) break;
    const size_t close = text.find("*/", pos + 2);
    size_t end = close == std::string::npos ? text.size() : close + 2;
    // A comment left open runs to the end, but not over the line ends there.
    while (close == std::string::npos && end > pos + 2 && IsCssBlank(text[end - 1])) --end;
    comments.push_back(
        {std::string_view(text).substr(pos, end - pos), pos, close == std::string::npos, !newLine});
    pos = end;
    newLine = false;  // a later comment on this line goes with this one
  }
  token.offset = pos;
  token.spaced = pos > start;
  if (pos >= text.size()) {
    token.text = " ";
    token.end = true;
    return token;
  }
  size_t end = pos + 1;
  const std::string_view rest(text.data() + pos, text.size() - pos);
  // Only "u" and "U" (only "e" and "E") are "U" ("E") without regard to case.
  const char first = static_cast<char>(text[pos] | 0x20);
  if (IsSingle(text[pos])) {
    end = pos + 1;
  } else if (first == 'u' && StartsWithNoCase(rest, "url")) {
    end = FunctionEnd(text, pos, false);
    token.function = true;
  } else if (first == 'e' && StartsWithNoCase(rest, "expression")) {
    end = FunctionEnd(text, pos, true);
    token.function = true;
  } else {
    end = pos;
    while (end < text.size()) {
      const TCharClass kind = ClassOf(text[end]);
      if (kind == kInWord || (kind == kSlash && !CommentAt(text, end))) {
        ++end;
      } else if (kind == kQuote) {
        end = CssStringEnd(text, end);
        token.quoted = true;
      } else {
        break;
      }
    }
  }
  token.text = std::string_view(text).substr(pos, end - pos);
  pos = end;
  return token;
}

}  // namespace quorrel
