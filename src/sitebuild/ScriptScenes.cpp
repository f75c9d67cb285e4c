// The scenes of a play script as a table ("Who-Where-What") or as cards to print:
// each scene's number and location, who speaks in it, its synopsis and its songs.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/Chars.h"
#include "shell/FastStrings.h"
#include "sitebuild/ScriptTools.h"
#include "validate/ScriptCharacters.h"

namespace quorrel {

namespace {

// Speakers that are no character of the scene.
constexpr char kGroupWords[] =
    "|ALL|OTHERS|BOTH|MUSIC|SONG|DANCE|SOLO|CHORUS|SOPRANOS|ALTOS|TENORS|BASSES|SOPRANO|ALTO|"
    "TENOR|BASS|MEN|WOMEN|SYNOPSIS|";
// A printed page holds six cards, two to a row, so three rows.
constexpr size_t kCardsAPage = 6;
constexpr size_t kCardsARow = 2;

const char kScenesStyle[] =
    "<Style>\r\n"
    "Body {Font-family: Arial, sans-serif}\r\n"
    "Table.Scenes {Border-collapse: Collapse}\r\n"
    "Table.Scenes TD, Table.Scenes TH {Border: 1px solid Gray; Padding: 4px; "
    "Vertical-align: Top}\r\n"
    ".Card {Width: 300px; Height: 310px; Border: 1px solid Black; Padding: 6px; "
    "Margin: 6px; Overflow: Hidden}\r\n"
    ".Where {Font-weight: Bold}\r\n"
    ".Stand {Background: #E0C8FF; Text-align: Center; Width: 300px}\r\n"
    ".Note {Background: #FFFFC0}\r\n"
    ".Song {Font-style: Italic}\r\n"
    "Table.Page {Page-break-after: Always}\r\n"
    ".PrintOnly {Display: None}\r\n"
    "@media print {.PrintOnly {Display: Block} .ScreenOnly {Display: None}}\r\n"
    "</Style>\r\n";

// The characters are NameCase'd speakers, each held once in order of first speech. Songs and
// synopsis are already HTML text, with "<Br>" between entries.
struct TScene {
  std::string number;
  std::string location;
  std::vector<std::string> characters;
  std::string songs;
  std::string synopsis;
};

// A name with each word's first letter as written and the rest in lower case;
// "LE" after a blank as "le".
std::string NameCase(std::string_view name) {
  std::string out;
  bool wordStart = true;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Only A–Z after a letter are lowered; a letter after a non-letter is kept as written. For
    // example, "JEAN-PAUL LE BRUN" becomes "Jean-Paul Le Brun", and the loop below then makes it
    // "Jean-Paul le Brun".
    if (!wordStart && c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else {
      out += c;
    }
    wordStart = !IsLetter(c);
  }
  // " Le" is lowered only at the end of the name or before a non-letter, so " Leon" stays as it
  // is.
  for (size_t at = out.find(" Le"); at != std::string::npos; at = out.find(" Le", at + 1)) {
    if (at + 3 == out.size() || !IsLetter(out[at + 3])) out[at + 1] = 'l';
  }
  return out;
}

std::string CharactersText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + ", ";
  // The last ", " becomes ". ", so {"Ann","Bo"} gives "Ann, Bo. ", and an empty list gives "".
  if (!text.empty()) text.replace(text.size() - 2, 2, ". ");
  return text;
}

// Run feeds the lines to Read in order. Each scene heading makes EndScene write the previous
// scene's row into rows_, then SceneLine opens the new scene. Act headings go into rows_ directly,
// so the table follows the order of the script. songs_ is set before reading because TableRow adds
// the song column only when it is true.
class TSceneReader {
 public:
  explicit TSceneReader(const std::string& text) : lines_(ScriptLines(text)) {}
  TScenePage Run(const std::string& title, bool cards);

 private:
  bool Read(std::string_view line);
  void SceneLine(std::string_view line);
  void EndScene();
  std::string TableRow(const TScene& scene) const;

