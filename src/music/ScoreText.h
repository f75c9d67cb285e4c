#pragma once
// The rewrites a tune's text goes through before abcm2ps sets it: the zero
// margins of an image, the split marker made a new tune, and the spacing and part
// labels of a score of every tune. Texts are Windows-1252 bytes with CR LF line
// ends.
#include <string>

namespace quorrel {

// The line a split leaves where the blank line and a new "X:" field belong.
inline constexpr char SplitMarker[] = "N:Replace by blank line and X field";

// An image is cut to the music: no margins left, right or below.
inline constexpr char ImageMargins[] = "%%leftmargin 0\r\n%%rightmargin 0\r\n%%botmargin 0\r\n";

// Every split marker (case ignored) becomes a blank line and "X:1". Returns
// whether there was one: the text then has a line more than the document.
bool ExpandSplitMarkers(std::string& text);

// A score of every tune: "%%vskip 20" on a line of its own before each "X:" line
// after the first, and boxed part labels in a font of their own.
void SpaceTunesApart(std::string& text);

}  // namespace quorrel
