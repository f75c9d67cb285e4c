#pragma once
// The words of a page's markup as a reader sees them, for tests that check that a
// conversion lost no text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace quorrel::test {

// The words a reader sees in markup: tags and line ends are breaks, references are
// the characters they stand for, dashes are hyphens.
inline std::vector<std::string> Words(std::string_view html) {
  std::string text;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;
      i = end;
      text += ' ';
    } else if (c == '&') {
      const size_t end = html.find(';', i);
      const std::string name(html.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1));
      if (end != std::string_view::npos && end - i < 12 &&
          name.find_first_of(" &<") == std::string::npos && !name.empty()) {
        if (name == "nbsp") {
          text += ' ';
        } else if (name == "amp") {
          text += '&';
        } else if (name == "mdash" || name == "ndash") {
          text += '-';
        } else if (name[0] == '#') {
          const long code = std::stol(name.substr(1));
          bool ok = false;
          const unsigned char byte = UnicodeToAnsi(char16_t(code), &ok);
          text += ok && code >= 0x80 ? std::string(1, char(byte)) : "&" + name + ";";
        } else {
          text += "&" + name + ";";
        }
        i = end;
      } else {
        text += c;
      }
    } else {
      text += c;
    }
  }
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (static_cast<unsigned char>(c) <= ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

}  // namespace quorrel::test
