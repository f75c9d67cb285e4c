// The MIDI directive editor's rules on tune texts: the patterns offered by metre,
// the tempo unit, where a directive goes and which line it replaces, the lists'
// clicks, the voices and the tapped tempo. Real tunes from abcmidi's examples.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "music/AbcTestSupport.h"
#include "music/GchordPatterns.h"
#include "music/GmPrograms.h"
#include "music/MidiDirectives.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

// Section names only, so whole section lists compare as plain string vectors.
std::vector<std::string> Names(const std::vector<TGchordSection>& sections) {
  std::vector<std::string> names;
  for (const TGchordSection& section : sections) names.push_back(section.name);
  return names;
}

// Only the metre's first character is read. So "3/8" gets the 3/2-or-3/4 section, "12/8" reads '1'
// and gets only "All", and an empty metre gives its '\0' and also only "All". "All" always comes
// first.
TEST(GchordPatternsTest, TheMetresFirstCharacterChoosesTheSectionBesideAll) {
  struct Case {
    const char* metre;
    std::vector<std::string> sections;
  };
  const Case cases[] = {
      {"6/8", {"All", "6/8 or 6/4"}},
      {"6/4", {"All", "6/8 or 6/4"}},
      {"2/4", {"All", "2/2 or 2/4"}},
      {"4/4", {"All", "4/4"}},
      {"3/8", {"All", "3/2 or 3/4"}},
      {"9/8", {"All", "9/8"}},
      {"12/8", {"All"}},
      {"", {"All"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(GchordSectionsFor(c.metre[0])), c.sections) << c.metre;
  }
}

// The pattern text uses carriage returns alone. A section starts with '|' and its name, and each
// entry follows as a name then a pattern: "One chord" with pattern "c" is the first entry of All.
// rfind with position 0 is a starts-with test.
TEST(GchordPatternsTest, EverySectionKeepsItsEntriesInOrder) {
  const std::string& text = GchordPatternText();
  EXPECT_EQ(text.rfind("|All\rOne chord\rc\r", 0), 0u);
  EXPECT_EQ(text.find('\n'), std::string::npos) << "carriage returns only";
  const auto waltz = GchordSectionsFor('3');
  ASSERT_EQ(waltz.size(), 2u);
  EXPECT_EQ(waltz[0].entries.size(), 4u);
  ASSERT_EQ(waltz[1].entries.size(), 26u);
  EXPECT_EQ(waltz[1].entries.front().name, "Standard waltz");
  EXPECT_EQ(waltz[1].entries.back().pattern, "fIghi2");
  const auto duple = GchordSectionsFor('2');
  ASSERT_EQ(duple[1].entries.size(), 23u);
  EXPECT_EQ(duple[1].entries[5].name, "Hornpipe");
  EXPECT_EQ(duple[1].entries[5].pattern, "f2z2cz3");
  EXPECT_EQ(GchordSectionsFor('9')[1].entries.back().pattern, "GHIgIHGHI");
}

// The cases show 6/8 and 6/4 counted in three units of the lower number, and other fractions, 12/8
// among them, in one unit. "C" counts in quarters, "C|" in halves, and a word or an empty metre
// falls back to quarters.
TEST(SpeedTest, TheUnitFollowsTheMetreAndAMetreWithoutAFractionCountsQuarters) {
  const std::pair<const char*, const char*> cases[] = {
      {"6/8", "3/8"},          {"6/4", "3/4"}, {"4/4", "1/4"}, {"3/8", "1/8"},  {"2/2", "1/2"},
      {"12/8", "1/8"},         {"C", "1/4"},   {"C|", "1/2"},  {"none", "1/4"}, {"", "1/4"},
      {" 3/4 % waltz", "1/4"},
  };
  for (const auto& [metre, unit] : cases) EXPECT_EQ(SpeedUnit(metre), unit) << metre;
}

// Only digits right after '=' count, and any text after them is ignored. No '=', or no number
// after it, gives 120.
TEST(SpeedTest, TheNewTempoIsTheNumberAfterTheEqualsSignElse120) {
  const std::pair<const char*, int> cases[] = {
      {"1/4=127", 127}, {"3/8=60 \"Allegro\"", 60}, {"80", 120}, {"1/4=fast", 120}, {"", 120},
  };
  for (const auto& [q, tempo] : cases) EXPECT_EQ(TempoOfQ(q), tempo) << q;
}

// The answer is the first character of the last M: value before the position. Above every M: line
// it is the first M:, and with no M: line at all it is 0. FieldLineValue gives the first line's
// value, or nullopt when the field is absent.
TEST(SpeedTest, TheMetreInForceIsTheLastBeforeTheCaret) {
  const std::string tune = Crlf("X:1\nT:Set\nM:4/4\nK:G\nabc|\nM:6/8\nK:G\ndef|\n");
  EXPECT_EQ(MetreFirstAt(tune, tune.find("abc")), '4');
  EXPECT_EQ(MetreFirstAt(tune, tune.find("def")), '6');
  EXPECT_EQ(MetreFirstAt(tune, 0), '4') << "above every M: line: the first";
  EXPECT_EQ(MetreFirstAt(Crlf("X:1\nT:Free\nK:G\nabc|\n"), 0), 0);
  EXPECT_EQ(FieldLineValue(tune, "M:"), "4/4");
  EXPECT_EQ(FieldLineValue(tune, "Q:"), std::nullopt);
}

// ---- writing directives ------------------------------------------------------------

const char kFlute[] =
    "X:1\nT:Flute tune\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\n%%MIDI program 40  % Violin\nGABc dedB|\n"
    "dedB dedB|\n";

// Mode 'M' edits a program line. Save is the default button, so tests that don't pass one write a
// directive line rather than an inline field.
TDirectiveRequest Program(int number, const char* name,
                          TDirectiveButton button = TDirectiveButton::Save) {
  TDirectiveRequest request;
  request.mode = 'M';
  request.button = button;
  request.program = number;
  request.programName = name;
  return request;
}

// Mode 'A' edits the accompaniment (gchord) line. An empty pattern removes it.
TDirectiveRequest Gchord(const char* pattern, TDirectiveButton button = TDirectiveButton::Save) {
  TDirectiveRequest request;
  request.mode = 'A';
  request.button = button;
  request.pattern = pattern;
  return request;
}

// The existing program line stands within 150 characters before the caret, so it is replaced in
// place. The old line text appears in the first message and the confirmation in the last.
TEST(DirectiveTest, AProgramLineWithin150CharactersIsReplacedWhereItStood) {
  const std::string tune = Crlf(kFlute);
  const TDirectiveEdit edit = ApplyDirective(tune, tune.find("dedB d"), Program(73, "Flute"));
  EXPECT_EQ(Lf(edit.tune),
            "X:1\nT:Flute tune\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\n"
            "%%MIDI program 73       % Flute\nGABc dedB|\ndedB dedB|\n");
  ASSERT_EQ(edit.messages.size(), 2u);
  EXPECT_EQ(edit.messages[0], "Replacing %%MIDI program 40  % Violin");
  EXPECT_EQ(edit.messages[1], "%%MIDI program added/updated.");
}

// Each case is a reason not to replace an earlier directive. It is too far back, or it is in
// another voice, or the caret is above the music, or the only mention is inside a comment. The new
// line then goes right after the caret's line, or after Q: when the caret is in the header. A last
// line without a line end gets one first.
TEST(DirectiveTest, WhereNoDirectiveIsNearTheNewLineGoesAfterTheCaretsLine) {
  const std::string far = std::string(160, 'a');
  struct Case {
    const char* name;
    std::string tune;
    std::string caretAt;
    std::string expected;
  };
  const Case cases[] = {
      {"more than 150 characters before the caret",
       "X:1\nT:T\nK:G\n%%MIDI program 40\n" + far + "|\nabc|\ndef|\n", "abc|",
       "X:1\nT:T\nK:G\n%%MIDI program 40\n" + far +
           "|\nabc|\n%%MIDI program 73       % Flute\ndef|\n"},
      {"in another voice", "X:1\nT:T\nK:G\nV:1\n%%MIDI program 40\nabc|\nV:2\ndef|\nfed|\n", "def|",
       "X:1\nT:T\nK:G\nV:1\n%%MIDI program 40\nabc|\nV:2\ndef|\n%%MIDI program 73       % "
       "Flute\nfed|\n"},
      {"caret above the title: after the tempo line", "X:1\nT:T\nQ:1/4=90\nM:4/4\nK:G\nabc|\n",
       "X:1", "X:1\nT:T\nQ:1/4=90\n%%MIDI program 73       % Flute\nM:4/4\nK:G\nabc|\n"},
      {"the last line without its line end", "X:1\nT:T\nK:G\nabc|", "abc",
       "X:1\nT:T\nK:G\nabc|\n%%MIDI program 73       % Flute\n"},
      {"a comment naming the directive is no directive",
       "X:1\nT:T\nK:G\n% no %%MIDI program 40 here\nabc|\n", "abc",
       "X:1\nT:T\nK:G\n% no %%MIDI program 40 here\nabc|\n%%MIDI program 73       % Flute\n"},
  };
  for (const Case& c : cases) {
    const std::string tune = Crlf(c.tune);
    const TDirectiveEdit edit = ApplyDirective(tune, tune.find(c.caretAt), Program(73, "Flute"));
    EXPECT_EQ(Lf(edit.tune), c.expected) << c.name;
  }
}

// "%%MIDI bassprog 33" is 18 characters and is padded to 22, then "  % " and the name follow.
// substr(17) skips the 17 LF-form characters of the four lines before it, which shows the line
// went after the caret's line.
TEST(DirectiveTest, TheProgramLineIsPaddedOrCutTo22BeforeItsComment) {
  TDirectiveRequest bass = Program(33, "Electric Bass (finger)");
  bass.part = TMidiPart::Bass;
  const std::string tune = Crlf("X:1\nT:T\nK:G\nabc|\n");
  const std::string line = Lf(ApplyDirective(tune, tune.find("abc"), bass).tune).substr(17);
  EXPECT_EQ(line, "%%MIDI bassprog 33      % Electric Bass (finger)\n");
  EXPECT_EQ(line.find("  % "), 22u);
}

// The same gchord line is replaced in place. With an empty pattern it is deleted along with its
// line end, even under Play, and the only message names the removed line.
TEST(DirectiveTest, AccompanimentIsReplacedOrWithNoPatternRemoved) {
  const std::string tune = Crlf("X:1\nT:T\nM:4/4\nK:G\n%%MIDI gchord fz\nabc|\n");
  const size_t caret = tune.find("abc");
  TDirectiveEdit replaced = ApplyDirective(tune, caret, Gchord("fcfcfcfc"));
  EXPECT_EQ(Lf(replaced.tune), "X:1\nT:T\nM:4/4\nK:G\n%%MIDI gchord fcfcfcfc\nabc|\n");
  EXPECT_EQ(replaced.messages.back(), "%%MIDI gchord added/updated.");

  TDirectiveEdit removed = ApplyDirective(tune, caret, Gchord("", TDirectiveButton::Play));
  EXPECT_EQ(Lf(removed.tune), "X:1\nT:T\nM:4/4\nK:G\nabc|\n");
  EXPECT_EQ(removed.messages,
            std::vector<std::string>{"Removing %%MIDI gchord fz: No accompaniment."});
}

// SaveInline puts an "[I: MIDI=...]" field at the caret with a blank on each side instead of a
// separate line. The chords part writes chordprog rather than program.
TEST(DirectiveTest, SaveInlineWritesAFieldAtTheCaretForThePartChosen) {
  const std::string tune = Crlf("X:1\nT:T\nK:G\nabc|def|\n");
  const size_t caret = tune.find("def");
  TDirectiveRequest chords = Program(24, "Acoustic Guitar (nylon)", TDirectiveButton::SaveInline);
  chords.part = TMidiPart::Chords;
  const std::pair<TDirectiveRequest, const char*> cases[] = {
      {Program(73, "Flute", TDirectiveButton::SaveInline), "abc| [I: MIDI=program 73] def|"},
      {chords, "abc| [I: MIDI=chordprog 24] def|"},
      {Gchord("fzcfzc", TDirectiveButton::SaveInline), "abc| [I: MIDI=gchord fzcfzc] def|"},
  };
  for (const auto& [request, line] : cases) {
    const TDirectiveEdit edit = ApplyDirective(tune, caret, request);
    EXPECT_NE(Lf(edit.tune).find(line), std::string::npos) << line;
    EXPECT_NE(edit.messages.back().find(" added/updated."), std::string::npos);
  }
}

// Mode 'S' replaces the whole Q: line, dropping its "slow" text, and uses the unit and tempo
// given. A tune with no Q: line stops with a single message that names "Q:".
TEST(DirectiveTest, SpeedReplacesTheTempoLineAndATuneWithoutOneStops) {
  TDirectiveRequest speed;
  speed.mode = 'S';
  speed.unit = "1/4";
  speed.tempo = "96";
  const std::string tune = Crlf("X:1\nT:T\nM:C\nQ:1/2=60 \"slow\"\nK:G\nabc|\n");
  const TDirectiveEdit edit = ApplyDirective(tune, 0, speed);
  EXPECT_EQ(Lf(edit.tune), "X:1\nT:T\nM:C\nQ:1/4=96\nK:G\nabc|\n");
  EXPECT_EQ(edit.messages.front(), "Replacing tempo");

  EXPECT_TRUE(Aborts([&] { ApplyDirective(Crlf("X:1\nT:T\nK:G\nabc|\n"), 0, speed); }));
  ASSERT_EQ(Dialogs().Texts().size(), 1u);
  EXPECT_NE(Dialogs().Texts()[0].find("Q:"), std::string::npos);
}

// Takes the tune from the X: line at or before the title up to and including the newline before
// the next X:, or to the end of the file. The file is first brought to CRLF.
std::string RealTune(const std::string& file, const std::string& title) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = Crlf(bytes.str());
  const size_t start = text.rfind("X:", text.find(title));
  const size_t next = text.find("\nX:", start);
  return text.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
}

