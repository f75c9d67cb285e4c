/*
 * Adds a voice to an ABC tune, either one more part or a piano's right and left hand. RestLine
 * reads a music line note by note, summing lengths in ticks and writing an invisible rest for each
 * stretch between bar lines, while bar lines, quoted texts and inline fields are kept, so the new
 * voice follows the melody's bars. AddPartTo copies the header, adds staff commands at the K:
 * line, then handles each music line with its continuations and lyrics. The piano gets melody,
 * right hand and left hand in turn; an extra part collects voice 1's lines and writes them before
 * the next part, a later voice or the tune's end.
 */
#include "music/AddPart.h"

#include <cstddef>
#include <numeric>
#include <string_view>
#include <vector>

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

// Lengths are counted in ticks: 48 to the unit length, so that eighths, triplets
// and sixteenths of a unit are whole numbers.
constexpr int kTicks = 48;
// Six ticks; RestText spells a length through RestSpelling when it is a whole number of these.
constexpr int kTicksPerEighth = kTicks / 8;

constexpr char kStaffNoNote[] = "%%staffnonote 2    Show empty lines until we're happy with it all";

bool IsNoteLetter(char c) {
  return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g');
}

bool IsFieldLine(std::string_view line) {
  return line.size() >= 2 && IsLetter(line[0]) && line[1] == ':';
}

bool IsMusicLine(const std::string& line) {
  return !line.empty() && !line.starts_with("%") && !IsFieldLine(line);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string RestText(int ticks) {
  // A length off the eighth grid becomes a reduced fraction: a plain note inside a triplet, 48 × 2
  // / 3 = 32 ticks, has gcd 16 and gives "x2/3 ".
  if (ticks % kTicksPerEighth == 0) return RestSpelling(ticks / kTicksPerEighth);
  const int common = std::gcd(ticks, kTicks);
  return "x" + std::to_string(ticks / common) + "/" + std::to_string(kTicks / common) + " ";
}

// The length of a note whose letter (or rest) ends just before at: octave marks,
// a number and slashes with a divisor. at moves past them.
int NoteLength(const std::string& line, size_t& at) {
  while (at < line.size() && (line[at] == '\'' || line[at] == ',')) ++at;
  int number = 0;
  bool hasNumber = false;
  while (at < line.size() && IsDigit(line[at])) {
    number = number * 10 + (line[at] - '0');
    hasNumber = true;
    ++at;
    // Digits stop being read once the number passes 999, which bounds the product with kTicks; any
    // further digits are left unread.
    if (number > 999) break;
  }
  // No number means one unit: "C" is 48 ticks, "C3" is 144.
  int ticks = kTicks * (hasNumber ? number : 1);
  int slashes = 0;
  while (at < line.size() && line[at] == '/') {
    ++slashes;
    ++at;
  }
  if (slashes > 0) {
    int divisor = 0;
    while (at < line.size() && IsDigit(line[at]) && divisor < 100) {
      divisor = divisor * 10 + (line[at] - '0');
      ++at;
    }
    // A bare run of slashes halves once per slash: "C//" is 48 / 4 = 12 ticks, "C3/2" is 144 / 2 =
    // 72. The division truncates, so "C/5" gives 9.
    if (divisor == 0) divisor = 1 << slashes;
    ticks /= divisor;
  }
  return ticks;
}

// "(p:q:r": p notes in the time of q, for the next r notes.
struct TTuplet {
  // left counts the notes still to be scaled; RestLine's add lowers it by one per note.
  int p = 0, q = 0, left = 0;
};

TTuplet ReadTuplet(const std::string& line, size_t& at) {
  TTuplet tuplet;
  // The caller has checked that this is a digit from 2 to 9.
  tuplet.p = line[at] - '0';
  ++at;
  // Reads ":" and one digit; a ":" with no digit after it is still passed and gives the fallback,
  // so "(3::2" reads q as the usual 2 and then r as 2.
  auto readNumber = [&](int fallback) {
    if (at < line.size() && line[at] == ':') {
      ++at;
      if (at < line.size() && IsDigit(line[at])) return line[at++] - '0';
    }
    return fallback;
  };
  // Two, four and eight in the time of three; the others in the time of two.
  const int usual = tuplet.p == 2 || tuplet.p == 4 || tuplet.p == 8 ? 3 : 2;
  tuplet.q = readNumber(usual);
  if (tuplet.p == 3) tuplet.q = tuplet.q == 0 ? 2 : tuplet.q;
  tuplet.left = readNumber(tuplet.p);
  // A written 0 falls back: q to the usual value, r to p.
  if (tuplet.q == 0) tuplet.q = usual;
  if (tuplet.left == 0) tuplet.left = tuplet.p;
  return tuplet;
}

// Ends the command, showing the character, its column counted from 1, and the line number.
[[noreturn]] void Unexpected(const std::string& line, size_t at, int lineNumber) {
  ShowErrorAndAbort("Unexpected character\r" + line.substr(at, 1) + "\rin column " +
                    std::to_string(at + 1) + " of line " + std::to_string(lineNumber) +
                    " of this tune:\r" + line);
}

// The text without its quoted texts; with keepAnnotations, without its chord
// symbols only (annotations start "^").
std::string WithoutQuotes(const std::string& line, bool keepAnnotations = false) {
  std::string result;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') {
      result += line[i];
      continue;
    }
    const size_t close = line.find('"', i + 1);
    // An unclosed quote drops the rest of the line.
    if (close == std::string::npos) break;
    if (keepAnnotations && i + 1 < line.size() && line[i + 1] == '^') {
      result += line.substr(i, close - i + 1);
    }
    i = close;
  }
  return result;
}

