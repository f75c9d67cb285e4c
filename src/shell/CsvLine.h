#pragma once
// One line of a comma-separated file as its fields. Texts are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

// The fields of a line split at the separator. A field in double quotation marks
// may hold the separator, and two quotation marks inside it stand for one;
// apostrophes are plain characters. Each field is trimmed of blanks.
std::vector<std::string> SplitCsvLine(const std::string& line, char separator = ',');

}  // namespace quorrel
