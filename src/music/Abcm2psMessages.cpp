/*
 * Sifts abcm2ps's message lines. The tune file's name is cut from their start, and a message's
 * text is found after its line and column. That text decides whether the message is kept, together
 * with the source and caret lines that may follow it.
 */
#include "music/Abcm2psMessages.h"

#include <algorithm>
#include <cstddef>

#include "platform/Chars.h"
#include "platform/CodePage.h"

namespace quorrel {

namespace {

// A line number, or the reason it could not be mapped ("[cannot compute]").
bool IsLineMark(const std::string& text) {
  if (text.empty()) return false;
  // A bracketed mark is accepted whatever it holds, so a reason can stand where the line number
  // would.
  if (text.front() == '[') return text.back() == ']';
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsNumber(const std::string& text) {
  return IsLineMark(text) && text.front() != '[';
}

bool Kept(const std::string& message) {
  const std::string text = MessageAfterPlace(message);
  // Tested on the text after the place, case ignored, so "12:5: error: ..." counts as an error.
  if (!StartsWithNoCase(text, "Warning") && !StartsWithNoCase(text, "Error")) return false;
  return text.find("Line too much shrunk") == std::string::npos &&
         text.find("Line underfull") == std::string::npos;
}

}  // namespace

std::vector<std::string> CutTuneFileName(const std::vector<std::string>& messages,
                                         const std::vector<std::string>& names) {
  std::vector<std::string> cut;
  cut.reserve(messages.size());
  for (const std::string& message : messages) {
    std::string line = message;
    for (const std::string& name : names) {
      if (!name.empty() && line.starts_with(name)) {
        // Only the first name that matches is cut, with the one character after it, the separator
        // before the line number.
        line.erase(0, std::min(line.size(), name.size() + 1));
        break;
      }
    }
    cut.push_back(line);
  }
  return cut;
}

std::string MessageAfterPlace(const std::string& message) {
  // "line:column: text", the line possibly a bracketed reason.
  size_t firstColon = message.find(':', message.starts_with("[") ? message.find(']') : 0);
  if (firstColon == std::string::npos) return message;
  size_t secondColon = message.find(':', firstColon + 1);
  if (secondColon == std::string::npos) return message;
  if (!IsLineMark(message.substr(0, firstColon)) ||
      !IsNumber(message.substr(firstColon + 1, secondColon - firstColon - 1))) {
    return message;
  }
  size_t text = secondColon + 1;
  while (text < message.size() && message[text] == ' ') ++text;
  return message.substr(text);
}

std::vector<std::string> FilterAbcm2psMessages(const std::vector<std::string>& messages) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (!Kept(messages[i])) continue;
    kept.push_back(messages[i]);
    // The source line and the caret under the fault.
    if (i + 2 < messages.size() && messages[i + 2].find('^') != std::string::npos) {
      kept.push_back(messages[i + 1]);
      kept.push_back(messages[i + 2]);
      i += 2;
    }
  }
  return kept;
}

}  // namespace quorrel
