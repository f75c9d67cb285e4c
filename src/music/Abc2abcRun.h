#pragma once
// abc2abc over a tune text: transposed, its note lengths doubled or halved, or
// set out again.
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int Abc2abcHelp = 55420;

// RunAbc2Abc: the text through abc2abc with the options ("-t", "2"), its line ends
// made CR LF. When abc2abc fails, or gives nothing or no "X:" line, the user is
// told, the text is left as it was and the result is false. Its work files are
// deleted afterwards.
bool RunAbc2Abc(std::string& text, const std::vector<std::string>& options);

}  // namespace quorrel
