#pragma once
// The lines of a text ended by LF or CR LF, handed over as views without their
// ends; a lone CR stays in its line. A line end at the very end starts no further
// line.
#include <string_view>

namespace quorrel {

template <typename F>
void ForEachLine(std::string_view text, F&& each) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    start = end + 1;
  }
}

}  // namespace quorrel
