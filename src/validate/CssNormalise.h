#pragma once
// The first two checks of a style text before its words are walked: no "//"
// comments, and the spacing of commas and doubled semicolons made regular.
#include <cstddef>
#include <string>
#include <vector>

namespace quorrel {

inline constexpr char CssSlashCommentMessage[] =
    "You can't use // comments in CSS - you have to use /* ... */";

// The index of the first "//" that is not part of "://", "*//" or "url(//"; npos
// when there is none.
size_t CssSlashComment(const std::string& text);

struct TCssNormalised {
  std::string text;
  // The index in the original that an index of text (or its end) came from, so
  // that an error found in the normalised text can be shown where the user wrote it.
  size_t Origin(size_t index) const;

  // Where text and the original run in step: from text's index `at` on, index
  // at + k came from from + k, up to the next run's start.
  struct TRun {
    size_t at = 0;
    size_t from = 0;
  };
  std::vector<TRun> runs;
};

// Every "," is followed by exactly one blank where blanks followed it, and by one
// where it had none; runs of ";" become one. Strings, comments and attribute
// selectors ("[title=\"a,b\"]") keep what they hold.
TCssNormalised NormaliseCss(const std::string& text);

}  // namespace quorrel
