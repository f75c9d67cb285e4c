/*
 * Rewrites a score's ABC text line by line for the layout options. PartText copies the text for
 * one instrument: it renumbers X: lines, marks the first title, changes clefs, and drops bass-clef
 * voices with their lines; no transposition is done here. MakeBigger joins continued lines,
 * enlarges the first %%scale and inserts larger fonts. ChordsBelow splits slash chords onto two
 * lines and adds gchord=down to every voice, adding a V:1 line where a tune has none. The
 * anonymous helpers each work on one line or one chord name.
 */
#include "music/ScoreParts.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

// Caps the remembered bass voices: a further bass voice line is still dropped, but its name is not
// kept, so its later V: lines pass through.
constexpr size_t kMostBassVoices = 10;

// Starts with CR LF so it can go at the end of the line before X:; at the text's start the first
// two characters are skipped.
constexpr char kBiggerFonts[] =
    "\r\n%%titlefont Times-Roman 18\r\n%%subtitlefont Times-Roman 12\r\n"
    "%%composerfont Times-Roman-Italic 12\r\n%%tempofont Times-Bold 10\r\n"
    "%%partsfont Times-Roman-Bold 14 box\r\n%%scale 1.125";

// The voice a "V:" line names: the text after "V:" up to a blank.
std::string VoiceName(const std::string& line) {
  size_t end = line.find(' ', 2);
  // Example: "V:T1 clef=bass" gives "T1"; "V:2" with no blank gives "2".
  return line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

bool IsFieldLine(const std::string& line) {
  return line.size() >= 2 && IsLetter(line[0]) && line[1] == ':';
}

// The number of an "X:" line raised by the index; a line without one is kept.
std::string RaisedTuneNumber(const std::string& line, int index) {
  size_t start = line.find_first_not_of(' ', 2);
  size_t end = start;
  while (end < line.size() && IsDigit(line[end])) ++end;
  // Left as it is when no digits follow or more than nine do, which keeps stol in range. Example:
  // "X: 3" with index 1 becomes "X: 4".
  if (start == std::string::npos || end == start || end - start > 9) return line;
  const long number = std::stol(line.substr(start, end - start)) + index;
  return line.substr(0, start) + std::to_string(number) + line.substr(end);
}

// The start of the first line beginning "X:", npos without one.
size_t FirstTuneLine(const std::string& text) {
  if (text.starts_with("X:")) return 0;
  size_t at = text.find("\nX:");
  // The + 1 steps past the newline to the line's start.
  return at == std::string::npos ? at : at + 1;
}

// The value of a "%%scale" line times 1.5, written with at most six characters.
std::string ScaledLine(const std::string& line) {
  const char* value = line.c_str() + 7;
  // Reads past "%%scale" (7 characters); without a number strtof gives 0. Example: "%%scale 0.75"
  // gives 1.125, written "%%scale 1.125".
  const float scaled = std::strtof(value, nullptr) * 1.5f;
  char written[32];
  std::snprintf(written, sizeof written, "%g", static_cast<double>(scaled));
  std::string number = std::string(written).substr(0, 6);
  if (!number.empty() && number.back() == '.') number.pop_back();
  return "%%scale " + number;
}

bool IsChordStart(char c) {
  return (c >= 'A' && c <= 'G') || c == '/' || c == '(';
}

bool IsNoteLetter(char c) {
  return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g');
}

// One chord name with its bass notes on a line of their own: "G/B" becomes "G;b".
std::string ChordOnTwoLines(const std::string& chord) {
  std::string result;
  for (size_t i = 0; i < chord.size(); ++i) {
    // A slash counts as a bass note only when a note letter follows, so "D/" or "C(/)" keep
    // theirs.
    const bool bass = chord[i] == '/' && i + 1 < chord.size() && IsNoteLetter(chord[i + 1]);
    if (!bass) {
      result += chord[i];
      continue;
    }
    if (!result.empty() && result.back() == '^') result.pop_back();
    // With nothing before the slash the result begins "/;". Example: "G/B" gives "G;b", "/F" gives
    // "/;f"; | 0x20 lowers the capital letter.
    result += result.empty() ? "/;" : ";";
    result += static_cast<char>(chord[i + 1] | 0x20);
    ++i;
  }
  return result;
}

// Every chord after the first "K:" line set on two lines.
void SplitChordNames(std::string& text) {
  // Only text from the first K: line on is changed; quoted text in the header stays.
  size_t key = text.starts_with("K:") ? 0 : text.find("\nK:");
  if (key == std::string::npos) return;
  std::string result = text.substr(0, key);
  for (size_t i = key; i < text.size();) {
    if (text[i] != '"') {
      result += text[i++];
      continue;
    }
    size_t close = text.find_first_of("\"\n", i + 1);
    // An unclosed quote, or one that a line end reaches first, ends the rewrite: the rest is
    // copied unchanged.
    if (close == std::string::npos || text[close] != '"') {
      result.append(text, i, std::string::npos);
      break;
    }
    std::string quoted = text.substr(i + 1, close - i - 1);
    // Only quoted text starting like a chord (A to G, "/" or "(") is rewritten; other quoted text
    // is kept.
    if (!quoted.empty() && IsChordStart(quoted[0])) quoted = ChordOnTwoLines(quoted);
    result += '"' + quoted + '"';
    i = close + 1;
  }
  text = result;
}

}  // namespace

