// Transposing and changing note lengths: the text repairs after abc2abc on small
// tunes, then the real abc2abc through the menu items on Debian's example tunes;
// and the parts of a tune extracted for printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "music/AbcTestSupport.h"
#include "music/AbcTranspose.h"
#include "music/AbcWorkFiles.h"
#include "music/ExtractParts.h"
#include "music/MusicToolTest.h"
#include "music/ScoreCommands.h"
#include "music/TransposeCommands.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/TextLines.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Builds a one-tune CRLF text with a %%chords block between the key line and the voice. It is used
// for both the input and the expected text, so the two differ only in the chord line.
std::string Section(const std::string& key, const std::string& chords) {
  return Crlf("X:1\nT:T\nK:" + key + "\n%%chords\n" + chords + "\n%%endchords\nV:1\nabc|\n");
}

// The cases trace the spelling rules. In Bb, Cb is B and goes up 1 to C; E# is F and goes up 1 to
// F#, which is written Gb because the key is flat. Down 13 is an octave and a semitone, so C
// becomes B and Am/E becomes G#m/D# with C's sharp spelling. With 0 semitones, A# in F is still
// respelled as Bb.
TEST(TransposeTest, ChordSectionsMoveWithTheNotes) {
  struct Case {
    const char* name;
    const char* key;
    const char* chords;
    int semitones;
    const char* moved;
  } cases[] = {
      {"flat key: Bb and F up 2", "F", "|Bb F|", 2, "|C G|"},
      {"sharp key, the blank kept", "G", "|G D7|", 1, "|G# D#7|"},
      {"down 13", "C", "|C Am/E|", -13, "|B G#m/D#|"},
      {"a natural is the plain letter", "C", "|C= D|", 2, "|D E|"},
      {"Cb is B, E# is F", "Bb", "|Cb E#|", 1, "|C Gb|"},
      {"quoted text stays", "C", "|\"Dm\" C|", 2, "|\"Dm\" D|"},
      {"sharp written in a flat table", "F", "|A# C|", 0, "|Bb C|"},
  };
  for (const Case& c : cases) {
    std::string tune = Section(c.key, c.chords);
    TransposeChordSections(tune, c.semitones);
    EXPECT_EQ(tune, Section(c.key, c.moved)) << c.name;
  }
  // Comment lines of the section lose their "%" mark.
  std::string commented = Crlf("K:C\n%%chords\n%|C G|\n%%endchords\n");
  TransposeChordSections(commented, 2);
  EXPECT_EQ(Lf(commented), "K:C\n%%chords\n|D A|\n%%endchords\n");

  std::string open = Crlf("K:C\n%%chords\n|C|\nabc|\n");
  const std::string before = open;
  // Without %%endchords the call aborts and the text stays as it was.
  EXPECT_TRUE(Aborts([&] { TransposeChordSections(open, 2); }));
  EXPECT_EQ(open, before);
}

// ShortenHalves turns "/2" into "/" only in notes. Header fields, lyrics, comments, quoted chord
// text and inline [M:] and [L:] fields keep their "/2".
TEST(TransposeTest, HalvesAreShortenedInTheMusicOnly) {
  struct Case {
    const char* line;
    const char* fixed;
  } cases[] = {
      {"A/2B/2 c3/2 d/2|", "A/B/ c3/ d/|"},
      {"T:Waltz in 3/2", "T:Waltz in 3/2"},
      {"Q:3/2=60", "Q:3/2=60"},
      {"M:3/2 % comment", "M:3/2 % comment"},
      {"M:2/2", "M:2/2"},
      {"L:1/2", "L:1/2"},
      {"w:one/2 two", "w:one/2 two"},
      {"% 1/2 time", "% 1/2 time"},
      {"\"1/2\"A/2 [M:3/2]B/2 [L:1/2]c/2|", "\"1/2\"A/ [M:3/2]B/ [L:1/2]c/|"},
  };
  for (const Case& c : cases) {
    std::string tune = Crlf(std::string(c.line) + "\n");
    ShortenHalves(tune);
    EXPECT_EQ(Lf(tune), std::string(c.fixed) + "\n") << c.line;
  }
}

// DropMajor removes "maj" from both K: fields and inline [K:] fields, and it turns the key letter
// to upper case ("dmaj" becomes "D"). A minor key is left alone.
TEST(TransposeTest, TheKeyLineLosesMaj) {
  std::string tune = Crlf("X:1\nT:T\nK:Dmaj\nabc|\n[K:dmaj]def|\n");
  DropMajor(tune);
  EXPECT_EQ(Lf(tune), "X:1\nT:T\nK:D\nabc|\n[K:D]def|\n");
  std::string minor = Crlf("X:1\nK:Em\n");
  DropMajor(minor);
  EXPECT_EQ(Lf(minor), "X:1\nK:Em\n");
}

class TransposeRealTest : public MusicToolTest {
 protected:
  TransposeRealTest() : MusicToolTest("transpose/") {}
  void SetUp() override {
    MusicToolTest::SetUp();
    MainMenu().SetChecked("ValSave", false);  // saving before a transposition only saves
    InstallScoreCommands();
    InstallTransposeCommands();
  }
  void Open(const std::string& text, const std::string& name) {
    MusicToolTest::Open(text, 0, name);
  }
  // The music lines of the document (not fields or comments).
  static std::vector<std::string> MusicLines() {
    std::vector<std::string> music;
    for (const std::string& line : LinesWithoutEnds(CurrentText)) {
      const bool field = line.size() >= 2 && line[1] == ':';
      if (!field && !line.starts_with("%") && !line.empty()) music.push_back(line);
    }
    return music;
  }
  void Transpose(int semitones) {
    // The number of semitones is queued as the answer to the input box that the Transpose item
    // shows.
    Dialogs().AnswerText(std::to_string(semitones));
    ASSERT_TRUE(MainMenu().Click("Transpose"));
  }
};

