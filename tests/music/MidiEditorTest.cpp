// The MIDI directive editor on the current document: each mode's activation, Save
// into the document, Play through the real abc2midi leaving the document as it
// was, the part volumes, and the keyboard's drum strokes on the real synthesizer.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "music/AbcOptions.h"
#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "music/MidiBuilder.h"
#include "music/MidiEditor.h"
#include "music/MyPlayer.h"
#include "music/PlayTunes.h"
#include "platform/MciSynth.h"
#include "platform/MidiFile.h"
#include "platform/MidiOut.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

// A 6/8 tune with quoted chords, so the accompaniment editor's second section is named for 6/8 and
// there are chords to accompany.
const char kJig[] = "X:1\nT:Jig\nM:6/8\nL:1/8\nQ:3/8=100\nK:D\n\"D\"DFA dAF|\"G\"GBd gdB|\n";
// The reel carries its own %%MIDI program 40 directive, so the Play test can check that the chosen
// program replaces it in the file handed to abc2midi.
const char kReel[] =
    "X:1\nT:Reel\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\n%%MIDI program 40  % Violin\n\"G\"GABc dedB|"
    "\"D\"dedB dedB|\n";

class MidiEditorTest : public ::testing::Test {
 protected:
  // The no-op sleep lets the player's waits pass at once; mkdir fails harmlessly when the folder
  // is left from an earlier run.
  void SetUp() override {
    OpenSettings();
    CreatePlayer();
    SetPlayerSleepForTests([](uint32_t) {});
    folder_ = TestHome() + "midi-editor/";
    mkdir(folder_.c_str(), 0700);
  }
  // Closes the output device that Play may have opened for the player.
  void TearDown() override { Player.CloseDevice(); }

  // The tune, saved, as the current document with the caret before needle.
  TMyRich& Open(const std::string& tune, const std::string& needle) {
    // The file on disk and the editor get the same CRLF text, and SetModified(false) marks it
    // saved, so a test can tell whether an editor action touched the document.
    const std::string path = folder_ + "Tune.abc";
    EXPECT_TRUE(WriteFileBytes(path, Crlf(tune)));
    // The caret offset is taken in the CRLF text, so needle must occur in the tune or the offset
    // is npos.
    TMyRich& editor = OpenDocument(Crlf(tune), Crlf(tune).find(needle), path);
    editor.SetModified(false);
    IsAbc = true;
    return editor;
  }

  std::string folder_;
};

TEST_F(MidiEditorTest, AccompanimentOffersTheTunesMetreAndRefusesC) {
  Open(kJig, "DFA");
  // The mode letter picks the editor: 'A' accompaniment, 'M' instruments and volumes, 'S' speed.
  TMidiEditor jig('A');
  jig.Activate();
  EXPECT_EQ(jig.Caption(), "Accompaniment");
  ASSERT_EQ(jig.Sections().size(), 2u);
  EXPECT_EQ(jig.Sections()[1].name, "6/8 or 6/4");
  // Save stays off until a pattern is chosen.
  EXPECT_FALSE(jig.SaveEnabled());

  Open("X:1\nT:Common\nM:C\nK:G\nabc|\n", "abc");
  TMidiEditor common('A');
  // A "C" metre gives no number to offer patterns for, so Activate aborts after exactly one
  // message.
  EXPECT_TRUE(Aborts([&] { common.Activate(); }));
  ASSERT_EQ(Dialogs().Texts().size(), 1u);
  EXPECT_NE(Dialogs().Texts()[0].find(
                "Please specify a time signature starting with a number, rather than \"C\"."),
            std::string::npos);
}

TEST_F(MidiEditorTest, SavingAnAccompanimentChangesTheDocumentAndKeepsTheCaret) {
  TMyRich& editor = Open(kReel, "dedB d");
  const size_t caret = editor.SelStart();
  TMidiEditor form('A');
  form.Activate();
  form.LineClick(1, 4);  // 4/4, "Basic"
  EXPECT_TRUE(form.SaveEnabled());
  EXPECT_EQ(form.Pattern(), "fcfcfcfc");
  EXPECT_FALSE(form.BtnClick(TDirectiveButton::Save));
  // The gchord directive gets a CRLF line of its own right after a line ending in a bar line, and
  // the editor shows the same text as CurrentText.
  EXPECT_NE(CurrentText.find("|\r\n%%MIDI gchord fcfcfcfc\r\n"), std::string::npos);
  EXPECT_EQ(editor.GetText(), CurrentText);
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(editor.SelStart(), caret);
  EXPECT_FALSE(form.SaveEnabled()) << "saved: both Save buttons off";
  EXPECT_EQ(form.Messages().back(), "%%MIDI gchord added/updated.");
}

