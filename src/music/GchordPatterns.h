#pragma once
// abc2midi's accompaniment patterns ("%%MIDI gchord"), by metre, as the
// accompaniment chooser lists them.
#include <string>
#include <vector>

namespace quorrel {

// The whole table as one text, lines separated by carriage returns: a section line
// ("|All", "|4/4" ...), then for each entry its name line and its pattern line.
const std::string& GchordPatternText();

struct TGchordEntry {
  std::string name;
  std::string pattern;  // written into the tune as it stands
};
struct TGchordSection {
  std::string name;  // "All", "2/2 or 2/4" ...
  std::vector<TGchordEntry> entries;
};

// The sections to offer for a metre whose value begins with metreFirst: "All", and
// the section whose name begins with that character (M:12/8 has none).
std::vector<TGchordSection> GchordSectionsFor(char metreFirst);

}  // namespace quorrel
