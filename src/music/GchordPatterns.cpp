/*
 * Splits one table of accompaniment patterns, whose lines end in carriage returns, into sections
 * of named entries, and picks the sections that fit a metre. The text is built once and kept. Each
 * call of GchordSectionsFor parses it again through Lines and AllSections, so the caller gets new
 * copies it may change.
 */
#include "music/GchordPatterns.h"

namespace quorrel {

namespace {

// Sections by metre; under each, an entry's name and then its pattern.
const char kPatterns[] =
    "|All\r"
    "One chord\rc\r"
    "One chord + bass\rb\r"
    "Two chords\rcc\r"
    "Two chords + bass\rbb\r"
    "|2/2 or 2/4\r"
    "Standard\rfzczfzcz\r"
    "Alternating (dominant)\rfzczIzcz\r"
    "Alternating (mediant)\rfzczHzcz\r"
    "No bass\rzzczzzcz\r"
    "Both, chord\rbc\r"
    "Hornpipe\rf2z2cz3\r"
    "Both, chord, both, chord\rbcbc\r"
    "Bass, chord, bass, chord\rfcfc\r"
    "Bass, chord, rest, chord\rfczc\r"
    "Alt.\rfcHc\r"
    "Bass, chord, chord\rf2cc\r"
    "Alt. more percussive\rb2z2czcz\r"
    "Long and two shorts\rc2cc\r"
    "Short, rest, two shorts\rczcc\r"
    "1-2-3-hop\rGHIc\r"
    "Double speed\rfzczIzczfzczIzcz\r"
    "Arpeggio\rfHIg\r"
    "Double speed\rfIHIHgIg\r"
    "Alt.\rGHIg\r"
    "Renata\rcHIg\r"
    "Gavotte\rbcbc\r"
    "Brawl\rb2z2bzbz\r"
    "Julia\rb3c\r"
    "|4/4\r"
    "Standard\rfzczfzczfzczfzcz\r"
    "Alternating bass\rfzczIzczfzczIzcz\r"
    "No bass\rzzczzzczzzczzzcz\r"
    "Strathspey\rfzbzfzbz\r"
    "Basic\rfcfcfcfc\r"
    "Less basic\rfcHcfcIc\r"
    "Tonic-dominant\rfcIcfcIc\r"
    "Arpeggio\rfHIgfHIg\r"
    "Alt.\rfHIHfHIH\r"
    "|3/2 or 3/4\r"
    "Standard waltz\rfcc\r"
    "No bass waltz\rzcc\r"
    "Standard triple-time\rfcfcfc\r"
    "No bass triple-time\rzczczc\r"
    "Three chords\rccc\r"
    "Bass + chord x 3\rfcHcfc\r"
    "Alt.\rfcHcIc\r"
    "Alt.\rGcHcIc\r"
    "Alt.\rfIghih\r"
    "Rest on 2\rfczcfc\r"
    "Long and short\rc2c\r"
    "Alt.\rb2c\r"
    "Alt.\rb2b\r"
    "Arpeggio\rfHIHIH\r"
    "Arpeggio 6\rfHIghi\r"
    "Arpeggio no bass\rGIghih\r"
    "Alt.\rfIgIHI\r"
    "Alt.\rfIhgih\r"
    "Long first note\rf2ghih\r"
    "Alt.\rf2HIgh\r"
    "Chord on beat 2\rfIcIHI\r"
    "Chord on beat 3\rfHIgc2\r"
    "Different\rfHc2G2\r"
    "Minuet\rchihch\r"
    "Triple-time Strathspey!\rbfb\r"
    "Sicilienne\rfIghi2\r"
    "|6/8 or 6/4\r"
    "Standard\rfzcfzc\r"
    "No bass\rzzczzc\r"
    "Same but tonic + third\rfzcHzc\r"
    "Same but tonic + fifth\rfzcIzc\r"
    "More staccato\rfz3czfz3cz\r"
    "Jaunty\rb2cbzc\r"
    "Two chords with gaps\rc2zc2z\r"
    "Same with bass notes\rb2zb2z\r"
    "Four chords, no gaps\rc2cc2c\r"
    "Stately\rb3b2z\r"
    "Arpeggio\rGHIghi\r"
    "|9/8\r"
    "Oom-cha\rfzcHzcfzc\r"
    "No bass\rzzczzczzc\r"
    "Arpeggio\rGHIgIHGHI";

constexpr char kSectionMark = '|';

// Splits the text at each carriage return. A text ending in one yields a last empty piece, and an
// empty text yields one empty line. Setting from to end + 1 past the size ends the loop.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\r', from);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// A line that starts with the mark opens a section named by the rest of it. Any other line is an
// entry name paired with the line after it, which ++i then skips. Lines before the first section
// are dropped, and so is a final name with no pattern after it.
std::vector<TGchordSection> AllSections() {
  std::vector<TGchordSection> sections;
  const std::vector<std::string> lines = Lines(GchordPatternText());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == kSectionMark) {
      sections.push_back({lines[i].substr(1), {}});
    } else if (!sections.empty() && i + 1 < lines.size()) {
      sections.back().entries.push_back({lines[i], lines[i + 1]});
      ++i;
    }
  }
  return sections;
}

}  // namespace

// Copied from the array on the first call and kept for later calls.
const std::string& GchordPatternText() {
  static const std::string text = kPatterns;
  return text;
}

// Each section is matched on the first character of its heading, so '6' gives "6/8 or 6/4" and '9'
// gives "9/8". "All" is kept too. The sections are moved out of the newly built list.
std::vector<TGchordSection> GchordSectionsFor(char metreFirst) {
  std::vector<TGchordSection> shown;
  for (TGchordSection& section : AllSections()) {
    if (section.name == "All" || section.name[0] == metreFirst) shown.push_back(std::move(section));
  }
  return shown;
}

}  // namespace quorrel