// The Program helper's number and name are overwritten to 48, so only the chordprog line changes.
// The shrink check proves that exactly the line "%%MIDI gchord ghhi" and its CRLF were removed.
TEST(DirectiveTest, RealTunesTakeTheirDirectives) {
  const std::string demo = "/usr/share/doc/abcmidi/examples/demo.abc";
  const std::string drums = "/usr/share/doc/abcmidi/examples/drums.abc";
  ASSERT_TRUE(Installed(demo, "abcmidi"));
  // Roddy McCawley sets all three programs and the accompaniment under its K: line.
  const std::string roddy = RealTune(demo, "Roddy McCawley");
  const size_t music = roddy.find("GA |B2");
  TDirectiveRequest chords = Program(0, "Acoustic Grand Piano");
  chords.part = TMidiPart::Chords;
  chords.program = 48;
  chords.programName = "String Ensemble 1";
  std::string changed = ApplyDirective(roddy, music, chords).tune;
  EXPECT_NE(changed.find("%%MIDI chordprog 48     % String Ensemble 1\r\n%%MIDI bassprog 1"),
            std::string::npos);
  EXPECT_NE(changed.find("%%MIDI program 73\r\n"), std::string::npos) << "the melody kept";
  changed = ApplyDirective(roddy, music, Gchord("")).tune;
  EXPECT_EQ(changed.find("%%MIDI gchord"), std::string::npos);
  EXPECT_EQ(changed.size(), roddy.size() - std::string("%%MIDI gchord ghhi\r\n").size());

  // The New York Girls' gchord stands 100 characters above the music.
  const std::string girls = RealTune(demo, "Oh You New York Girls");
  changed = ApplyDirective(girls, girls.find("g2|e2g2"), Gchord("fzczfzcz")).tune;
  EXPECT_NE(changed.find("K:C % 0 sharps\r\n%%MIDI gchord fzczfzcz\r\n%%MIDI chordvol"),
            std::string::npos);

  // drums.abc has no program: one goes in after the caret's line, or inline.
  const std::string drumTune = RealTune(drums, "T: drums");
  const size_t on = drumTune.find("%%MIDI drumon");
  changed = ApplyDirective(drumTune, on, Program(116, "Taiko Drum")).tune;
  EXPECT_NE(changed.find("%%MIDI drumon\r\n%%MIDI program 116      % Taiko Drum\r\n"),
            std::string::npos);
  changed = ApplyDirective(drumTune, drumTune.find("z4|"),
                           Program(116, "Taiko Drum", TDirectiveButton::SaveInline))
                .tune;
  EXPECT_NE(changed.find(" [I: MIDI=program 116] z4|"), std::string::npos);
}

