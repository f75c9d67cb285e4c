#pragma once
// The reports the Script menu makes from a play script's text: the lyrics booklet,
// the line guide, the "Who-Where-What" table and the scene cards. Each reads the
// text as the editor shows it (Windows-1252, CR LF line ends, a soft line break as
// VT) and never changes the script. A report that cannot be made gives the
// message that stops the command.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

inline constexpr char LyricsBoxText[] =
    "When printing, each song will start on a new page.&nbsp; This heading box will not be "
    "printed.";
inline constexpr char NotInSongMessage[] =
    "is not part of a song and should not contain a line-break character.";
inline constexpr char ColonEndsLineMessage[] =
    "Line ends in colon - if this is a name it needs a tab after the colon.";
inline constexpr char BlankScriptMessage[] = "Blank script!";
inline constexpr char NoScenesMessage[] = "No scenes!";
inline constexpr char TitleQuotesMessage[] = "Title must be in \"quotes\".";
// Songs shorter or longer than these are left out of the booklet.
inline constexpr size_t kShortestSong = 101;
inline constexpr size_t kLongestSong = 9999;

// Text as HTML: "&", "<" and ">" as entities.
std::string HtmlText(std::string_view text);

struct TLyricsBooklet {
  std::string page;
  // "Warning: " + title + " is " + length + " characters long.  Ignored.", a line
  // for each song left out.
  std::vector<std::string> warnings;
};
// LyricsClick's page: every song from its "SONG:" line (any case) to "End of
// song", an earlier line beginning "Scene", or "End" and a line end; without any
// of these, to the end of the text.
TLyricsBooklet LyricsBooklet(const std::string& text);

struct TLineGuide {
  std::string report;  // "Character|Lines" ... with CR LF line ends
  std::optional<std::string> error;
};
// LineGuideClick's table: each character's spoken lines, and sung lines when the
// script holds a soft line break.
TLineGuide LineGuide(const std::string& text);

struct TScenePage {
  std::string page;
  std::optional<std::string> error;
};
// WhoWhereClick's pages: the table of scenes ("Who-Where-What") or the scene cards,
// titled by the script's first line and the item's caption.
TScenePage WhoWherePage(const std::string& text, const std::string& caption, bool cards);

}  // namespace quorrel
