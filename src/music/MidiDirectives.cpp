/*
 * Edits a tune's MIDI directives and tempo, and builds the clickable instrument lists that feed
 * those edits. Field lines are found by an exact prefix at a line start. Directive lines near the
 * caret are matched without regard to case, within the caret's voice. The lists are laid out in
 * fixed-width columns, and EntryAt maps a clicked line and column back to a number and a name.
 * ApplyDirective edits a copy and returns it with its messages. TTapTempo keeps the taps between
 * calls.
 */
#include "music/MidiDirectives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "music/GmPrograms.h"
#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

// Four per line gives 32 lines for 128 programs, and 12 lines for the 47 drum keys, the last line
// holding three.
constexpr int kPrograms = 128;
constexpr int kProgramsPerLine = 4;
constexpr int kFirstDrum = 35;
constexpr int kLastDrum = 81;
constexpr int kDrumsPerLine = 4;
constexpr size_t kDrumEntryWidth = 26;
constexpr int kDefaultTempo = 120;
constexpr char kDrumHeading[] = "Click any instrument to hear it:";

bool LineStart(const std::string& text, size_t at) {
  return at == 0 || (at <= text.size() && text[at - 1] == '\n');
}

// The start of the next line after at; text.size() on the last line.
size_t NextLineStart(const std::string& text, size_t at) {
  const size_t lf = text.find('\n', at);
  return lf == std::string::npos ? text.size() : lf + 1;
}

// The end of the line at at, before its CR LF.
size_t LineEnd(const std::string& text, size_t at) {
  const size_t end = text.find_first_of("\r\n", at);
  return end == std::string::npos ? text.size() : end;
}

// The starts of the lines of text that begin with field (exact case).
std::vector<size_t> FieldLines(const std::string& text, const std::string& field) {
  // A compare on a tail shorter than the field returns nonzero, so it never matches and never
  // reads past the end.
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); at = NextLineStart(text, at)) {
    if (text.compare(at, field.size(), field) == 0) starts.push_back(at);
  }
  return starts;
}

// The value after the field name, up to the line's CR or LF, without surrounding blanks: "M: 6/8
// \r\n" gives "6/8".
std::string ValueAt(const std::string& text, size_t lineStart, size_t fieldLength) {
  const size_t from = lineStart + fieldLength;
  return std::string(TrimBlanks(std::string_view(text).substr(from, LineEnd(text, from) - from)));
}

// The lines of a list text, without their line ends.
std::vector<std::string> ListLines(const std::string& list) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < list.size(); at = NextLineStart(list, at)) {
    lines.push_back(list.substr(at, LineEnd(list, at) - at));
  }
  return lines;
}

// The entry of a list line at a column: from the nearest "." at or left of the
// column (the line's first entry when there is none), its number and its name.
std::optional<TListPick> EntryAt(const std::vector<std::string>& lines, size_t line, size_t column,
                                 size_t entryWidth) {
  if (line >= lines.size()) return std::nullopt;
  const std::string& text = lines[line];
  // A click past the line's end looks back from the end. A click left of every dot falls back to
  // the line's first entry.
  size_t dot = column < text.size() ? text.rfind('.', column) : text.rfind('.');
  if (dot == std::string::npos) dot = text.find('.');
  if (dot == std::string::npos) return std::nullopt;
  size_t digits = dot;
  while (digits > 0 && IsDigit(text[digits - 1])) --digits;
  // The number is the run of digits just before the dot; a dot with no digit before it is no
  // entry.
  if (digits == dot) return std::nullopt;
  TListPick pick;
  pick.number = std::stoi(text.substr(digits, dot - digits));
  pick.selStart = std::min(dot + 2, text.size());
  // The name runs to the end of its entry or of the line.
  const size_t entryEnd = std::min(text.size(), digits - digits % entryWidth + entryWidth);
  const size_t nameEnd =
      std::max(pick.selStart, std::min(entryEnd, pick.selStart + kProgramNameWidth));
  pick.selLength = nameEnd - pick.selStart;
  pick.name = std::string(TrimBlanks(std::string_view(text).substr(pick.selStart, pick.selLength)));
  return pick;
}