// ---- the lists -------------------------------------------------------------------------

TEST(MidiListsTest, TheProgramListHasFourEntriesOf31ColumnsALine) {
  const std::string list = ProgramListText();
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 31);
  EXPECT_EQ(list.substr(0, list.find('\r')).size(), 4 * kProgramEntryWidth);
  EXPECT_EQ(list.substr(0, 31), "  0. Acoustic Grand Piano      ");
  const TListPick first = FirstProgram(list);
  EXPECT_EQ(first.number, 0);
  EXPECT_EQ(first.selStart, 5u);
  EXPECT_EQ(first.selLength, 26u);
  EXPECT_EQ(first.name, "Acoustic Grand Piano");
}

TEST(MidiListsTest, AClickPicksTheEntryOfTheNearestFullStopToItsLeft) {
  const std::string list = ProgramListText();
  struct Case {
    size_t line, column;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {18, 31 + 8, 73, "Flute"},          // on the name
      {18, 31 + 30, 73, "Flute"},         // on the blanks after it
      {18, 62 + 1, 73, "Flute"},          // on the next entry's number
      {18, 0, 72, "Piccolo"},             // left of every full stop: the first entry
      {31, 3 * 31 + 10, 127, "Gunshot"},  // the last entry, at the line's end
  };
  for (const Case& c : cases) {
    std::optional<TListPick> pick = ProgramAt(list, c.line, c.column);
    ASSERT_TRUE(pick) << c.name;
    EXPECT_EQ(pick->number, c.number) << c.name;
    EXPECT_EQ(pick->name, c.name);
    EXPECT_EQ(GmProgramName(c.number), c.name);
  }
  EXPECT_FALSE(ProgramAt(list, 32, 0)) << "below the list";
}

