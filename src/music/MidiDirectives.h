#pragma once
// The rules of the MIDI directive editor, on tune texts: which metre and tempo a
// tune has, the lists the editor offers (programs, drums, voices), and where a
// directive goes into a tune. Texts are Windows-1252 bytes with CR LF line ends;
// offsets are 0-based in the tune's own characters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

// ---- the tune's fields ------------------------------------------------------------
// The value of the first line of the tune that begins with field ("Q:"), up to its
// line end, leading blanks dropped; none when there is no such line.
std::optional<std::string> FieldLineValue(const std::string& tune, const std::string& field);
// The first character of the metre in force at the caret: after the last "M:" line
// before the caret, else the first "M:" line; 0 when the tune has none.
char MetreFirstAt(const std::string& tune, size_t caret);
// The unit the tempo is counted in for a metre value: 3/8 for 6/8, 3/4 for 6/4,
// else 1 over the metre's lower number. A metre without one ("C", "none") counts
// quarter notes, and "C|" halves.
std::string SpeedUnit(const std::string& metre);
// The tempo of a Q: value: the number after "=", else 120.
int TempoOfQ(const std::string& q);

// ---- the lists ---------------------------------------------------------------------
// The 128 General MIDI programs, four to a line, each entry 31 columns: the number
// right-aligned in three, ". " and the name; CR LF between lines.
std::string ProgramListText();
constexpr size_t kProgramEntryWidth = 31;
constexpr size_t kProgramNameWidth = 26;
// The entry of a list at a click: its number, its name and where the name stands
// on its line (column and length).
struct TListPick {
  int number = -1;
  std::string name;
  size_t selStart = 0;
  size_t selLength = 0;
};
// The program whose entry holds a click (line and column of the list's text): from
// the nearest "." left of the click; none off the list.
std::optional<TListPick> ProgramAt(const std::string& list, size_t line, size_t column);
// The first program's name, selected when nothing is.
TListPick FirstProgram(const std::string& list);

// "Click any instrument to hear it:" and the General MIDI drum keys 35 to 81, each
// as number, ". " and name.
std::string PercussionListText();
// The drum key whose entry holds a click; none on the heading or off the list.
std::optional<TListPick> PercussionAt(const std::string& list, size_t line, size_t column);

// ---- writing a directive -------------------------------------------------------------
enum class TMidiPart { Melody, Chords, Bass };
enum class TDirectiveButton { Save, SaveInline, Play };

// "%%MIDI program ", "%%MIDI chordprog ", "%%MIDI bassprog "
std::string ProgramDirective(TMidiPart part);
inline constexpr char GchordDirective[] = "%%MIDI gchord ";
// How far before the caret an existing directive is looked for, and how long the
// stretch looked at is.
constexpr size_t kDirectiveReach = 150;
constexpr size_t kDirectiveWindow = 300;
// The program line is padded or cut to this before its comment.
constexpr size_t kProgramLineWidth = 22;

struct TDirectiveRequest {
  char mode = 'M';  // M programs, A accompaniment, S speed
  TDirectiveButton button = TDirectiveButton::Save;
  TMidiPart part = TMidiPart::Melody;
  int program = 0;
  std::string programName;
  std::string pattern;  // "" when no pattern is chosen
  std::string unit;     // mode S: "1/4"
  std::string tempo;    // mode S: the new tempo as typed
};

struct TDirectiveEdit {
  std::string tune;
  // What the edit did, in order ("Replacing ...", "... added/updated.").
  std::vector<std::string> messages;
};

// The tune with the directive written as the request says. Mode S without a "Q:"
// line stops with the not-found message.
TDirectiveEdit ApplyDirective(const std::string& tune, size_t caret,
                              const TDirectiveRequest& request);

// ---- voices -------------------------------------------------------------------------
struct TVoice {
  std::string id;    // the text after "V:" up to a blank
  std::string name;  // the value of "name=", quoted or up to a blank
};
// One entry per distinct voice of the tune's "V:" lines, in order of appearance.
std::vector<TVoice> TuneVoices(const std::string& tune);

// ---- tapping the tempo ------------------------------------------------------------
class TTapTempo {
 public:
  // A tap at a time in seconds (any monotonic clock): the new tempo from the third
  // tap after the first on, else none (the box is cleared).
  std::optional<int> Tap(double seconds);
  void Reset() { count_ = -1; }

 private:
  int count_ = -1;  // -1: no tap yet
  double first_ = 0;
  double last_ = 0;
};
// A tap longer than this after the one before starts counting again.
constexpr double kTapRestartSeconds = 2.0;

// ---- short messages -------------------------------------------------------------------
// Status lowest, then data 1, then data 2.
inline uint32_t PackShortMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  return uint32_t(status) | uint32_t(data1) << 8 | uint32_t(data2) << 16;
}

}  // namespace quorrel
