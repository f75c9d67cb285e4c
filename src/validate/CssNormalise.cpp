#include "validate/CssNormalise.h"

#include <algorithm>
#include <array>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "validate/CssTokens.h"

namespace quorrel {

namespace {

// The characters where normalising may do more than copy.
constexpr auto kStartsSomething = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view("\"'/uU[,;")) table[c] = true;
  return table;
}();

bool StartsSomething(char c) {
  return kStartsSomething[static_cast<unsigned char>(c)];
}

}  // namespace

size_t CssSlashComment(const std::string& text) {
  // The masks only take "//" away.
  if (text.find("//") == std::string::npos) return std::string::npos;
  // The masks keep the copy's length, so an index in it is one in the text.
  std::string masked = ReplaceAll(text, "url(//", "??????", false);
  masked = ReplaceAll(masked, "://", "???", true);
  masked = ReplaceAll(masked, "*//", "???", true);
  return masked.find("//");
}

size_t TCssNormalised::Origin(size_t index) const {
  // The last run that starts at or before the index.
  const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](size_t i, const TRun& run) { return i < run.at; });
  if (after == runs.begin()) return index;
  const TRun& run = *(after - 1);
  return run.from + (index - run.at);
}

TCssNormalised NormaliseCss(const std::string& text) {
  TCssNormalised result;
  std::string& out = result.text;
  out.reserve(text.size() + text.size() / 16);
  // Index `from` of the original goes next: a new run starts unless it follows on.
  auto place = [&](size_t from) {
    const size_t at = out.size();
    if (result.runs.empty() || result.runs.back().from + (at - result.runs.back().at) != from) {
      result.runs.push_back({at, from});
    }
  };
  auto copy = [&](size_t from, size_t to) {
    place(from);
    out.append(text, from, to - from);
  };
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (!StartsSomething(c)) {
      size_t end = at + 1;
      while (end < text.size() && !StartsSomething(text[end])) ++end;
      copy(at, end);
      at = end;
    } else if (c == '"' || c == '\'') {
      const size_t end = CssStringEnd(text, at);
      copy(at, end);
      at = end;
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      const size_t close = text.find("*/", at + 2);
      const size_t end = close == std::string::npos ? text.size() : close + 2;
      copy(at, end);
      at = end;
    } else if ((c == 'u' || c == 'U') &&
               StartsWithNoCase(std::string_view(text).substr(at), "url(")) {
      // A link's commas are its own.
      const size_t end = CssUrlEnd(text, at);
      copy(at, end);
      at = end;
    } else if (c == '[') {
      size_t end = at + 1;
      while (end < text.size() && text[end] != ']') {
        end = text[end] == '"' || text[end] == '\'' ? CssStringEnd(text, end) : end + 1;
      }
      if (end < text.size()) ++end;
      copy(at, end);
      at = end;
    } else if (c == ',') {
      copy(at, at + 1);
      ++at;
      place(at);
      out += ' ';
      while (at < text.size() && text[at] == ' ') ++at;
    } else if (c == ';') {
      copy(at, at + 1);
      while (at < text.size() && text[at] == ';') ++at;
    } else {
      copy(at, at + 1);
      ++at;
    }
  }
  place(text.size());
  return result;
}

}  // namespace quorrel
