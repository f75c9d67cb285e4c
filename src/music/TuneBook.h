#pragma once
// Looking at every tune of an ABC document: the values of its header fields with
// counts, the rhythms of its tunes, the tunes that hold or lack given texts, and a
// web link to one tune. Texts are Windows-1252 bytes with CR LF line ends.
#include <string>
#include <vector>

namespace quorrel {

// The tunes of a text: from each "X:" line to the next (the text's start counts
// when it begins "X:").
std::vector<std::string> TunesOf(const std::string& text);

// "Analyse": the HTML report of the header fields with their counts.
std::string AnalysisReport(const std::string& text);

// GetRhythmField: the value of the tune's first line starting with the letter and
// ":" (case ignored), trimmed; "[None]" without one.
inline constexpr char NoField[] = "[None]";
std::string GetRhythmField(const std::string& tune, char letter);

// The rhythm a metre gives ("C|" a reel, "6/8" a jig); "" for a metre of no
// rhythm here.
std::string RhythmOfMetre(const std::string& metre);

// "Add rhythm": tunes without "R:" get one from their metre after their "M:" line;
// unknown metres are collected for the user ("7/8"), "none" is left alone.
// Returns the new text.
std::string AddRhythms(const std::string& text, std::vector<std::string>& unknownMetres);

// "List Rhythms": one entry per tune (rhythm, title, composer), sorted.
struct TRhythmEntry {
  std::string rhythm, title, composer;
};
std::vector<TRhythmEntry> RhythmEntries(const std::string& text);
// The pop-up's items: each distinct rhythm with its number of tunes.
std::vector<std::string> RhythmMenuItems(const std::vector<TRhythmEntry>& entries);
// The rhythm an item of the pop-up stands for.
std::string RhythmOfMenuItem(const std::string& item);
// The report of the tunes of one rhythm.
std::string RhythmReport(const std::vector<TRhythmEntry>& entries, const std::string& rhythm);

// "Filter tunes": the tunes that hold every condition and lack the rest of each
// "Not " condition; empty conditions count for nothing. Case is ignored unless
// caseSensitive.
std::string FilterTunes(const std::string& text, const std::vector<std::string>& conditions,
                        bool caseSensitive);

// "Copy link": the address of the tune page for the title, and the document's
// name unless the document is the site's own tune collection.
inline constexpr char TunePageAddress[] = "https://www.quorrel.net/music/abc.aspx";
std::string TuneLink(const std::string& title, const std::string& documentPath);

}  // namespace quorrel
