#pragma once
// Typesetting tunes: abcm2ps sets the tune at the caret (or every tune) as
// PostScript, Ghostscript turns that into a PDF or an image, and the result is
// shown. Serves "Show score", "Show score all", the Create commands, printing a
// tune and the score half of "Play && show score".
#include <string>

namespace quorrel {

// The running command of "Create ABC": the prepared text is kept as a tune file.
inline constexpr char CreateAbcCommand[] = "CreateABC";
inline constexpr int ScoreHelp = 55410;
inline constexpr int CreateHelp = 55700;

// What the process table knows our Ghostscript runs and PDF viewers by: only
// these are ended before a new score is made.
inline constexpr char GhostscriptTitle[] = "Ghostscript";
inline constexpr char PdfViewerTitle[] = "PDF viewer";

// TWebForm.PSClick: typesets for the command named by sender (a component name:
// "ShowScore", "ShowScoreAll", "CreatePDF", "CreateBMP", "CreateJPG", "CreatePNG",
// "CreateABC", "PlayScore", "Print"; "" for every tune). The messages of
// "PlayScore" are left in ScoreMessages.
void PSClick(const std::string& sender);

// The text the last score was set from, as the document's bytes.
extern std::string PreparedScoreText;

// Whether "Page size" stands at A4 (else Letter).
bool PageSizeA4();

}  // namespace quorrel
