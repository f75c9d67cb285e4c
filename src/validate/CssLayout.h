#pragma once
// The walk of the CSS validator over a normalised style text (validate/CssNormalise.h):
// each rule laid out in the house layout, or the first error. It shows nothing and
// touches no editor; ValidateCss (validate/ValidateCss.h) does that with what it
// returns. Texts are Windows-1252 bytes; offsets are 0-based into the walked text.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

// The help topic made current when a style text holds an HTML comment's "<!--".
inline constexpr int CssHtmlCommentHelp = 101541;

struct TCssLayoutOptions {
  // Property names and the first letter of each value word capitalised.
  bool mixedCase = false;
  // The link checker for url() values: 0 accepted, n > 0 found n folder levels
  // higher, negative refused (it has told the user why). Unset: every link passes.
  std::function<int(const std::string& link)> checkLink;
};

struct TCssLayoutError {
  size_t offset = 0;
  std::string message;  // "": the link checker has spoken already
};

struct TCssLayout {
  std::string out;  // CR LF line ends
  std::optional<TCssLayoutError> error;
  // "<!--" is the text's first word: nothing is laid out.
  bool leftAlone = false;
  int helpTopic = 0;  // to be made current; 0 for none
  // Where a property name stands with no value before the rule's "}": each a warning.
  std::vector<size_t> nameWithoutValue;
  // Laid out without a fault, a warning, a help topic or a link to check, and every
  // line end of out is one the layout made: a word or comment that spans lines, a
  // string left open (it ends at its line's end) or a function's words could read
  // otherwise once their line ends move. Laying out out again, its line ends LF or
  // CR LF and its lines indented any other way, gives out again, with nothing to
  // show or check.
  bool settled = false;
};

TCssLayout LayOutCss(const std::string& text, const TCssLayoutOptions& options);

}  // namespace quorrel
