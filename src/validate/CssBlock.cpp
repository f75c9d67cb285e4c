/*
 * Splits a style rule's body into "name=value" strings, in order, in one left-to-right pass with a
 * single cursor; "{" and blanks before a name, and blanks or ":" after it, are passed over.
 */
#include "validate/CssBlock.h"

namespace quorrel {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || c == '-';
}

}  // namespace

std::vector<std::string> ParseCssBlock(const std::string& text) {
  std::vector<std::string> entries;
  size_t at = 0;
  // Moves the shared cursor past any run of the given characters.
  auto skip = [&](const char* characters) {
    while (at < text.size() && std::string_view(characters).find(text[at]) != std::string::npos) {
      ++at;
    }
  };
  while (at < text.size()) {
    skip(" \t\r\n{");
    // A "}" where a name would start ends reading, so "{ a: 1 } b: 2" gives only "a=1".
    if (at >= text.size() || text[at] == '}') break;
    const size_t nameStart = at;
    while (at < text.size() && IsNameCharacter(text[at])) ++at;
    const std::string name = text.substr(nameStart, at - nameStart);
    skip(" \t\r\n:");
    const size_t valueStart = at;
    while (at < text.size() && text[at] != ';' && text[at] != '}') ++at;
    size_t valueEnd = at;
    // Only trailing blanks are dropped: "margin: 0 auto ;" gives "margin=0 auto".
    while (valueEnd > valueStart &&
           std::string_view(" \t\r\n").find(text[valueEnd - 1]) != std::string::npos) {
      --valueEnd;
    }
    const std::string value = text.substr(valueStart, valueEnd - valueStart);
    // Something that is no name at all is passed over, so that reading always moves on.
    if (name.empty() && value.empty() && at < text.size() && text[at] != '}') {
      ++at;
      continue;
    }
    entries.push_back(name + "=" + value);
    // A ";" is stepped over; a "}" is left for the next pass, which stops there.
    if (at < text.size() && text[at] == ';') ++at;
  }
  return entries;
}

}  // namespace quorrel