TEST(MidiListsTest, TheDrumListNamesKeys35To81UnderItsHeading) {
  const std::string list = PercussionListText();
  EXPECT_EQ(list.rfind("Click any instrument to hear it:\r\n35. Acoustic Bass Drum", 0), 0u);
  EXPECT_NE(list.find("81. Open Triangle"), std::string::npos);
  EXPECT_FALSE(PercussionAt(list, 0, 5)) << "the heading";
  std::optional<TListPick> claves = PercussionAt(list, 11, 5);
  ASSERT_TRUE(claves);
  EXPECT_EQ(claves->number, 75);
  EXPECT_EQ(claves->name, "Claves");
  EXPECT_EQ(PercussionAt(list, 1, 0)->number, 35);
}

// ---- voices and taps ----------------------------------------------------------------

TEST(VoicesTest, EveryDistinctIdInOrderWithItsName) {
  const std::string tune = Crlf(
      "X:1\nT:Choir\nM:4/4\nK:C\nV:S clef=treble name=\"Soprano 1\"\nV:A name=Alto\nV:T\n"
      "V:B clef=bass name=\"Bass\"\nV:S\ncde|\nV:A\nCDE|\nV:RH nm=x\nV:T name=Tenor\n");
  const std::vector<TVoice> voices = TuneVoices(tune);
  std::vector<std::string> seen;
  for (const TVoice& voice : voices) seen.push_back(voice.id + "=" + voice.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"S=Soprano 1", "A=Alto", "T=Tenor", "B=Bass", "RH="}));
  EXPECT_TRUE(TuneVoices(Crlf("X:1\nT:Solo\nK:C\ncde|\n")).empty());
}