TEST_F(MidiEditorTest, PlayingAProgramPlaysItAndLeavesTheDocumentAlone) {
  TMyRich& editor = Open(kReel, "dedB d");
  const std::string before = CurrentText;
  TMidiEditor form('M');
  form.Activate();
  form.ProgListClick(18, 40);  // Flute
  ASSERT_TRUE(form.Program());
  EXPECT_EQ(form.Program()->number, 73);
  // Play writes the edited tune to the temporary ABC file and runs abc2midi on that, which is why
  // the document text and its saved flag stay as they were.
  EXPECT_FALSE(form.BtnClick(TDirectiveButton::Play));
  EXPECT_EQ(CurrentText, before);
  EXPECT_EQ(editor.GetText(), before);
  EXPECT_FALSE(editor.Modified());
  std::string written;
  ASSERT_TRUE(ReadFileBytes(TempAbcFile(), written));
  EXPECT_NE(written.find("%%MIDI program 73       % Flute\r\n"), std::string::npos);
  EXPECT_EQ(written.find("program 40"), std::string::npos);

  MidiFile midi;
  ASSERT_EQ(midi.Load(TempMidiFile()), MidiLoadResult::Ok);
  // The melody is abc2midi's first channel.
  std::vector<int> programs;
  // Status 0xC0 exactly is a program change on the first channel, so only the melody's programs
  // are collected and the file must hold 73 alone, not the tune's own 40.
  for (const MidiEvent& event : midi.Events()) {
    if (event.status == 0xC0) programs.push_back(event.data1);
  }
  EXPECT_EQ(programs, std::vector<int>{73});
  EXPECT_EQ(Player.FileName, TempMidiFile());
}

TEST_F(MidiEditorTest, SpeedReadsTheTuneAndWritesAQuarterUnitForCommonTime) {
  // A common-time tune whose Q field already uses a quarter-note unit, so the speed form reads 90
  // back as the new tempo.
  Open("X:1\nT:Common\nM:C\nL:1/8\nQ:1/4=90\nK:G\nabc|\n", "abc");
  TMidiEditor form('S');
  form.Activate();
  EXPECT_EQ(form.Caption(), "Speed");
  EXPECT_TRUE(form.SaveEnabled());
  EXPECT_EQ(form.MetreLabel(), "Time signature:     C");
  EXPECT_EQ(form.TempoLabel(), "Beats per minute:  1/4=90");
  EXPECT_EQ(form.NewValueLabel(), "New value:  1/4=");
  EXPECT_EQ(form.NewTempo(), "90");
  // Taps are times in seconds; three taps give too few intervals for a tempo.
  for (double tap : {0.0, 0.5, 1.0}) form.Tap(tap);
  EXPECT_EQ(form.NewTempo(), "") << "fewer than four taps clear the box";
  form.Tap(1.5);
  // Four taps 0.5 s apart: 60 / 0.5 = 120 beats per minute.
  EXPECT_EQ(form.NewTempo(), "120");
  form.BtnClick(TDirectiveButton::Save);
  EXPECT_NE(CurrentText.find("\r\nQ:1/4=120\r\n"), std::string::npos);
}

TEST_F(MidiEditorTest, EachPartKeepsItsVolumeAndABadValueKeepsNone) {
  Open(kReel, "dedB");
  TMidiEditor form('M');
  form.Activate();
  // WhichClick selects a part and returns its stored volume, 0 when none was set; VolumeChange
  // then sets the selected part's volume.
  EXPECT_EQ(form.WhichClick(TMidiPart::Bass), 0);
  EXPECT_TRUE(form.SaveEnabled());
  EXPECT_TRUE(form.VolumeChange("90"));
  EXPECT_EQ(form.WhichClick(TMidiPart::Melody), 0);
  // Values outside 0..127 or not numbers are refused and leave the melody's volume unset.
  for (const char* bad : {"128", "-1", "loud", "1000"}) {
    EXPECT_FALSE(form.VolumeChange(bad)) << bad;
  }
  EXPECT_TRUE(form.VolumeChange("127"));
  EXPECT_EQ(form.WhichClick(TMidiPart::Bass), 90);
  TMidiEditor again('M');
  // A fresh editor sees the volumes the first one set, so they are held outside each editor
  // instance.
  EXPECT_EQ(again.WhichClick(TMidiPart::Melody), 127) << "kept while the program runs";
}

