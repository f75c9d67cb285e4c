#pragma once
// The words of a style text, one at a time, for the CSS validator. Texts are
// Windows-1252 bytes; offsets are 0-based indexes into the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

// A "/* ... */" comment met between two words. Its text and a word's are views
// into the style text, valid while it lives.
struct TCssComment {
  std::string_view text;
  size_t offset = 0;
  // It runs to the end of the text: it is shown closed, with " */" after it, so
  // that nothing written after it in a layout becomes part of it.
  bool leftOpen = false;
  // Only blanks stand between the word before and the comment: it belongs on that
  // word's line.
  bool sameLine = false;
};

struct TCssToken {
  // ":", ";", "{" or "}" alone; a "url(...)" or "expression(...)" whole; otherwise a
  // word up to a blank, one of those four characters or a comment, with any quoted
  // string in it whole. A single blank at the end of the text.
  std::string_view text;
  size_t offset = 0;  // the text's length at its end
  bool end = false;
  // Blanks, a line end or a comment stand between it and the word before.
  bool spaced = false;
  // A "url(" or "expression(" read whole, and a word with a quoted string in it.
  bool function = false;
  bool quoted = false;
};

// CssNextToken: the word at or after pos, which moves past it. Never reads past
// the end and always moves on, whatever the text holds. The comments met before
// the word replace what comments held.
TCssToken CssNextToken(const std::string& text, size_t& pos, std::vector<TCssComment>& comments);

// Whether a character ends a word (besides the four that are words of their own).
inline bool IsCssBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The end of a quoted string that starts at from (a quote): the index after its
// closing quote; a backslash keeps the next character in the string. A string left
// open ends at its line's end.
size_t CssStringEnd(std::string_view text, size_t from);

// The end of a "url(" that starts at from: the index after its first ")" outside
// quotes, or the text's end.
size_t CssUrlEnd(const std::string& text, size_t from);

}  // namespace quorrel