TEST_F(TransposeRealTest, UpAndDownAgainGivesTheMusicOfNoTransposition) {
  for (const char* name : {"coleraine.abc", "boys.abc", "dergasn.abc"}) {
    Open(Lf(InstalledFile(std::string("/usr/share/doc/abcmidi/examples/") + name, "abcmidi")),
         name);
    // A first pass by 0 semitones sets the baseline. The baseline has then been through the same
    // conversion as the later results, so only real note changes can make them differ.
    Transpose(0);
    const std::vector<std::string> plain = MusicLines();
    Transpose(2);
    EXPECT_NE(MusicLines(), plain) << name;
    Transpose(-2);
    EXPECT_EQ(MusicLines(), plain) << name;
    EXPECT_EQ(Dialogs().Inputs().back().prompt, "Number of semitones (\"-\" if transposing down)");
  }
  EXPECT_FALSE(opened_.empty()) << "Transpose shows the score";
}

TEST_F(TransposeRealTest, DoubleThenHalveGivesTheMusicBack) {
  Open(Lf(InstalledFile("/usr/share/doc/abcmidi/examples/coleraine.abc", "abcmidi")),
       "coleraine.abc");
  Transpose(0);
  const std::vector<std::string> plain = MusicLines();
  ASSERT_TRUE(MainMenu().Click("DoubleNotes"));
  EXPECT_NE(MusicLines(), plain);
  ASSERT_TRUE(MainMenu().Click("HalveNotes"));
  EXPECT_EQ(MusicLines(), plain);
}

TEST_F(TransposeRealTest, ATextAbc2abcCannotReadIsLeftByteForByte) {
  Open("Just some words\nand no tune at all\n", "words.abc");
  const std::string before = CurrentText;
  // abc2abc cannot read the text, so the command fails, leaves the document unchanged and does not
  // mark it modified.
  ASSERT_FALSE(MainMenu().Click("DoubleNotes"));
  EXPECT_EQ(CurrentText, before);
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST(ExtractPartsTest, EachVoiceBecomesAPartOfItsOwn) {
  const std::string voices =
      Crlf(Lf(InstalledFile("/usr/share/doc/abcm2ps/examples/voices.abc", "abcm2ps")));
  // The sixth tune runs from its X:6 up to the X:7 that follows it.
  const size_t x6 = voices.find("X:6");
  const std::string tune = voices.substr(x6, voices.find("X:7") - x6);
  // A scale of 75 gives "%%scale 0.75" at the start of the result.
  const std::string parts = PartsOfTune(tune, 75);
  EXPECT_EQ(parts.rfind("%%scale 0.75\r\n", 0), 0u);
  // Each of the four voices becomes a tune numbered X:1 to X:4, whose title gets "- Part n".
  for (int part = 1; part <= 4; ++part) {
    const std::string x = "\r\nX:" + std::to_string(part) + "\r\n";
    const size_t at = parts.find(x);
    ASSERT_NE(at, std::string::npos) << part;
    EXPECT_NE(parts.find("Wär Gott nicht mit uns diese Zeit - Part " + std::to_string(part), at),
              std::string::npos);
  }
  EXPECT_EQ(parts.find("X:5"), std::string::npos);
  EXPECT_EQ(parts.find("%%staves"), std::string::npos) << "a part has its own voices only";

  // The accompaniment: the brace voices print together.
  const std::string piano = Crlf(
      "X:1\nT:Duet\nM:3/4\nL:1/4\n%%staves 1 {2 3}\nK:C\nV:1 name=\"Flute\"\nabc|\n"
      "V:2\nCDE|\nV:3 bass\nC,D,E,|\n");
  // The brace group {2 3} becomes one part titled Accompaniment. The result has only two tunes,
  // and voices 2 and 3 stay together in it.
  const std::string duet = PartsOfTune(piano, std::nullopt);
  EXPECT_NE(duet.find("T:Duet - Flute\r\n"), std::string::npos) << duet;
  EXPECT_NE(duet.find("T:Duet - Accompaniment\r\n"), std::string::npos) << duet;
  EXPECT_EQ(duet.find("X:3"), std::string::npos);
  EXPECT_NE(duet.find("V:2\r\nCDE|\r\nV:3 bass\r\nC,D,E,|\r\n"), std::string::npos) << duet;
}

TEST(ExtractPartsTest, TheHeaderIsTheFileHeaderOnly) {
  EXPECT_EQ(PartsHeader(Crlf("X:1\nT:First\nK:G\nabc|\n\nX:2\nT:Second\n")),
            "%%linebreak <none>\r\n");
  EXPECT_EQ(PartsHeader(Crlf("%%scale 0.8\n\nX:1\nT:A\n")),
            "%%scale 0.8\r\n\r\n%%linebreak <none>\r\n");
  EXPECT_EQ(PartsHeader(Crlf("%%linebreak <none>\nX:1\n")), "%%linebreak <none>\r\n");
}

}  // namespace
}  // namespace quorrel::test
