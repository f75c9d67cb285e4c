#pragma once
// Text written into the HTML pages the program makes (reports, desktop files).
#include <string>
#include <string_view>

namespace quorrel {

// The text with "&", "<", ">" and '"' written as entities, for HTML text and
// attribute values.
std::string EscapeHtml(std::string_view text);

}  // namespace quorrel
