/*
 * Runs the MIDI directive editor on the tune at the caret, strikes single notes and drums, and
 * lets the user choose voices. TMidiEditor::Activate reads the tune for its mode and fills the
 * captions and lists, the click methods set the pattern, program, part, volume or tempo, and
 * BtnClick hands all of these as a TDirectiveRequest to ApplyDirective. The result is either
 * written back into the document or written with the file header to the work file and played
 * through PlayClick("Accomp"). Notes and drums are lists of TNoteStep that RunSteps sends one at a
 * time, each wait going through the replaceable scheduler or a Qt single-shot timer.
 */
#include "music/MidiEditor.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "music/AbcOptions.h"
#include "music/AbcWorkFiles.h"
#include "music/MidiFormState.h"
#include "music/MyPlayer.h"
#include "music/PlayTunes.h"
#include "music/PlayerBar.h"
#include "music/TunePrep.h"
#include "platform/Abort.h"
#include "platform/Help.h"
#include "platform/MidiOut.h"
#include "platform/ResetRegistry.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MyRich.h"
#include "shell/Recolour.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kDrumOn = 0x99;  // channel 10
constexpr uint8_t kDrumOff = 0x89;
constexpr uint8_t kVelocity = 127;
constexpr int kNoteMs = 500;
// One drum stroke per entry, each held this many milliseconds before its note off: 1200 ms of
// strokes in all, then kDrumRestMs.
constexpr int kDrumHolds[] = {300, 100, 100, 200, 500};
constexpr int kDrumRestMs = 200;

// Empty until SetMidiScheduler sets it; an empty function sends Schedule to the Qt timer.
TMidiScheduler& Scheduler() {
  static TMidiScheduler scheduler;
  return scheduler;
}

// Without a scheduler the callback runs from a single-shot QTimer on the application object, so it
// fires only while the event loop runs.
void Schedule(int milliseconds, std::function<void()> then) {
  if (Scheduler()) return Scheduler()(milliseconds, std::move(then));
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(then));
}

// Sends the steps one after another, each after the wait of the one before; done
// runs after the last wait.
void RunSteps(uint32_t handle, std::shared_ptr<std::vector<TNoteStep>> steps, size_t next,
              std::function<void()> done) {
  // The end of the list: done (Percuss's close) runs only after the last step's wait has passed.
  if (next >= steps->size()) {
    if (done) done();
    return;
  }
  const TNoteStep step = (*steps)[next];
  // A message of 0 is a rest: nothing is sent, only the wait is kept.
  if (step.message != 0) MidiOutShortMsg(handle, step.message);
  // The shared pointer keeps the list alive from one timer callback to the next; each callback
  // moves on by one index.
  Schedule(step.holdMs, [handle, steps, next, done = std::move(done)]() mutable {
    RunSteps(handle, steps, next + 1, std::move(done));
  });
}

// The tune at the caret and the caret's offset in it; stops when the text has no
// tune ("X:") at all.
std::string TuneAtCaret(size_t& caret) {
  std::string tune = FindTuneStart();
  PosNoCaseOrAbort("X:", tune);
  caret = 0;
  if (CurrentEditor) {
    const size_t offset = CurrentEditor->PosToOffset(CurrentEditor->SelStart());
    // TuneStart is used as a 1-based offset of the tune in the text, so a caret at offset 130 in a
    // tune with TuneStart 101 gives 30; a caret before the tune gives 0.
    caret = offset >= TuneStart - 1 ? offset - (TuneStart - 1) : 0;
  }
  return tune;
}

// The document's text with the tune found last replaced, as an edit of the user's.
void ReplaceTune(const std::string& tune) {
  const size_t start = TuneStart - 1;
  // The bounds are 1-based and inclusive: TuneStart 101 and TuneBounds[0] 200 replace 100
  // characters from index 100; the min keeps the length inside a shorter text.
  const size_t length = TuneBounds[0] - TuneStart + 1;
  std::string text = CurrentText;
  text.replace(start, std::min(length, text.size() - start), tune);
  CurrentEditor->SetText(text);
  CurrentEditor->SetModified(true);
  DocModified = true;
  GetEditorText();
}

// The volume chosen for each part, kept while the program runs and written nowhere.
std::array<int, 3> partVolumes{};

// The volumes are set back to 0 when the reset registry runs.
const TResetEntry resetVolumes([] { partVolumes = {}; });

int HelpOfMode(char mode) {
  switch (mode) {
    case 'A':
      return AccompanimentHelp;
    case 'S':
      return SpeedHelp;
    case 'P':
      return PercussionHelp;
    default:
      // M and any letter not handled above get the programs topic.
      return MidiProgramsHelp;
  }
}

}  // namespace

char MidiModeOf(const std::string& itemName) {
  // An empty name gives the programs mode; any other name gives its first character, and letters
  // Activate does not handle fall into its programs case.
  return itemName.empty() ? 'M' : itemName[0];
}