  std::vector<TScriptLine> lines_;
  std::vector<TScene> scenes_;
  std::string rows_;  // the table's, act headings among them
  bool songs_ = false;
  bool inScene_ = false;  // lines go to the last scene, whose row is still to come
  // Set by Read when a song line lacks its quotes; Run returns it as the page's error.
  std::optional<std::string> error_;
};

// "Scene" + number + ":" and the location in brackets (or after two blanks).
void TSceneReader::SceneLine(std::string_view line) {
  // For "Scene 3: (Kitchen)" the colon is at 7, so the number is substr(6, 1), "3", and the
  // location is "Kitchen". "Scene:" puts the colon at 5, which gives "?".
  TScene scene;
  const size_t colon = line.find(':');
  // A colon by the sixth character leaves no room for a number.
  scene.number = colon == std::string_view::npos || colon + 1 <= 6
                     ? "?"
                     : std::string(TrimBlanks(line.substr(6, colon - 6)));
  // The location in its brackets, or as the full layout writes it after two blanks;
  // nothing after the colon gives none.
  std::string_view after = colon == std::string_view::npos ? "" : line.substr(colon + 1);
  after = TrimBlanks(after);
  // At most one bracket is stripped from each end.
  if (after.starts_with('(')) after.remove_prefix(1);
  if (after.ends_with(')')) after.remove_suffix(1);
  scene.location = std::string(after);
  scenes_.push_back(std::move(scene));
}

void TSceneReader::EndScene() {
  // Clearing inScene_ means a second call adds no row.
  if (inScene_) rows_ += TableRow(scenes_.back());
  inScene_ = false;
}

bool TSceneReader::Read(std::string_view line) {
  if (line.starts_with("ACT ")) {
    EndScene();
    rows_ += "<TR><TH ColSpan=5>" + HtmlText(line) + "</TH></TR>\r\n";
    return true;
  }
  if (line.starts_with("Scene ") || line.starts_with("Scene:")) {
    EndScene();
    SceneLine(line);
    inScene_ = true;
    return true;
  }
  // Lines after an act heading but before its first scene add nothing.
  if (!inScene_) return true;
  TScene& scene = scenes_.back();
  const size_t tab = line.find(":\t");
  // Continuation lines starting with a tab, and lines without ":\t", add nothing to the scene.
  if (tab == std::string_view::npos || line.starts_with('\t')) return true;
  const std::string_view speaker = line.substr(0, tab);
  const std::string_view words = line.substr(tab + 2);
  // The title lies between the first two double quotes, so SONG:\tHe sings "Home" gives Home. A
  // missing closing quote stops the whole read.
  if (speaker == "SONG" || speaker == "MUSIC") {
    const size_t open = words.find('"');
    const size_t close = open == std::string_view::npos ? open : words.find('"', open + 1);
    if (close == std::string_view::npos) {
      error_ = std::string(line) + "\r" + TitleQuotesMessage;
      return false;
    }
    if (!scene.songs.empty()) scene.songs += "<Br>";
    scene.songs += HtmlText(words.substr(open + 1, close - open - 1));
    return true;
  }
  if (speaker == "SYNOPSIS") {
    // Each SYNOPSIS line adds its text and then a "<Br>".
    scene.synopsis += HtmlText(words) + "<Br>";
    return true;
  }
  const std::string_view firstWord = speaker.substr(0, speaker.find(' '));
  // This skips speakers whose first word InBarList finds in kGroupWords, lists joined by commas,
  // and names starting with a digit 1–9.
  if (InBarList(firstWord, kGroupWords) != 0 || speaker.find(',') != std::string_view::npos ||
      (!speaker.empty() && speaker.front() >= '1' && speaker.front() <= '9')) {
    return true;
  }
  const std::string name = NameCase(TrimBlanks(speaker));
  // Names are compared after NameCase, so "BOB" and "Bob" count once.
  if (std::find(scene.characters.begin(), scene.characters.end(), name) == scene.characters.end()) {
    scene.characters.push_back(name);
  }
  return true;
}

std::string TSceneReader::TableRow(const TScene& scene) const {
  // Blanks in the location become &nbsp; so it does not wrap, and double blanks in the synopsis
  // keep both.
  std::string row = "<TR><TD>" + HtmlText(scene.number) + "</TD><TD>" +
                    HtmlText(CharactersText(scene.characters)) + "</TD><TD>" +
                    ReplaceAll(HtmlText(scene.location), " ", "&nbsp;", true) + "</TD><TD>" +
                    ReplaceAll(scene.synopsis, "  ", "&nbsp; ", true) + "</TD>";
  if (songs_) row += "<TD>" + scene.songs + "</TD>";
  return row + "</TR>\r\n";
}

std::string Card(const TScene& scene) {
  std::string synopsis = ReplaceAll(scene.synopsis, "  ", "&nbsp; ", true);
  // A leading "!" adds the Stand class to the heading, and a leading "?" puts the synopsis in a
  // Note span; either mark is removed.
  const bool stand = synopsis.starts_with('!');
  const bool note = synopsis.starts_with('?');
  if (stand || note) synopsis.erase(0, 1);
  if (note) synopsis = "<Span Class=Note>" + synopsis + "</Span>";
  std::string card = std::string("<Div Class=Card><Div Class=\"Where") + (stand ? " Stand" : "") +
                     "\">" + HtmlText(scene.number + ": " + scene.location) + "</Div><HR><B>" +
                     HtmlText(CharactersText(scene.characters)) + "</B>";
  // A card with nothing under the names has no paragraph for it.
  if (!synopsis.empty() || !scene.songs.empty()) card += "<P>" + synopsis;
  if (!scene.songs.empty()) card += "<Span Class=Song>" + scene.songs + "</Span>";
  return card + "</Div>";
}

TScenePage TSceneReader::Run(const std::string& title, bool cards) {
  TScenePage page;
  size_t i = 0;
  // Reading starts at the first line holding "Scene:" or "Scene 1:", or starting "ACT 1".
  while (i < lines_.size() && lines_[i].text.find("Scene:") == std::string_view::npos &&
         lines_[i].text.find("Scene 1:") == std::string_view::npos &&
         !lines_[i].text.starts_with("ACT 1")) {
    ++i;
  }
  if (i == lines_.size()) {
    page.error = NoScenesMessage;
    return page;
  }
  // This scans the whole script, including the lines before the first scene.
  for (const TScriptLine& line : lines_) songs_ = songs_ || line.text.starts_with("SONG:\t");
  for (; i < lines_.size(); ++i) {
    if (!Read(lines_[i].text)) {
      page.error = error_;
      return page;
    }
  }
  // Writes the row of the last scene, which no later heading closes.
  EndScene();

  std::string body;
  if (!cards) {
    body =
        "<Table Class=Scenes>\r\n<TR><TH>Scene</TH><TH>Characters</TH><TH>Location</TH>"
        "<TH>Synopsis</TH>" +
        std::string(songs_ ? "<TH>Songs / Music</TH>" : "") + "</TR>\r\n" + rows_ + "</Table>\r\n";
  } else {
    body = "<Div Class=ScreenOnly>\r\n";
    for (const TScene& scene : scenes_) body += Card(scene) + "\r\n";
    body += "</Div>\r\n<Div Class=PrintOnly>\r\n";
    // With seven scenes, card 0 opens a table and a row, and card 1 closes the row. Card 5 closes
    // its row and the table. Card 6 opens a new table and row and closes both because it is the
    // last.
    for (size_t c = 0; c < scenes_.size(); ++c) {
      if (c % kCardsAPage == 0) body += "<Table Class=Page>\r\n";
      if (c % kCardsARow == 0) body += "<TR>";
      body += "<TD>" + Card(scenes_[c]) + "</TD>";
      const bool rowEnds = c % kCardsARow == kCardsARow - 1 || c + 1 == scenes_.size();
      if (rowEnds) body += "</TR>\r\n";
      if (c % kCardsAPage == kCardsAPage - 1 || c + 1 == scenes_.size()) body += "</Table>\r\n";
    }
    body += "</Div>\r\n";
  }
  // The Refresh meta tag reloads the page every 2 seconds.
  page.page =
      "<!DOCTYPE HTML><HTML Lang=en><Head><Meta Charset=windows-1252>"
      "<Meta Http-Equiv=Refresh Content=2><Title>" +
      HtmlText(title) + "</Title>\r\n" + kScenesStyle + "</Head><Body>\r\n<H1>" + HtmlText(title) +
      "</H1>\r\n" + body + "</Body></HTML>\r\n";
  return page;
}

}  // namespace

TScenePage WhoWherePage(const std::string& text, const std::string& caption, bool cards) {
  // Empty text gives no page, only BlankScriptMessage as the error.
  if (text.empty()) return {"", BlankScriptMessage};
  const std::vector<TScriptLine> lines = ScriptLines(text);
  // The title is the script's first line, then ": " and the caption with every "&" removed.
  const std::string title =
      std::string(lines.front().text) + ": " + ReplaceAll(caption, "&", "", true);
  return TSceneReader(text).Run(title, cards);
}

}  // namespace quorrel
