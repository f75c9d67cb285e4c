#pragma once
// Which of abcm2ps's messages about a score are worth showing. abcm2ps writes
// "<tune file>:<line>:<column>: error: <text>" (or "warning:"), followed for some
// errors by the source line and a line with a caret under the fault. The tune
// file's name is cut, so that a message starts with its line and column, which
// the report viewer jumps to.
#include <string>
#include <vector>

namespace quorrel {

// The messages without the tune file's name and the character after it. Lines
// that do not start with the name are left as they are.
std::vector<std::string> CutTuneFileName(const std::vector<std::string>& messages,
                                         const std::vector<std::string>& names);

// The errors and warnings, without abcm2ps's complaints about how full a staff
// line is; a kept message keeps its source line and caret line.
std::vector<std::string> FilterAbcm2psMessages(const std::vector<std::string>& messages);

// The text of a message after its "line:column: " place ("12:5: error: Bad
// character" gives "error: Bad character"); the whole message without one.
std::string MessageAfterPlace(const std::string& message);

}  // namespace quorrel