void TMidiEditor::Activate() {
  // Every showing starts with Save off and no messages; only mode S turns Save on at once, the
  // others wait for a click.
  saveEnabled_ = false;
  messages_.clear();
  switch (mode_) {
    case 'A': {
      caption_ = "Accompaniment";
      size_t caret = 0;
      const std::string tune = TuneAtCaret(caret);
      const char metre = MetreFirstAt(tune, caret);
      // The gchord sections are chosen by the metre's first character, so a metre given as a
      // letter is refused.
      if (metre == 'C') {
        ShowErrorAndAbort(
            "Please specify a time signature starting with a number, rather than \"C\".");
      }
      sections_ = GchordSectionsFor(metre);
      break;
    }
    case 'S': {
      caption_ = "Speed";
      saveEnabled_ = true;
      ValidateDocumentHook("Speed");
      size_t caret = 0;
      const std::string tune = TuneAtCaret(caret);
      const std::string metre = FieldLineValue(tune, "M:").value_or("");
      const std::string tempo = FieldLineValue(tune, "Q:").value_or("");
      metreLabel_ = "Time signature:     " + metre;
      tempoLabel_ = "Beats per minute:  " + tempo;
      unit_ = SpeedUnit(metre);
      // A tune without a "Q:" line gets TempoOfQ's default of 120 in the box.
      newTempo_ = std::to_string(TempoOfQ(tempo));
      // Taps of an earlier showing must not count toward this one's tempo.
      taps_.Reset();
      break;
    }
    case 'P':
      caption_ = "Percussion";
      drumList_ = PercussionListText();
      break;
    default:
      caption_ = "Select MIDI programs";
      programList_ = ProgramListText();
      if (!program_) {
        program_ = FirstProgram(programList_);
        programLine_ = 0;
      }
      break;
  }
}

void TMidiEditor::LineClick(size_t section, size_t entry) {
  // A click outside the sections leaves the pattern and the Save state as they were.
  if (section >= sections_.size() || entry >= sections_[section].entries.size()) return;
  pattern_ = sections_[section].entries[entry].pattern;
  saveEnabled_ = true;
}

void TMidiEditor::ProgListClick(size_t line, size_t column) {
  if (std::optional<TListPick> pick = ProgramAt(programList_, line, column)) {
    program_ = pick;
    programLine_ = static_cast<int>(line);
  }
}

int TMidiEditor::WhichClick(TMidiPart part) {
  part_ = part;
  saveEnabled_ = true;
  // The array is indexed by the enum's order: Melody 0, Chords 1, Bass 2.
  return partVolumes[static_cast<size_t>(part)];
}

bool TMidiEditor::VolumeChange(const std::string& text) {
  int volume = -1;
  // Only one to three digits reach stoi, so it cannot throw or overflow: "128" parses but is out
  // of range and stores 0, "abc" stores 0 and returns false, and "" stores 0 but returns true so
  // the box may stay empty.
  if (!text.empty() && text.size() <= 3 &&
      text.find_first_not_of("0123456789") == std::string::npos) {
    volume = std::stoi(text);
  }
  const bool valid = volume >= 0 && volume <= kMaxVolume;
  partVolumes[static_cast<size_t>(part_)] = valid ? volume : 0;
  return valid || text.empty();
}

std::optional<TListPick> TMidiEditor::PercListClick(size_t line, size_t column) {
  std::optional<TListPick> pick = PercussionAt(drumList_, line, column);
  if (pick) Percuss(pick->number);
  return pick;
}

void TMidiEditor::Tap(double seconds) {
  std::optional<int> tempo = taps_.Tap(seconds);
  // Before the tap counter has a tempo the box is emptied.
  newTempo_ = tempo ? std::to_string(*tempo) : "";
}

bool TMidiEditor::BtnClick(TDirectiveButton button) {
  if (!CurrentEditor) return false;
  messages_.clear();
  const bool play = button == TDirectiveButton::Play;
  // A modified document is saved before playing, unless the player is already playing.
  if (play && Player.GetMode() != PlayerPlaying && CurrentEditor->Modified()) SaveClick();
  const size_t caretPos = CurrentEditor->SelStart();
  // Save I: and Play stop the internal player; a plain Save does not.
  if (AbcOption("IntPlayer") && button != TDirectiveButton::Save) Player.StopPlay();

  size_t caret = 0;
  const std::string tune = TuneAtCaret(caret);
  TDirectiveRequest request;
  request.mode = mode_;
  request.button = button;
  request.part = part_;
  if (program_) {
    request.program = program_->number;
    request.programName = program_->name;
  }
  request.pattern = pattern_;
  request.unit = unit_;
  request.tempo = newTempo_;
  TDirectiveEdit edit = ApplyDirective(tune, caret, request);
  messages_ = edit.messages;

  // Save and Save I: change the document itself and leave the form open; the caret is put back,
  // cut to the new text's length.
  if (!play) {
    ReplaceTune(edit.tune);
    saveEnabled_ = false;
    CurrentEditor->Select(std::min(caretPos, CurrentEditor->TextLength()), 0);
    return false;
  }
  // Played as the document would be, with its file header; the document stays as it is.
  if (!WriteFileBytes(TempAbcFile(), BuildTuneHeader() + edit.tune)) {
    ShowErrorAndAbort("Unable to create\r" + TempAbcFile());
  }
  // With Debug the written file is opened instead of played, and the form closes.
  if (AbcOption("Debug")) {
    OpenThisHook(TempAbcFile());
    return true;
  }
  // "Accomp" makes PlayTune read the tune from the work file just written, so the edited directive
  // is heard while the document stays unchanged.
  PlayClick("Accomp");
  if (CurrentEditor) CurrentEditor->Select(std::min(caretPos, CurrentEditor->TextLength()), 0);
  return false;
}