// The synthesizer's voices playing a key on a channel (FluidSynth counts channels
// from 0): how many are held down, and the newest one's id (ids only grow).
struct TSounding {
  // Voices still sounding the key, not yet released.
  int held = 0;
  // Kept as the largest id seen, so a new stroke shows as a larger id even after its voice is
  // released.
  long newest = -1;  // none
};
TSounding Sounding(int channel, int key) {
  // Zero-filled so unused slots stay null; an id of -1 asks the synthesizer for voices of any id,
  // at most 64 of them.
  fluid_voice_t* voices[64] = {};
  fluid_synth_get_voicelist(MciSynth::Instance().Synth(), voices, 64, -1);
  TSounding sounding;
  for (fluid_voice_t* voice : voices) {
    if (!voice || fluid_voice_get_channel(voice) != channel || fluid_voice_get_key(voice) != key) {
      continue;
    }
    // Released voices still count toward newest, but not toward held.
    if (fluid_voice_is_on(voice)) ++sounding.held;
    sounding.newest = std::max(sounding.newest, static_cast<long>(fluid_voice_get_id(voice)));
  }
  return sounding;
}

TEST(NotesTest, ADrumIsStruckFiveTimesOnChannelTenAndTheDeviceLetGo) {
  constexpr int kSnare = 38;
  std::vector<int> waits;
  int strokes = 0;
  long newest = -1;
  // Time moves on as the waits pass; each stroke starts a voice of its own.
  SetMidiScheduler([&](int ms, std::function<void()> then) {
    const TSounding now = Sounding(9, kSnare);
    if (now.newest > newest) ++strokes;
    newest = std::max(newest, now.newest);
    waits.push_back(ms);
    MciRenderForTest(static_cast<uint32_t>(ms));
    then();
  });
  HMidiOut keyboard = 0;
  ASSERT_EQ(MidiOutOpen(keyboard, 0), MidiOutErrNone);
  Percuss(kSnare);
  SetMidiScheduler(nullptr);
  EXPECT_EQ(strokes, 5);
  // Eleven waits, 1400 ms in all, with a zero wait after each of the first five timed waits.
  EXPECT_EQ(waits, (std::vector<int>{300, 0, 100, 0, 100, 0, 200, 0, 500, 0, 200}));
  EXPECT_EQ(MidiOutOpenCount(), 1) << "the keyboard keeps its own handle";
  // After the last wait every stroke's voice has been let go.
  EXPECT_EQ(Sounding(9, kSnare).held, 0);
  EXPECT_EQ(MidiOutClose(keyboard), MidiOutErrNone);
}

TEST(NotesTest, AKeySoundsItsNoteForHalfASecond) {
  std::vector<float> held;
  std::vector<int> waits;
  // The first rendered slice is the 500 ms in which the key is down, so it alone is kept for the
  // loudness check.
  SetMidiScheduler([&](int ms, std::function<void()> then) {
    waits.push_back(ms);
    std::vector<float> slice = MciRenderForTest(static_cast<uint32_t>(ms));
    if (held.empty()) held = slice;
    then();
  });
  HMidiOut keyboard = 0;
  ASSERT_EQ(MidiOutOpen(keyboard, 0), MidiOutErrNone);
  PlayNote(keyboard, 69);
  SetMidiScheduler(nullptr);
  // One 500 ms wait with the note on, then a zero wait after it is ended.
  EXPECT_EQ(waits, (std::vector<int>{500, 0}));
  EXPECT_GT(Rms(held), 0.005) << "A above middle C is heard";
  EXPECT_EQ(Sounding(0, 69).held, 0) << "and ended";
  EXPECT_EQ(MidiOutClose(keyboard), MidiOutErrNone);
}

}  // namespace
}  // namespace quorrel::test