// A new voice's line: multi-bar rests are invisible too.
std::string NewVoiceLine(std::string line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) break;
      i = close;
    } else if (line[i] == 'Z') {
      line[i] = 'X';
    }
  }
  return line;
}

// A music line and the continuation lines after it ("\" at the end).
struct TMusicGroup {
  std::vector<std::string> lines;
  std::vector<std::string> lyrics;  // the "w:" lines under it
};

}  // namespace

std::string RestSpelling(int eighths) {
  // Twelve eighths, a unit and a half, is "x3/" with no trailing space.
  if (eighths == 12) return "x3/";
  // Off the whole-unit grid, 20 eighths is split into a half and two units; any other count is
  // written over 8, so 3 gives "x3/8 ".
  if (eighths % 8 != 0) return eighths == 20 ? "x/x2 " : "x" + std::to_string(eighths) + "/8 ";
  // Whole units: 8 eighths is "x ", 16 is "x2 ", and five and nine units are written as two rests,
  // "x4x " and "x8x ".
  switch (eighths / 8) {
    case 1:
      return "x ";
    case 5:
      return "x4x ";
    case 9:
      return "x8x ";
    default:
      return "x" + std::to_string(eighths / 8) + " ";
  }
}

std::string RestLine(const std::string& line, int lineNumber, bool& fermata) {
  std::string out;
  // sum holds the ticks since the last bar line, quoted text or line end; flush writes them as one
  // rest and clears it.
  int sum = 0;
  bool overlay = false;
  TTuplet tuplet;
  auto flush = [&] {
    if (sum > 0) out += RestText(sum);
    sum = 0;
  };
  auto add = [&](int ticks) {
    if (overlay) return;  // an overlay runs beside the bar's own notes
    // Inside a tuplet each note is scaled by q/p: in "(3" a 48-tick note counts 32, and three of
    // them make 96.
    if (tuplet.left > 0) {
      ticks = ticks * tuplet.q / tuplet.p;
      --tuplet.left;
    }
    sum += ticks;
  };
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    const char before = i > 0 ? line[i - 1] : '\0';
    // The comment is not copied into the new voice.
    if (c == '%') break;  // a comment to the line's end
    if (c == '"') {
      flush();
      size_t close = line.find('"', i + 1);
      // An unclosed quote is copied to the line's end.
      if (close == std::string::npos) close = line.size() - 1;
      out += line.substr(i, close - i + 1);
      i = close + 1;
    } else if (c == '|' || c == ':') {
      flush();
      // A '|' ends an overlay; a ':' of a repeat mark does not.
      if (c == '|') overlay = false;
      out += c;
      ++i;
    } else if (c == '&') {
      overlay = true;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\\' || c == ']' || (c >= '1' && c <= '9')) {
      out += c;
      ++i;
    } else if ((c == ',' && before >= '1' && before <= '9') ||
               (c == '-' && before >= '1' && before <= '9' && i >= 2 &&
                (line[i - 2] == '[' || line[i - 2] == '|'))) {
      out += c;  // a list of repeat endings
      ++i;
    } else if (c == 'Z') {
      out += c;
      ++i;
    } else if (c == '[') {
      if (i + 2 < line.size() && IsLetter(line[i + 1]) && line[i + 2] == ':') {
        // An inline field goes to the new voice as it stands.
        size_t close = line.find(']', i);
        if (close == std::string::npos) close = line.size() - 1;
        out += line.substr(i, close - i + 1);
        i = close + 1;
      } else if (i + 1 < line.size() &&
                 (IsDigit(line[i + 1]) || line[i + 1] == '|' || line[i + 1] == '"')) {
        out += c;
        ++i;
      } else {
        // A chord lasts as long as its first note, times its own length.
        size_t at = i + 1;
        int first = -1;
        while (at < line.size() && line[at] != ']') {
          const char n = line[at];
          if (IsNoteLetter(n) || n == 'z' || n == 'x') {
            ++at;
            const int length = NoteLength(line, at);
            if (first < 0) first = length;
          } else if (n == '^' || n == '=' || n == '_' || n == '-' || n == '.' || n == '>' ||
                     n == '<' || n == ' ' || n == '~') {
            ++at;
          } else if ((n == '!' || n == '+') && line.find(n, at + 1) < line.find(']', at)) {
            at = line.find(n, at + 1) + 1;  // a decoration of the chord
          } else {
            Unexpected(line, at, lineNumber);
          }
        }
        // A chord without ']' aborts, pointing at its '['.
        if (at >= line.size()) Unexpected(line, i, lineNumber);
        ++at;
        const int factor = NoteLength(line, at);
        // A chord's time is its first note's length scaled by the chord's own: "[CE]2" is 48 × 96
        // / 48 = 96 ticks, "[C2E]/" is 96 × 24 / 48 = 48; a chord with no note adds nothing.
        if (first > 0) add(first * factor / kTicks);
        i = at;
      }
    } else if (IsNoteLetter(c) || c == 'z' || c == 'x') {
      ++i;
      add(NoteLength(line, i));
    } else if (c == '(' && i + 1 < line.size() && line[i + 1] >= '2' && line[i + 1] <= '9') {
      ++i;
      tuplet = ReadTuplet(line, i);
    } else if (c == '!' || c == '+') {
      const size_t close = line.find(c, i + 1);
      if (close == std::string::npos) {
        ++i;  // an old-style line break
        continue;
      }
      // Set through the reference, so AddPartTo can warn once at the end.
      if (line.substr(i + 1, close - i - 1) == "fermata") fermata = true;
      i = close + 1;
    } else if (c == '{') {
      // Grace notes take no time and are skipped; an unclosed brace aborts.
      const size_t close = line.find('}', i + 1);
      if (close == std::string::npos) Unexpected(line, i, lineNumber);
      i = close + 1;
    } else if (c == 'y') {
      // A spacer, with its width.
      ++i;
      while (i < line.size() && IsDigit(line[i])) ++i;
    } else if (c == '^' || c == '_' || c == '=') {
      // An accidental, and the fraction of a microtone one ("_/", "^3/2").
      ++i;
      while (i < line.size() && (line[i] == '/' || IsDigit(line[i]))) ++i;
    } else if (std::string_view("',-<>()~.uv").find(c) != std::string_view::npos ||
               (c >= 'H' && c <= 'W') || c == 'Y') {
      // The decoration letters include those a tune defines for itself ("U:").
      ++i;  // accidentals, octaves, ties, broken rhythm, slurs and decorations
    } else if (c == '\r' || c == '\n') {
      // A line end closes the running rest as a bar line does.
      flush();
      out += c;
      ++i;
    } else {
      Unexpected(line, i, lineNumber);
    }
  }
  // The ticks after the last bar line.
  flush();
  return out;
}

