#include "shell/CsvLine.h"

#include "platform/Chars.h"

namespace quorrel {

std::vector<std::string> SplitCsvLine(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    std::string field;
    size_t start = line.find_first_not_of(" \t", pos);
    if (start != std::string::npos && line[start] == '"') {
      // A quoted field runs to the quotation mark that is not doubled.
      size_t at = start + 1;
      for (; at < line.size(); ++at) {
        if (line[at] != '"') {
          field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          break;
        }
      }
      // Anything after the closing mark up to the separator belongs to the field.
      const size_t end = line.find(separator, at < line.size() ? at + 1 : at);
      if (at + 1 < line.size()) {
        field += line.substr(at + 1, (end == std::string::npos ? line.size() : end) - at - 1);
      }
      fields.push_back(std::string(TrimBlanks(field)));
      if (end == std::string::npos) break;
      pos = end + 1;
    } else {
      const size_t end = line.find(separator, pos);
      fields.push_back(
          std::string(TrimBlanks(line.substr(pos, end == std::string::npos ? end : end - pos))));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
  }
  return fields;
}

}  // namespace quorrel