void MIDIClick(const std::string& sender) {
  if (!IsAbc || !CurrentEditor) return;
  TMidiEditor editor(MidiModeOf(sender));
  // The shared form state is set for the form's whole run, and the destructor clears it even when
  // MidiFormHook leaves by an exception; PlayTune reads MidiFormOpen and MidiFormItem to hold back
  // abc2midi's messages meanwhile.
  struct FormOpen {
    explicit FormOpen(const std::string& item, int help) {
      MidiFormOpen = true;
      MidiFormItem = item;
      MidiFormHelpContext = help;
    }
    ~FormOpen() {
      MidiFormOpen = false;
      MidiFormActive = false;
      MidiFormItem.clear();
      MidiFormHelpContext = 0;
      ScheduleTimerRefresh();
    }
  } open(sender, HelpOfMode(editor.Mode()));
  MidiFormHook(editor);
  RequestRecolour(RecolourFull);
}

void SetMidiScheduler(TMidiScheduler scheduler) {
  Scheduler() = std::move(scheduler);
}

std::vector<TNoteStep> NoteSteps(int key) {
  const auto note = static_cast<uint8_t>(key);
  // For key 60 the note on packs to 0x007F3C90: status 0x90, note 0x3C in the second byte,
  // velocity 127 in the third.
  return {{PackShortMessage(kNoteOn, note, kVelocity), kNoteMs},
          {PackShortMessage(kNoteOff, note, kVelocity), 0}};
}

std::vector<TNoteStep> DrumSteps(int key) {
  const auto note = static_cast<uint8_t>(key);
  std::vector<TNoteStep> steps;
  for (int hold : kDrumHolds) {
    steps.push_back({PackShortMessage(kDrumOn, note, kVelocity), hold});
    steps.push_back({PackShortMessage(kDrumOff, note, kVelocity), 0});
  }
  // The closing rest delays done, so Percuss closes the device only 200 ms after the last stroke.
  steps.push_back({0, kDrumRestMs});
  return steps;
}

void MidiShortMessage(uint32_t handle, uint8_t status, uint8_t data1, uint8_t data2) {
  MidiOutShortMsg(handle, PackShortMessage(status, data1, data2));
}

void PlayNote(uint32_t handle, int key) {
  // No done callback: the keyboard form holds its handle open.
  RunSteps(handle, std::make_shared<std::vector<TNoteStep>>(NoteSteps(key)), 0, nullptr);
}

void Percuss(int key) {
  HMidiOut handle = 0;
  // When device 0 cannot be opened the drum is simply not struck.
  if (MidiOutOpen(handle, 0) != MidiOutErrNone) return;
  RunSteps(handle, std::make_shared<std::vector<TNoteStep>>(DrumSteps(key)), 0,
           [handle] { MidiOutClose(handle); });
}

void NotesClick() {
  NotesFormHook();
}

void ShowPartsForm() {
  if (!CurrentEditor) return;
  // Voice selection starts off, so Cancel or a tune without voices leaves it off.
  SetAbcOption("PlaySel", false);
  const std::string tune = FindTuneStart();
  const std::vector<TVoice> voices = TuneVoices(tune);
  if (voices.empty()) {
    ShowHelpContext(NoVoicesHelp);
    return;
  }
  std::vector<bool> chosen;
  for (const TVoice& voice : voices) {
    // A voice is ticked when its id's first character is in ChosenVoices, so ids sharing a first
    // character are ticked together.
    chosen.push_back(ChosenVoices.find(voice.id[0]) != std::string::npos);
  }
  std::optional<std::vector<std::string>> ticked = PartsFormHook(voices, chosen);
  // Cleared before Cancel is checked, so Cancel chooses no voices.
  ChosenVoices.clear();
  if (!ticked) return;
  // The player mutes voices by the first character of their ids.
  for (const std::string& id : *ticked) ChosenVoices += id.substr(0, 1);
  if (!ChosenVoices.empty()) SetAbcOption("PlaySel", true);
}

}  // namespace quorrel
