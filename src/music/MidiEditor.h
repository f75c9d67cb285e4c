#pragma once
// The MIDI directive editor (programs, accompaniment, speed, percussion), the note
// keyboard and the voice chooser, as core runs them on the current tune. The forms
// in ui gather the clicks and show what these objects hold.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "music/GchordPatterns.h"
#include "music/MidiDirectives.h"
#include "shell/Hooks.h"

namespace quorrel {

// Help topics of the four modes and of the keyboard and voice chooser.
inline constexpr int MidiProgramsHelp = 55735;
inline constexpr int AccompanimentHelp = 55800;
inline constexpr int SpeedHelp = 55808;
inline constexpr int PercussionHelp = 55810;
inline constexpr int NotesHelp = 55814;
inline constexpr int NoVoicesHelp = 55724;
// The chosen accompaniment's panel, as 0x00BBGGRR.
inline constexpr int ChosenPatternColour = 5898073;
constexpr int kMaxVolume = 127;

// One showing of the directive editor in one mode.
class TMidiEditor {
 public:
  explicit TMidiEditor(char mode) : mode_(mode) {}

  char Mode() const { return mode_; }
  // TMidiForm.FormActivate: reads the tune at the caret for the mode; stops with a
  // message when the tune cannot take the mode's directive.
  void Activate();
  const std::string& Caption() const { return caption_; }

  // Mode A: the sections offered and the pattern chosen ("" for none).
  const std::vector<TGchordSection>& Sections() const { return sections_; }
  const std::string& Pattern() const { return pattern_; }
  // TMidiForm.LineClick: the entry of a section becomes the chosen pattern.
  void LineClick(size_t section, size_t entry);

  // Mode M: the program list, the chosen program and part, the volume per part.
  const std::string& ProgramList() const { return programList_; }
  const std::optional<TListPick>& Program() const { return program_; }
  int ProgramLine() const { return programLine_; }
  // TMidiForm.ProgListClick at a line and column of the list.
  void ProgListClick(size_t line, size_t column);
  TMidiPart Part() const { return part_; }
  // TMidiForm.WhichClick: the remembered volume of the part; the Save buttons on.
  int WhichClick(TMidiPart part);
  // TMidiForm.VolumeChange: 0 to 127, anything else clears the box and keeps 0.
  // True when the text stands.
  bool VolumeChange(const std::string& text);

  // Mode P: the drum list; the key at a click, struck on the keyboard's channel.
  const std::string& DrumList() const { return drumList_; }
  std::optional<TListPick> PercListClick(size_t line, size_t column);

  // Mode S: the labels, the unit and the new tempo.
  const std::string& MetreLabel() const { return metreLabel_; }
  const std::string& TempoLabel() const { return tempoLabel_; }
  const std::string& Unit() const { return unit_; }
  std::string NewValueLabel() const { return "New value:  " + unit_ + "="; }
  const std::string& NewTempo() const { return newTempo_; }
  void SetNewTempo(const std::string& tempo) { newTempo_ = tempo; }
  // The space bar: a tap at seconds of a monotonic clock. The tempo box follows.
  void Tap(double seconds);

  // Whether Save and Save I: can be pressed.
  bool SaveEnabled() const { return saveEnabled_; }
  // TMidiForm.BtnClick. Returns true when the form is to close (a Play with
  // "Debug" shows the tune written instead).
  bool BtnClick(TDirectiveButton button);
  // What the last button did, for the form's message line.
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  char mode_;
  std::string caption_;
  std::vector<TGchordSection> sections_;
  std::string pattern_;
  std::string programList_;
  std::optional<TListPick> program_;
  int programLine_ = 0;
  TMidiPart part_ = TMidiPart::Melody;
  std::string drumList_;
  std::string metreLabel_;
  std::string tempoLabel_;
  std::string unit_;
  std::string newTempo_;
  TTapTempo taps_;
  bool saveEnabled_ = false;
  std::vector<std::string> messages_;
};

// The item's mode: the first letter of its component name ("MIDI" M, "Accomp" A,
// "Speed" S, "Percussion" P).
char MidiModeOf(const std::string& itemName);

// The form, shown modally by the ui while MIDIClick runs. Unset, nothing shows.
inline THook<void(TMidiEditor& editor)> MidiFormHook;
// TWebForm.MIDIClick
void MIDIClick(const std::string& sender);

// ---- the note keyboard ----------------------------------------------------------
// Runs a callback after a number of milliseconds while the screen stays live
// (a single-shot timer); tests replace it.
using TMidiScheduler = std::function<void(int milliseconds, std::function<void()> then)>;
void SetMidiScheduler(TMidiScheduler scheduler);

// What a key sends: note on, a wait, note off, on channel 1 (status 0x90/0x80) or,
// struck as a drum, five times on channel 10 and then a rest.
struct TNoteStep {
  uint32_t message = 0;  // 0 for a rest
  int holdMs = 0;        // the wait after the message
};
std::vector<TNoteStep> NoteSteps(int key);
std::vector<TNoteStep> DrumSteps(int key);
inline constexpr int kFirstKeyboardNote = 60;
inline constexpr int kLastKeyboardNote = 72;

// MidiShortMessage: sends one packed message on a handle of MIDI output device 0.
void MidiShortMessage(uint32_t handle, uint8_t status, uint8_t data1, uint8_t data2);
// TNotesForm.PlayNote: a key of the keyboard, on the keyboard's own handle.
void PlayNote(uint32_t handle, int key);
// TNotesForm.Percuss: opens the device for itself, strikes the drum and closes it
// when the strokes and the rest are over.
void Percuss(int key);

// The keyboard form, shown modally by the ui; it holds the device while open.
inline THook<void()> NotesFormHook;
// TWebForm.NotesClick
void NotesClick();

// ---- the voice chooser ----------------------------------------------------------
// The form, shown modally by the ui with the tune's voices and which are chosen:
// returns the ids ticked, or none on Cancel.
inline THook<std::optional<std::vector<std::string>>(const std::vector<TVoice>& voices,
                                                     const std::vector<bool>& chosen)>
    PartsFormHook;
// TPartsForm: the voices of the tune at the caret offered; OK chooses the ticked
// ones (and ticks "Play selected voices" when any is), Cancel chooses none. A
// tune without voices shows its help topic. "Play selected voices" calls this.
void ShowPartsForm();

}  // namespace quorrel
