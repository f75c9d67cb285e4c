// The lyrics booklet: every song of a play script on a page of its own when
// printed, the singers' names beside their words.
#include <algorithm>
#include <string>

#include "platform/Chars.h"
#include "shell/FastStrings.h"
#include "sitebuild/ScriptTools.h"
#include "validate/ScriptCharacters.h"

namespace quorrel {

namespace {

constexpr char kSongStart[] = "SONG:\t";
constexpr char kEndOfSong[] = "End of song";

const char kLyricsStyle[] =
    "<Style>\r\n"
    "Body {Font-family: Arial, sans-serif}\r\n"
    "TD {Vertical-align: Top}\r\n"
    "TD.Name {Width: 190px; Font-weight: Bold}\r\n"
    ".Direction {Font-style: Italic; Font-weight: Bold; Color: Blue}\r\n"
    ".Info {Border: 3px solid Green; Padding: 6px; Margin-bottom: 12px}\r\n"
    "H1 {Text-align: Center; Font-size: 20pt; Color: Blue; Page-break-before: Always}\r\n"
    "@media print {.Info {Display: None}}\r\n"
    "</Style>\r\n";

// Where a song that starts at start ends: at "End of song", an earlier line
// beginning "Scene", or, with no "End of song", at "End" and a line end; at the end
// of the text when nothing ends it.
size_t SongEnd(const std::string& text, size_t start) {
  const size_t endOfSong = text.find(kEndOfSong, start);
  size_t scene = text.find("\nScene", start);
  if (scene != std::string::npos) ++scene;
  size_t end = std::min(endOfSong, scene);
  if (endOfSong == std::string::npos) end = std::min(end, text.find("End\r", start));
  return end == std::string::npos ? text.size() : end;
}

// Words of a song as the booklet shows them: soft line breaks as "<Br>", two
// blanks' worth after a sentence, "Chorus" in bold.
std::string SongWords(std::string_view line) {
  std::string words = HtmlText(line);
  words = ReplaceAll(words, "\x0B", "<Br>", true);
  words = ReplaceAll(words, ". ", ".&nbsp; ", true);
  words = ReplaceAll(words, "! ", "!&nbsp; ", true);
  std::string out;
  for (size_t at = 0; at < words.size();) {
    const size_t found = PosNoCase("chorus", words, at + 1);
    if (found == 0) {
      out.append(words, at);
      break;
    }
    out.append(words, at, found - 1 - at);
    out += "<B>" + words.substr(found - 1, 6) + "</B>";
    at = found - 1 + 6;
  }
  return out;
}

std::string Directions(std::string text) {
  text = ReplaceAll(text, "(", "<B><I>(", true);
  return ReplaceAll(text, ")", ")</I></B>", true);
}

std::string SongTitle(std::string_view songLine) {
  std::string title(TrimBlanks(songLine.substr(songLine.find('\t') + 1)));
  std::erase(title, '"');
  return title;
}

// One song: its heading, then a table of its lines, broken by its directions.
std::string Song(const std::string& song, bool first) {
  const std::vector<TScriptLine> lines = ScriptLines(song);
  std::string html = first ? "<H1 Style=\"Page-break-before: Auto\">" : "<H1>";
  html += HtmlText(SongTitle(lines.front().text)) + "</H1><Table>\r\n";
  bool firstRow = true;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i].text;
    if (TrimBlanks(line).empty()) continue;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      html += "</Table><Div Class=Direction>" + Directions(SongWords(line)) + "</Div><Table>\r\n";
      firstRow = true;
      continue;
    }
    std::string_view name = TrimBlanks(line.substr(0, tab));
    if (name.ends_with(':')) name.remove_suffix(1);
    std::string words = Directions(SongWords(line.substr(tab + 1)));
    if (words.starts_with("<Br>")) words.erase(0, 4);
    html += std::string("<TR><TD") + (firstRow ? " Class=Name" : "") + ">" + HtmlText(name) +
            "</TD><TD>" + words + "</TD></TR>\r\n";
    firstRow = false;
  }
  return html + "</Table>\r\n";
}

}  // namespace

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

TLyricsBooklet LyricsBooklet(const std::string& text) {
  TLyricsBooklet booklet;
  const std::vector<TScriptLine> lines = ScriptLines(text);
  const std::string title =
      (lines.empty() ? std::string() : std::string(lines.front().text)) + ": Lyrics";
  std::string body;
  bool first = true;
  for (size_t found = PosNoCase(kSongStart, text); found != 0;
       found = PosNoCase(kSongStart, text, found + 1)) {
    const size_t start = found - 1;
    const size_t end = SongEnd(text, start);
    const size_t lineStart =
        text.rfind('\n', start) == std::string::npos ? 0 : text.rfind('\n', start) + 1;
    const std::string song = text.substr(lineStart, end - lineStart);
    const size_t length = end - start;
    if (length < kShortestSong || length > kLongestSong) {
      const std::string_view songLine = ScriptLines(song).front().text;
      booklet.warnings.push_back("Warning: " + SongTitle(songLine) + " is " +
                                 std::to_string(length) + " characters long.  Ignored.");
      continue;
    }
    body += Song(song, first);
    first = false;
  }
  body = ReplaceAll(body, "<Table>\r\n</Table>\r\n", "", true);
  body = ReplaceAll(body, "<Table>\r\n</Table>", "", true);
  booklet.page = "<!DOCTYPE HTML><HTML Lang=en><Head><Meta Charset=windows-1252><Title>" +
                 HtmlText(title) + "</Title>\r\n" + kLyricsStyle + "</Head><Body>\r\n" +
                 "<Div Class=Info><H1>" + HtmlText(title) + "</H1>" + LyricsBoxText + "</Div>\r\n" +
                 body + "</Body></HTML>\r\n";
  return booklet;
}

}  // namespace quorrel