std::string AddPartTo(std::string text, bool piano, const TAskYesNo& ask) {
  if (text.find("Replace by blank line") != std::string::npos) {
    ShowErrorAndAbort("You need to split this into separate tunes.");
  }
  if (piano && text.find("\nV:2") != std::string::npos) {
    ShowErrorAndAbort("You cannot add a piano part if there's already more than one voice.");
  }
  // Asked once, before the text changes; a yes copies the melody's lines themselves instead of
  // their rests.
  const bool duplicate = ask(piano ? "Do you want to duplicate the tune in the piano right hand?"
                                   : "Do you want to duplicate part 1 in this new part?");
  // With %%score turned into %%staves, the searches and the renumbering below need look for one
  // spelling.
  text = ReplaceAll(text, "%%score", "%%staves", true);
  const size_t staves = text.find("%%staves");
  bool brace = false;
  if (staves != std::string::npos) {
    const size_t lineEnd = text.find_first_of("\r\n", staves);
    const size_t open = text.find('{', staves);
    // A '{' on the %%staves line marks a braced pair; the character after it must be the right
    // hand's voice digit, 2 to 9.
    if (open < lineEnd) {
      brace = true;
      const char voice = open + 1 < text.size() ? text[open + 1] : ' ';
      if (voice < '2' || voice > '9') {
        ShowErrorAndAbort("%%staves command says voice for piano right hand is " +
                          std::string(1, voice));
      }
    }
  }
  // The new voice follows the highest of V:2 and V:3 found after a line feed: 4 with a "\nV:3"
  // line, otherwise 3 with "\nV:2", otherwise 2.
  char newVoice = '2';
  if (text.find("\nV:2") != std::string::npos) newVoice = '3';
  if (text.find("\nV:3") != std::string::npos) newVoice = '4';
  const bool bassVoice = text.find("bass octave") != std::string::npos;
  // For an extra part, braced or bass voices are numbered one higher so the new part can sit
  // before them; the pairs map "\nV:2" to "\nV:3" and so on. A piano tune with V:1 to V:3 and
  // "%%staves 1 {2 3}" gives newVoice 4, lowered by 2 to 2.
  if (!piano && (brace || bassVoice)) {
    text = MultiReplace(text,
                        "%%staves 1 2 3 {4 5}|%%staves 1 2 {3 4}|%%staves 1 {2 3}|\nV:6|\nV:5|"
                        "\nV:4|\nV:3|\nV:2",
                        "%%staves 1 2 3 4 {5 6}|%%staves 1 2 3 {4 5}|%%staves 1 2 {3 4}|\nV:7|"
                        "\nV:6|\nV:5|\nV:4|\nV:3",
                        true);
    newVoice = static_cast<char>(newVoice - (brace ? 2 : 1));
  }
  const std::string voice(1, newVoice);
  // Read after renumbering; a tune without voice lines gets "V:1" written before its melody lines.
  const bool hadVoiceLines = text.find("\nV:") != std::string::npos || text.starts_with("V:");

  const std::vector<std::string> lines = LinesWithoutEnds(text);
  std::string result;
  std::vector<std::string> remembered;  // L:, M:, Q:, K: of the header, for the melody
  bool inBody = false;
  bool newVoiceWritten = false;
  bool leftHandWritten = false;
  bool fermata = false;
  bool firstPartSeen = false;
  std::string pending;  // the new voice's lines of the part so far
  std::string currentVoice = "1";
  bool voiceOneMarked = false;  // "V:1" written for music that had no voice line
  bool melodyStarted = false;   // the piano's melody has its fields
  bool inTextBlock = false;     // "%%begintext" ... "%%endtext" and the like

  // The first call writes the clef, asking treble or bass for an extra part; later calls write the
  // bare voice line, so that question comes at most once.
  auto clefLine = [&] {
    if (newVoiceWritten) return "V:" + voice + "\r\n";
    newVoiceWritten = true;
    if (piano || ask("Treble part? (No for bass part)")) return "V:" + voice + " treble\r\n";
    return "V:" + voice + " bass octave=-2\r\n";
  };
  // Resetting voiceOneMarked makes the next melody line of a tune without voice lines get "V:1"
  // again after the new voice's block.
  auto emitPending = [&] {
    if (pending.empty()) return;
    result += clefLine() + pending;
    pending.clear();
    voiceOneMarked = false;
  };
  auto header = [&](const std::string& line) {
    // The staff commands go just before the first K: line, each only when the tune lacks it; the
    // piano's "%%staves 1 {2 3}" braces the two hands together.
    if (line.starts_with("K:")) {
      if (piano && text.find("%%staves") == std::string::npos) result += "%%staves 1 {2 3}\r\n";
      if (text.find("%%staffnonote 2") == std::string::npos)
        result += std::string(kStaffNoNote) + "\r\n";
    }
    // These header fields are written again under the piano melody's first V:1.
    for (const char* field : {"L:", "M:", "Q:", "K:"}) {
      if (line.starts_with(field)) remembered.push_back(line);
    }
    result += line + "\r\n";
    if (line.starts_with("K:")) inBody = true;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int lineNumber = static_cast<int>(i) + 1;
    if (!inBody) {
      header(line);
      continue;
    }
    // A text block is copied untouched up to a line starting "%%end", case ignored.
    if (StartsWithNoCase(line, "%%begin")) inTextBlock = true;
    if (inTextBlock) {
      if (StartsWithNoCase(line, "%%end")) inTextBlock = false;
      result += line + "\r\n";
      continue;
    }
    if (!IsMusicLine(line)) {
      if (line.starts_with("V:")) {
        const size_t blank = line.find(' ', 2);
        // The voice id is the text between "V:" and the first blank; for "V: 2" that is empty, and
        // the rest after the blank, trimmed, is used instead.
        const std::string id =
            Trimmed(line.substr(2, blank == std::string::npos ? blank : blank - 2));
        currentVoice = id.empty() && blank != std::string::npos ? Trimmed(line.substr(blank)) : id;
        // The piano writes the melody's voice lines itself.
        if (piano && currentVoice == "1") continue;
        // currentVoice > voice compares strings, so with one-digit ids "3" > "2": the collected
        // lines are written before a later voice starts.
        if (!piano && currentVoice != "1" && !pending.empty() && currentVoice > voice)
          emitPending();
      } else if (line.starts_with("P:") && !piano && !bassVoice) {
        const bool firstPartA = !firstPartSeen && line.starts_with("P:A");
        firstPartSeen = true;
        if (!firstPartA) emitPending();
      }
      result += line + "\r\n";
      continue;
    }
    // A music line with its continuation lines and the lyrics under them.
    TMusicGroup group;
    size_t j = i;
    for (;; ++j) {
      group.lines.push_back(lines[j]);
      // Lines ending in "\" join the group while the next line is music; the w: lines after the
      // last one go with it.
      if (!lines[j].ends_with("\\") || j + 1 >= lines.size() || !IsMusicLine(lines[j + 1])) break;
    }
    while (j + 1 < lines.size() && StartsWithNoCase(lines[j + 1], "w:")) {
      group.lyrics.push_back(lines[++j]);
    }
    std::vector<std::string> rests;
    for (size_t k = 0; k < group.lines.size(); ++k) {
      // Line numbers for messages count from 1 at the group's first line.
      rests.push_back(RestLine(group.lines[k], lineNumber + static_cast<int>(k), fermata));
    }
    i = j;

    if (piano && currentVoice != "1") {
      // Another voice (a drum line, say) stays as it is.
      for (const std::string& music : group.lines) result += music + "\r\n";
      for (const std::string& lyric : group.lyrics) result += lyric + "\r\n";
      continue;
    }
    if (piano) {
      result += "V:1\r\n";
      // The first melody group repeats the remembered L:, M:, Q: and K: lines under V:1.
      if (!melodyStarted) {
        for (const std::string& field : remembered) result += field + "\r\n";
        melodyStarted = true;
      }
      // The melody keeps its "^" annotations but loses chord symbols; the left hand's rest lines
      // keep every quoted text, so the chord symbols move to the bass staff.
      for (const std::string& music : group.lines) result += WithoutQuotes(music, true) + "\r\n";
      for (const std::string& lyric : group.lyrics) result += lyric + "\r\n";
      result += clefLine();
      for (size_t k = 0; k < rests.size(); ++k) {
        result += (duplicate ? group.lines[k] : NewVoiceLine(WithoutQuotes(rests[k]))) + "\r\n";
      }
      // The left hand's clef and octave are written only with its first V:3.
      result += leftHandWritten ? "V:3\r\n" : "V:3 bass octave=-2\r\n";
      leftHandWritten = true;
      for (const std::string& rest : rests) result += NewVoiceLine(rest) + "\r\n";
      continue;
    }
    if (!hadVoiceLines && !voiceOneMarked) {
      result += "V:1\r\n";
      voiceOneMarked = true;
    }
    for (const std::string& music : group.lines) result += music + "\r\n";
    for (const std::string& lyric : group.lyrics) result += lyric + "\r\n";
    // Only voice 1's music is collected for the new part; other voices' lines are copied as they
    // are and add nothing to it.
    if (currentVoice == "1") {
      for (size_t k = 0; k < rests.size(); ++k) {
        pending += (duplicate ? group.lines[k] : NewVoiceLine(WithoutQuotes(rests[k]))) + "\r\n";
      }
    }
  }
  if (!piano) {
    // The last part's lines go at the end; a tune with no voice-1 music still gets the new voice's
    // clef line.
    emitPending();
    if (!newVoiceWritten) result += clefLine();
  }
  // A fermata seen in the music gives this one warning, since the rest lines carry no decorations.
  if (fermata) ShowMsg("Warning: Fermata needs to be copied to bass line.");
  return result;
}

}  // namespace quorrel
