#pragma once
// The layout options of a score: parts for transposing instruments and the
// viola, the original left out, bigger print, and chord names set below the
// staff. Texts are Windows-1252 bytes with CR LF line ends.
#include <string>

namespace quorrel {

// A part of the score for an instrument, in the order the parts are added.
struct TScorePart {
  const char* option;  // its option's component name
  const char* name;    // in the title: "   (Bb part)"
  int semitones;       // transposed up by abc2abc; 0: not transposed
  bool alto;           // the viola's clef
};
inline constexpr TScorePart ScoreParts[] = {
    {"BFlat", "Bb", 2, false},
    {"A", "A", 3, false},
    {"Viola", "Viola", 0, true},
};

// The part text of a score text, before any transposition: X: numbers raised by
// the part's index, the title marked, the clefs set for the instrument and the
// bass-clef voices left out (their lines up to the next "P:" or "V:" line), the
// composer, notes and source left out.
std::string PartText(const std::string& text, const TScorePart& part, int index);

// "Bigger": continued lines joined, the first "%%scale" after the first tune's X:
// line made half as large again, and larger fonts before the first X: line.
void MakeBigger(std::string& text);

// "Chords below": chord names with a bass note set on two lines, more room
// between staves, and every voice (or a tune's one voice) with its chords below.
// Returns the number of voice lines it added.
int ChordsBelow(std::string& text);

}  // namespace quorrel