// resize pads with blanks and also cuts a longer text to the width.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ProgramWord(TMidiPart part) {
  switch (part) {
    case TMidiPart::Chords:
      return "chordprog";
    case TMidiPart::Bass:
      return "bassprog";
    case TMidiPart::Melody:
      break;
  }
  return "program";
}

// Where a new directive line goes when the tune has none near the caret: after the
// first "Q:" line while the caret is still above the title, else after the caret's
// line.
size_t NewLinePlace(const std::string& tune, size_t caret) {
  // With T: at 30, Q: at 60 and the caret at 10, the line goes after the Q: line. With the caret
  // at 40, or with no Q: line, it goes after the caret's line.
  const std::vector<size_t> titles = FieldLines(tune, "T:");
  const std::vector<size_t> tempos = FieldLines(tune, "Q:");
  if (!titles.empty() && caret < titles.front() && !tempos.empty()) {
    return NextLineStart(tune, tempos.front());
  }
  return NextLineStart(tune, caret);
}

// The directive line near the caret: looked for from kDirectiveReach before the
// caret over kDirectiveWindow characters, but not beyond the voice the caret is in.
std::optional<size_t> DirectiveNear(const std::string& tune, size_t caret,
                                    const std::string& name) {
  // The window is clipped to the text, then narrowed to the nearest V: lines on either side of the
  // caret. Only the first match counts, and it must fit before the window's end.
  size_t from = caret > kDirectiveReach ? caret - kDirectiveReach : 0;
  size_t to = std::min(tune.size(), from + kDirectiveWindow);
  for (size_t voice : FieldLines(tune, "V:")) {
    if (voice < caret && voice > from) from = voice;
    if (voice > caret && voice < to) to = voice;
  }
  for (size_t at = from; at < to; ++at) {
    if (LineStart(tune, at) && at + name.size() <= to &&
        StartsWithNoCase(std::string_view(tune).substr(at), name)) {
      return at;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FieldLineValue(const std::string& tune, const std::string& field) {
  const std::vector<size_t> lines = FieldLines(tune, field);
  if (lines.empty()) return std::nullopt;
  return ValueAt(tune, lines.front(), field.size());
}

// The last M: line before the caret wins, or else the first in the tune, so "M:6/8" gives '6'.
// Returns 0 when there is no M: line or its value is empty.
char MetreFirstAt(const std::string& tune, size_t caret) {
  const std::vector<size_t> metres = FieldLines(tune, "M:");
  if (metres.empty()) return 0;
  size_t chosen = metres.front();
  for (size_t at : metres) {
    if (at < caret) chosen = at;
  }
  const std::string value = ValueAt(tune, chosen, 2);
  return value.empty() ? 0 : value[0];
}

// A % comment is dropped first. 6/8 and 6/4 give 3/8 and 3/4, and C| gives a half. Any other metre
// gives one over its lower number, so "9/8" gives "1/8". "C", or a slash with no digit after it,
// gives "1/4".
std::string SpeedUnit(const std::string& metre) {
  std::string value(TrimBlanks(metre.substr(0, metre.find('%'))));
  if (value == "6/8") return "3/8";
  if (value == "6/4") return "3/4";
  if (value == "C|") return "1/2";
  const size_t slash = value.find('/');
  if (slash == std::string::npos) return "1/4";
  size_t end = slash + 1;
  while (end < value.size() && IsDigit(value[end])) ++end;
  if (end == slash + 1) return "1/4";
  return "1" + value.substr(slash, end - slash);
}

// Reads the digits after '=' and its blanks: "1/4=96" gives 96. No '=' or no digit gives
// kDefaultTempo. At most six digits are read, which keeps stoi within an int.
int TempoOfQ(const std::string& q) {
  const size_t equals = q.find('=');
  if (equals == std::string::npos) return kDefaultTempo;
  std::string_view rest = TrimBlanks(std::string_view(q).substr(equals + 1));
  size_t digits = 0;
  while (digits < rest.size() && digits < 6 && IsDigit(rest[digits])) ++digits;
  if (digits == 0) return kDefaultTempo;
  return std::stoi(std::string(rest.substr(0, digits)));
}

// Program 7 becomes "  7. Clavi" padded to kProgramEntryWidth, which keeps the columns where
// EntryAt expects them. A CR LF follows each fourth entry except the last, so the text has no
// final line end.
std::string ProgramListText() {
  std::string list;
  for (int program = 0; program < kPrograms; ++program) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d. ", program);
    list += Padded(number + GmProgramName(program), kProgramEntryWidth);
    if (program % kProgramsPerLine == kProgramsPerLine - 1 && program + 1 < kPrograms)
      list += "\r\n";
  }
  return list;
}

// A parsed number that has no program name, such as 200, is no pick.
std::optional<TListPick> ProgramAt(const std::string& list, size_t line, size_t column) {
  std::optional<TListPick> pick = EntryAt(ListLines(list), line, column, kProgramEntryWidth);
  if (pick && GmProgramName(pick->number).empty()) return std::nullopt;
  return pick;
}

TListPick FirstProgram(const std::string& list) {
  return *ProgramAt(list, 0, 0);
}

std::string PercussionListText() {
  std::string list = std::string(kDrumHeading) + "\r\n";
  for (int key = kFirstDrum; key <= kLastDrum; ++key) {
    list += Padded(std::to_string(key) + ". " + GmPercussionName(key), kDrumEntryWidth);
    if ((key - kFirstDrum) % kDrumsPerLine == kDrumsPerLine - 1 && key < kLastDrum) list += "\r\n";
  }
  return list;
}

std::optional<TListPick> PercussionAt(const std::string& list, size_t line, size_t column) {
  if (line == 0) return std::nullopt;  // the heading
  std::optional<TListPick> pick = EntryAt(ListLines(list), line, column, kDrumEntryWidth);
  if (pick && GmPercussionName(pick->number).empty()) return std::nullopt;
  return pick;
}

std::string ProgramDirective(TMidiPart part) {
  return "%%MIDI " + ProgramWord(part) + " ";
}

TDirectiveEdit ApplyDirective(const std::string& tune, size_t caret,
                              const TDirectiveRequest& request) {
  TDirectiveEdit edit{tune, {}};
  std::string& text = edit.tune;
  caret = std::min(caret, text.size());
  const bool saving = request.button != TDirectiveButton::Play;

  // Tempo mode replaces the first Q: line's value up to its line end: unit "1/4" and tempo "100"
  // make "Q:1/4=100". Play adds only the first message.
  if (request.mode == 'S') {
    const std::vector<size_t> tempos = FieldLines(text, "Q:");
    if (tempos.empty()) ShowErrorAndAbort(NotFoundMessage("Q:", text));
    const size_t from = tempos.front() + 2;
    const std::string value = request.unit + "=" + request.tempo;
    text.replace(from, LineEnd(text, from) - from, value);
    edit.messages.push_back("Replacing tempo");
    if (saving) edit.messages.push_back("Q:" + value + " added/updated.");
    return edit;
  }

  const bool accompaniment = request.mode == 'A';
  const std::string name = accompaniment ? GchordDirective : ProgramDirective(request.part);
  // The inline field goes in at the caret, with a blank on each side, and leaves directive lines
  // alone.
  if (request.button == TDirectiveButton::SaveInline) {
    const std::string field = accompaniment ? " [I: MIDI=gchord " + request.pattern + "] "
                                            : " [I: MIDI=" + ProgramWord(request.part) + " " +
                                                  std::to_string(request.program) + "] ";
    text.insert(caret, field);
    edit.messages.push_back(field + " added/updated.");
    return edit;
  }

  size_t place = 0;
  // A found line is removed with its line end, and the new line takes its place, so a directive is
  // replaced rather than written twice. With an empty pattern and no line found, nothing changes.
  if (std::optional<size_t> found = DirectiveNear(text, caret, name)) {
    place = *found;
    const std::string line = text.substr(place, LineEnd(text, place) - place);
    text.erase(place, NextLineStart(text, place) - place);
    edit.messages.push_back(accompaniment && request.pattern.empty()
                                ? "Removing " + line + ": No accompaniment."
                                : "Replacing " + line);
  } else {
    place = NewLinePlace(text, caret);
  }
  // With no pattern chosen the accompaniment only goes.
  if (accompaniment && request.pattern.empty()) return edit;
  // Without a final line feed, a CR LF goes first, so the directive starts its own line.
  if (place == text.size() && !text.empty() && text.back() != '\n') {
    text += "\r\n";
    place = text.size();
  }
  // "%%MIDI program 40" is padded to kProgramLineWidth before the "% Violin" comment, so the names
  // line up in a column.
  const std::string line = accompaniment
                               ? name + request.pattern + "\r\n"
                               : Padded(name + std::to_string(request.program), kProgramLineWidth) +
                                     "  % " + request.programName + "\r\n";
  text.insert(place, line);
  if (saving) edit.messages.push_back(std::string(TrimBlanks(name)) + " added/updated.");
  return edit;
}

// Returns the voices in order of their first V: line. The id runs to a blank, tab, ']' or '%'. For
// example, V:2 clef=bass name="Cello" gives id "2" and name "Cello". An unquoted name runs to the
// next blank or tab, and an unclosed quote runs to the value's end.
std::vector<TVoice> TuneVoices(const std::string& tune) {
  std::vector<TVoice> voices;
  for (size_t at : FieldLines(tune, "V:")) {
    const std::string value = ValueAt(tune, at, 2);
    const std::string id = value.substr(0, value.find_first_of(" \t]%"));
    if (id.empty()) continue;
    std::string name;
    if (size_t key = PosNoCase("name=", value); key > 0) {
      // PosNoCase counts from 1, so key - 1 is the index of "name=", and adding 5 skips it.
      const size_t from = key - 1 + 5;
      if (from < value.size() && value[from] == '"') {
        const size_t close = value.find('"', from + 1);
        name = value.substr(from + 1,
                            close == std::string::npos ? std::string::npos : close - from - 1);
      } else {
        const size_t end = value.find_first_of(" \t", from);
        if (from <= value.size())
          name = value.substr(from, end == std::string::npos ? end : end - from);
      }
    }
    // A repeated id keeps its first entry, taking a name only when that entry has none.
    auto known = std::find_if(voices.begin(), voices.end(),
                              [&](const TVoice& voice) { return voice.id == id; });
    if (known == voices.end()) {
      voices.push_back({id, name});
    } else if (known->name.empty()) {
      known->name = name;
    }
  }
  return voices;
}

// A tap after a gap longer than kTapRestartSeconds, or while count_ is negative, starts again from
// that tap. From the third interval on, the tempo is intervals per elapsed minute: taps at 0, 0.5,
// 1.0 and 1.5 give 3 × 60 / 1.5 = 120. A tap no later than the first gives nothing, which keeps
// the divisor above zero.
std::optional<int> TTapTempo::Tap(double seconds) {
  if (count_ < 0 || seconds - last_ > kTapRestartSeconds) {
    count_ = 0;
    first_ = seconds;
    last_ = seconds;
    return std::nullopt;
  }
  ++count_;
  last_ = seconds;
  if (count_ < 3 || seconds <= first_) return std::nullopt;
  return static_cast<int>(std::lround(count_ * 60.0 / (seconds - first_)));
}

}  // namespace quorrel