// Tap takes a time in seconds and gives no tempo until the fourth tap. After that it gives 60 over
// the mean gap from the first tap: 0 to 2.2 over 3 gaps is about 81.8, which rounds to 82. A gap
// over 2 s starts a new count, so 4.5 is the first tap again and 6 is the fourth.
TEST(TapTempoTest, TapsGiveTheTempoFromTheFourthOnAndALongPauseStartsAgain) {
  struct Case {
    const char* name;
    std::vector<double> taps;
    std::vector<std::optional<int>> tempos;
  };
  const Case cases[] = {
      {"one a second", {0, 1, 2, 3}, {std::nullopt, std::nullopt, std::nullopt, 60}},
      {"two a second",
       {10, 10.5, 11, 11.5, 12},
       {std::nullopt, std::nullopt, std::nullopt, 120, 120}},
      {"a pause of more than 2 s",
       {0, 1, 2, 4.5, 5, 5.5, 6},
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 120}},
      {"uneven, rounded", {0, 0.7, 1.4, 2.2}, {std::nullopt, std::nullopt, std::nullopt, 82}},
  };
  for (const Case& c : cases) {
    TTapTempo taps;
    for (size_t i = 0; i < c.taps.size(); ++i) {
      EXPECT_EQ(taps.Tap(c.taps[i]), c.tempos[i]) << c.name << " tap " << i;
    }
  }
}

}  // namespace
}  // namespace quorrel::test
