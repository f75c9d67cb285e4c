#include "music/AbcTranspose.h"

#include <cstddef>
#include <string_view>

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

// Roots that are another note's name: Cb is B, Fb is E, E# is F, B# is C.
struct TEnharmonic {
  const char* written;
  const char* root;
};
constexpr TEnharmonic kEnharmonics[] = {{"Cb", "B "}, {"Fb", "E "}, {"E#", "F "}, {"B#", "C "}};

bool IsFieldLine(std::string_view line) {
  return line.size() >= 2 && IsLetter(line[0]) && line[1] == ':';
}

// "/2" as "/" in one stretch of music, and the lengths the rule would have cut
// short in fields put back.
std::string FixLengths(const std::string& music) {
  std::string fixed = ReplaceAll(music, "/2", "/", false);
  static const char* const restores[][2] = {
      {"M:2/\r", "M:2/2\r"}, {"M:2/]", "M:2/2]"}, {"M:3/\r", "M:3/2\r"}, {"M:3/]", "M:3/2]"},
      {"M:4/\r", "M:4/2\r"}, {"M:4/]", "M:4/2]"}, {"M:5/\r", "M:5/2\r"}, {"M:5/]", "M:5/2]"},
      {"L:1/\r", "L:1/2\r"}, {"1/=", "1/2="},
  };
  for (const auto& [from, to] : restores) fixed = ReplaceAll(fixed, from, to, false);
  return fixed;
}

// A music line with its lengths fixed between the quoted texts and inline fields,
// which stay as written.
std::string FixMusicLine(const std::string& line) {
  std::string result;
  size_t from = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    size_t end = std::string::npos;
    if (line[i] == '"') {
      end = line.find('"', i + 1);
    } else if (line[i] == '[' && i + 2 < line.size() && IsLetter(line[i + 1]) &&
               line[i + 2] == ':') {
      end = line.find(']', i + 1);
    }
    if (end == std::string::npos) continue;
    result += FixLengths(line.substr(from, i - from)) + line.substr(i, end + 1 - i);
    from = i = end + 1;
    --i;
  }
  return result + FixLengths(line.substr(from));
}

// The root at text[at] (a capital letter and maybe "#", "=" or "b"), as a
// two-character table entry; length receives the characters it takes.
std::string RootAt(const std::string& text, size_t at, size_t& length) {
  std::string root(1, text[at]);
  length = 1;
  if (at + 1 < text.size() && (text[at + 1] == '#' || text[at + 1] == '=' || text[at + 1] == 'b')) {
    // A natural sign names the plain letter.
    root += text[at + 1] == '=' ? ' ' : text[at + 1];
    length = 2;
  } else {
    root += ' ';
  }
  for (const TEnharmonic& same : kEnharmonics) {
    if (root == same.written) return same.root;
  }
  return root;
}

// The cell of a root in the table, respelt when the table writes it otherwise
// (A# in the flat table is Bb). Ends the command when it cannot be found.
size_t CellOf(std::string root, std::string_view table) {
  size_t at = table.find("|" + root + "|");
  if (at == std::string_view::npos) {
    const char letter = root[0];
    if (root.find('b') != std::string::npos) {
      root = std::string(1, letter == 'A' ? 'G' : static_cast<char>(letter - 1)) + "#";
    } else {
      root = std::string(1, letter == 'G' ? 'A' : static_cast<char>(letter + 1)) + "b";
    }
    at = PosNoCaseOrAbort("|" + root + "|", table) - 1;
  }
  return at / 3;
}

void TransposeSection(std::string& tune, size_t from, size_t end, int semitones,
                      std::string_view table) {
  for (size_t i = from; i < end;) {
    const char c = tune[i];
    if (c == '"') {
      const size_t close = tune.find('"', i + 1);
      if (close == std::string::npos || close >= end) break;
      i = close + 1;
    } else if (c == '\n' && i + 1 < end && tune[i + 1] == '%') {
      tune.erase(i + 1, 1);
      --end;
      ++i;
    } else if (c >= 'A' && c <= 'G') {
      size_t length = 0;
      const std::string root = RootAt(tune, i, length);
      const int cell = static_cast<int>(CellOf(root, table));
      const int moved = ((cell + semitones) % 12 + 12) % 12;
      std::string name(1, table[moved * 3 + 1]);
      if (table[moved * 3 + 2] != ' ') name += table[moved * 3 + 2];
      tune.replace(i, length, name);
      end = end + name.size() - length;
      i += name.size();
    } else {
      ++i;
    }
  }
}

}  // namespace

std::string KeyLine(const std::string& tune) {
  size_t at = 0;
  if (!StartsWithNoCase(tune, "K:")) {
    // PosNoCase counts from 1: its answer is the index just after the line feed.
    at = PosNoCase("\nK:", tune);
    if (at == 0) return "";
  }
  const size_t end = tune.find_first_of("\r\n", at);
  return tune.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

void DropMajor(std::string& tune) {
  const std::string key = KeyLine(tune);
  if (!key.ends_with("maj")) return;
  tune = ReplaceAll(tune, key, key.substr(0, key.size() - 3), false);
}

void ShortenHalves(std::string& tune) {
  std::string result;
  size_t start = 0;
  while (start < tune.size()) {
    size_t lf = tune.find('\n', start);
    size_t next = lf == std::string::npos ? tune.size() : lf + 1;
    const std::string line = tune.substr(start, next - start);
    const bool music = !line.starts_with("%") && !IsFieldLine(line);
    result += music ? FixMusicLine(line) : line;
    start = next;
  }
  tune = result;
}

void TransposeChordSections(std::string& tune, int semitones) {
  const std::string key = KeyLine(tune);
  const bool flat = (key.size() > 2 && key[2] == 'F') || key.find('b') != std::string::npos;
  const std::string_view table = flat ? FlatChordTable : SharpChordTable;
  for (size_t from = tune.find("%%chords"); from != std::string::npos;
       from = tune.find("%%chords", from + 1)) {
    const size_t end = PosNoCase("\n%%endchords", tune, from + 1);
    if (end == 0) ShowErrorAndAbort(NotFoundMessage("\n%%endchords", tune, from + 1));
    TransposeSection(tune, from, end - 1, semitones, table);
    from = PosNoCase("\n%%endchords", tune, from + 1);
  }
}

}  // namespace quorrel
