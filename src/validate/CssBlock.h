#pragma once
// The declarations of one style rule, read for the editor's own use.
#include <string>
#include <vector>

namespace quorrel {

// ParseCssBlock: the entries "name=value" of a rule body ("{ color: red; margin: 0 }"),
// in order. A name is lower-case letters and "-"; a value runs to ";" or "}". Reading
// stops at "}" or the text's end.
std::vector<std::string> ParseCssBlock(const std::string& text);

}  // namespace quorrel
