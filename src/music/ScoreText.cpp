/*
 * Text rewrites applied before abcm2ps: split markers become new tunes, and a score of all tunes
 * gets space between tunes and a set part-label font.
 */
#include "music/ScoreText.h"

#include <cstddef>

#include "shell/FastStrings.h"

namespace quorrel {

bool ExpandSplitMarkers(std::string& text) {
  // PosNoCase gives 0 when the marker is absent.
  if (PosNoCase(SplitMarker, text) == 0) return false;
  text = ReplaceAll(text, SplitMarker, "\r\nX:1", false);
  return true;
}

void SpaceTunesApart(std::string& text) {
  std::string spaced;
  spaced.reserve(text.size() + 64);
  bool seenTune = false;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lf = text.find('\n', lineStart);
    size_t next = lf == std::string::npos ? text.size() : lf + 1;
    if (text.compare(lineStart, 2, "X:") == 0) {
      // The first tune gets no space above it.
      if (seenTune) spaced += "%%vskip 20\r\n";
      seenTune = true;
    }
    spaced.append(text, lineStart, next - lineStart);
    lineStart = next;
  }
  text = ReplaceAll(spaced, "%%partsfont * * box", "%%partsfont Times-Roman 15 box", true);
}

}  // namespace quorrel
