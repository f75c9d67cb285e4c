#pragma once
// The words of a style text, one at a time, for the CSS validator. Texts are
// Windows-1252 bytes; offsets are 0-based indexes into the text.
#include <cstddef>
#include <string>
#include <vector>

namespace quorrel {

// A "/* ... */" comment met between two words.
struct TCssComment {
  std::string text;
  size_t offset = 0;
  // Only blanks stand between the word before and the comment: it belongs on that
  // word's line.
  bool sameLine = false;
};

struct TCssToken {
  // ":", ";", "{" or "}" alone; a "url(...)" or "expression(...)" whole; otherwise a
  // word up to a blank, one of those four characters or a comment, with any quoted
  // string in it whole. A single blank at the end of the text.
  std::string text;
  size_t offset = 0;  // the text's length at its end
  bool end = false;
  // Blanks, a line end or a comment stand between it and the word before.
  bool spaced = false;
  std::vector<TCssComment> comments;  // met before the word
};

// CssNextToken: the word at or after pos, which moves past it. Never reads past
// the end and always moves on, whatever the text holds.
TCssToken CssNextToken(const std::string& text, size_t& pos);

// Whether a character ends a word (besides the four that are words of their own).
inline bool IsCssBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The end of a quoted string that starts at from (a quote): the index after its
// closing quote; a backslash keeps the next character in the string. A string left
// open ends at its line's end.
size_t CssStringEnd(const std::string& text, size_t from);

// The end of a "url(" that starts at from: the index after its first ")" outside
// quotes, or the text's end.
size_t CssUrlEnd(const std::string& text, size_t from);

}  // namespace quorrel
