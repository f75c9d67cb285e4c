#include "validate/CssNormalise.h"

#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "validate/CssTokens.h"

namespace quorrel {

size_t CssSlashComment(const std::string& text) {
  // The masks keep the copy's length, so an index in it is one in the text.
  std::string masked = ReplaceAll(text, "url(//", "??????", false);
  masked = ReplaceAll(masked, "://", "???", true);
  masked = ReplaceAll(masked, "*//", "???", true);
  return masked.find("//");
}

TCssNormalised NormaliseCss(const std::string& text) {
  TCssNormalised result;
  result.text.reserve(text.size() + text.size() / 16);
  result.origin.reserve(text.size() + text.size() / 16 + 1);
  auto copy = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      result.text += text[i];
      result.origin.push_back(i);
    }
  };
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      const size_t end = CssStringEnd(text, at);
      copy(at, end);
      at = end;
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      const size_t close = text.find("*/", at + 2);
      const size_t end = close == std::string::npos ? text.size() : close + 2;
      copy(at, end);
      at = end;
    } else if ((c == 'u' || c == 'U') &&
               StartsWithNoCase(std::string_view(text).substr(at), "url(")) {
      // A link's commas are its own.
      const size_t end = CssUrlEnd(text, at);
      copy(at, end);
      at = end;
    } else if (c == '[') {
      size_t end = at + 1;
      while (end < text.size() && text[end] != ']') {
        end = text[end] == '"' || text[end] == '\'' ? CssStringEnd(text, end) : end + 1;
      }
      if (end < text.size()) ++end;
      copy(at, end);
      at = end;
    } else if (c == ',') {
      copy(at, at + 1);
      ++at;
      result.text += ' ';
      result.origin.push_back(at);
      while (at < text.size() && text[at] == ' ') ++at;
    } else if (c == ';') {
      copy(at, at + 1);
      while (at < text.size() && text[at] == ';') ++at;
    } else {
      copy(at, at + 1);
      ++at;
    }
  }
  result.origin.push_back(text.size());
  return result;
}

}  // namespace quorrel