std::string PartText(const std::string& text, const TScorePart& part, int index) {
  std::vector<std::string> bassVoices;
  std::string result;
  bool titled = false;
  bool dropping = false;  // inside a bass voice's lines
  // The start and kind of the line appended last, so that a following P: line can take the voice
  // line back out.
  size_t lastLineStart = std::string::npos;
  bool lastWasVoice = false;
  auto isBassVoice = [&](const std::string& name) {
    for (const std::string& voice : bassVoices) {
      if (voice == name) return true;
    }
    return false;
  };
  auto append = [&](const std::string& line, bool voice) {
    lastLineStart = result.size();
    lastWasVoice = voice;
    result += line + "\r\n";
  };
  for (const std::string& original : LinesWithoutEnds(text)) {
    std::string line = original;
    const bool voiceLine = line.starts_with("V:");
    // While dropping, only a P: or V: line ends the skip, and that line is then handled like any
    // other.
    if (dropping && !line.starts_with("P:") && !voiceLine) continue;
    dropping = false;
    if (line.starts_with("X:")) {
      append(RaisedTuneNumber(line, index), false);
    } else if (line.starts_with("T:") && !titled) {
      titled = true;
      append(line + "   (" + part.name + " part)", false);
    } else if (voiceLine && isBassVoice(VoiceName(line))) {
      dropping = true;
    } else if (line.starts_with("K:") || voiceLine) {
      if (line.find(" treble") != std::string::npos) {
        if (part.alto) line = ReplaceAll(line, " treble", " alto octave=-1", true);
      } else if (line.find(" bass") != std::string::npos) {
        if (voiceLine && bassVoices.size() < kMostBassVoices) bassVoices.push_back(VoiceName(line));
        dropping = true;
        continue;
      } else if (part.alto) {
        // A K: or V: line without a clef gets the alto clef for the viola part.
        line += " alto octave=-1";
      }
      append(line, voiceLine);
    } else if (line.starts_with("C:") || line.starts_with("N:") || line.starts_with("S:")) {
      continue;
    } else if (line.starts_with("P:") && lastWasVoice) {
      // The part label stands for the voice line before it, all of which goes.
      result.erase(lastLineStart);
      append(line, false);
    } else {
      append(line, false);
    }
  }
  return result;
}

void MakeBigger(std::string& text) {
  text = ReplaceAll(text, "\\\r\n", "", true);
  // A "% %scale" line is made a "%%scale" line first, so it can be the one found below.
  text = ReplaceAll(text, "\n% %scale ", "\n%%scale ", true);
  const size_t tune = FirstTuneLine(text);
  if (tune == std::string::npos) return;
  // Only the first %%scale after the first X: line is scaled; one in the header before it is not.
  size_t scale = text.find("\n%%scale", tune);
  if (scale != std::string::npos) {
    ++scale;
    size_t end = text.find_first_of("\r\n", scale);
    if (end == std::string::npos) end = text.size();
    text.replace(scale, end - scale, ScaledLine(text.substr(scale, end - scale)));
  }
  if (tune == 0) {
    text.insert(0, std::string(kBiggerFonts + 2) + "\r\n");
  } else {
    // At the end of the line before the X: line.
    const size_t lineEnd = tune >= 2 && text[tune - 2] == '\r' ? tune - 2 : tune - 1;
    text.insert(lineEnd, kBiggerFonts);
  }
}

int ChordsBelow(std::string& text) {
  // Already set below: nothing is changed and 0 is returned.
  if (text.find("gchord=down") != std::string::npos) return 0;
  SplitChordNames(text);
  text = ReplaceAll(text, "%%staffsep 20", "%%staffsep 50", true);
  const std::vector<std::string> lines = LinesWithoutEnds(text);
  // Which tunes have voice lines; a "T:" line starts a tune for this rule.
  std::vector<bool> tuneHasVoices(1, false);
  for (const std::string& line : lines) {
    if (line.starts_with("T:")) tuneHasVoices.push_back(false);
    if (line.starts_with("V:")) tuneHasVoices.back() = true;
  }
  std::string result;
  int added = 0;
  size_t tune = 0;
  bool voiceGiven = false;
  bool inBlock = false;
  for (const std::string& line : lines) {
    if (line.starts_with("T:")) {
      ++tune;
      voiceGiven = false;
    }
    if (StartsWithNoCase(line, "%%begin")) inBlock = true;
    if (line.starts_with("V:")) {
      // Every V: line gets gchord=down and never counts as music.
      result += line + " gchord=down\r\n";
      continue;
    }
    // Music is a line outside a %%begin…%%end block, longer than two characters, and neither a
    // comment nor a field line. The first music line of a tune without V: lines gets a V:1 line
    // above it.
    const bool music = !inBlock && line.size() > 2 && line[0] != '%' && !IsFieldLine(line);
    if (music && !tuneHasVoices[tune] && !voiceGiven) {
      result += "V:1 gchord=down\r\n";
      voiceGiven = true;
      ++added;
    }
    // The block ends after its %%end line has been checked, so that line is not taken for music.
    if (inBlock && StartsWithNoCase(line, "%%end")) inBlock = false;
    result += line + "\r\n";
  }
  text = result;
  return added;
}

}  // namespace quorrel
