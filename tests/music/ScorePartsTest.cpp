// The layout options of a score: part texts for the B flat, A and viola parts,
// "Bigger" and "Chords below" on small tunes; then the real abc2abc, abcm2ps and
// Ghostscript on voices.abc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "music/Abc2abcRun.h"
#include "music/AbcOptions.h"
#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "music/MusicToolTest.h"
#include "music/ScoreCommands.h"
#include "music/ScoreOutput.h"
#include "music/ScoreParts.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Finds the ScoreParts entry whose option string equals the given one. It compares as std::string,
// so the two are matched by text and not by pointer. An unknown option throws logic_error carrying
// that option, so a mistyped case fails the test at once instead of testing some other part.
const TScorePart& Part(const char* option) {
  for (const TScorePart& part : ScoreParts) {
    if (std::string(part.option) == option) return part;
  }
  throw std::logic_error(option);
}

// The cases show how PartText makes a part. Only the first T: line gets the part label after three
// spaces. The index is added to the X: number, so X:7 with index 1 becomes X:8. C:, N: and S:
// lines are removed, and for the viola the clef is set to alto with octave=-1.
TEST(ScorePartsTest, PartTexts) {
  struct Case {
    const char* name;
    const char* option;
    int index;
    std::string text;
    std::string part;
  } cases[] = {
      {"title marked, C: N: S: dropped", "BFlat", 0,
       "X:1\nT:Tune\nT:Second title\nC:Me\nN:note\nS:src\nM:4/4\nK:G\nabc|\n",
       "X:1\nT:Tune   (Bb part)\nT:Second title\nM:4/4\nK:G\nabc|\n"},
      {"tune number raised by the index", "A", 1, "X:7\nT:Tune\nK:D\nabc|\n",
       "X:8\nT:Tune   (A part)\nK:D\nabc|\n"},
      {"viola: treble made alto, no clef gets alto", "Viola", 2,
       "X:1\nT:T\nK:G treble\nV:1\nabc|\n",
       "X:3\nT:T   (Viola part)\nK:G alto octave=-1\n"
       "V:1 alto octave=-1\nabc|\n"},
      {"bass voice gone, also where it comes again", "BFlat", 0,
       "X:1\nT:T\nK:C\nV:1\nabc|\nV:2 bass\nC,D,|\nw:la la\nV:1\ndef|\nV:2\nE,F,|\n",
       "X:1\nT:T   (Bb part)\nK:C\nV:1\nabc|\nV:1\ndef|\n"},
      {"bass lines end at a part label", "Viola", 2, "X:1\nT:T\nV:L bass\nC,D,|\nP:B\nabc|\n",
       "X:3\nT:T   (Viola part)\nP:B\nabc|\n"},
      {"a part label takes the whole voice line before it", "BFlat", 0,
       "X:1\nT:T\nK:G\nV:1 treble\nP:A\nabc|\n", "X:1\nT:T   (Bb part)\nK:G\nP:A\nabc|\n"},
  };
  // The input gets CRLF line ends and the result is turned back to LF. This lets the cases be
  // written with plain \n while PartText works on the line ends the documents use.
  for (const Case& c : cases) {
    EXPECT_EQ(Lf(PartText(Crlf(c.text), Part(c.option), c.index)), c.part) << c.name;
  }
}

// The expected text shows what MakeBigger does. Font directives and a %%scale 1.125 (0.75 × 1.5)
// are put before the first X:. The tune's own %%scale 0.8 becomes 1.2, and the backslash-continued
// line is joined into abcdef|. The %%scale 0.9 after the music keeps its value.
TEST(ScorePartsTest, BiggerScalesTheTuneAndSetsLargerFonts) {
  std::string text =
      Crlf("%%scale 0.75\n% %scale 0.5\nX:1\nT:T\n%%scale 0.8\nK:G\nabc\\\ndef|\n%%scale 0.9\n");
  MakeBigger(text);
  EXPECT_EQ(Lf(text),
            "%%scale 0.75\n%%scale 0.5\n%%titlefont Times-Roman 18\n%%subtitlefont Times-Roman 12\n"
            "%%composerfont Times-Roman-Italic 12\n%%tempofont Times-Bold 10\n"
            "%%partsfont Times-Roman-Bold 14 box\n%%scale 1.125\nX:1\nT:T\n%%scale 1.2\nK:G\n"
            "abcdef|\n%%scale 0.9\n");

  // A text that starts with its tune, and a scale written with many digits.
  text = Crlf("X:1\nT:T\n%%scale 0.3333\nK:G\nabc|\n");
  // With no header before X:, the fonts start the text and the inserted scale is still 1.125.
  // Inside the tune, 0.3333 × 1.5 = 0.49995 is written as 0.4999, so the product is cut to four
  // decimals rather than rounded up.
  MakeBigger(text);
  // rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("%%titlefont Times-Roman 18\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n%%scale 1.125\r\nX:1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n%%scale 0.4999\r\n"), std::string::npos) << text;
}

// The first case shows the conversions. A slash chord's bass note goes after a ';' in lower case,
// so "G/B" becomes "G;b". A '^' before the slash is dropped, so "D^/F#" becomes "D;f#". A text
// starting with '^' and a chord with no slash are left alone. %%staffsep goes from 20 to 50. Each
// voice, including one added after K: when the tune has none, gets gchord=down, and a voice that
// already has it is not changed.
TEST(ScorePartsTest, ChordsBelowSetsBassNotesUnderTheChord) {
  struct Case {
    const char* name;
    std::string text;
    std::string below;
  } cases[] = {
      {"one voice, slash chords",
       "%%staffsep 20\nX:1\nT:T\nK:G\n\"G/B\"ab \"/A\"c \"D^/F#\"d \"^annot/B\"e \"Am\"f|\n",
       "%%staffsep 50\nX:1\nT:T\nK:G\nV:1 gchord=down\n\"G;b\"ab \"/;a\"c \"D;f#\"d \"^annot/B\"e "
       "\"Am\"f|\n"},
      {"voices", "X:1\nT:T\nK:G\nV:1\n\"C/E\"abc|\nV:2 bass\nCDE|\n",
       "X:1\nT:T\nK:G\nV:1 gchord=down\n\"C;e\"abc|\nV:2 bass gchord=down\nCDE|\n"},
      {"each tune its voice line, not in a text block",
       "X:1\nT:A\nK:G\n%%begin text\nsome words\n%%end text\nab|\n\nX:2\nT:B\nK:D\nde|\n",
       "X:1\nT:A\nK:G\n%%begin text\nsome words\n%%end text\nV:1 gchord=down\nab|\n\nX:2\nT:B\n"
       "K:D\nV:1 gchord=down\nde|\n"},
      {"set already", "X:1\nT:T\nK:G\nV:1 gchord=down\n\"G/B\"a|\n",
       "X:1\nT:T\nK:G\nV:1 gchord=down\n\"G/B\"a|\n"},
  };
  for (const Case& c : cases) {
    std::string text = Crlf(c.text);
    ChordsBelow(text);
    EXPECT_EQ(Lf(text), c.below) << c.name;
  }
}

class ScorePartsRealTest : public MusicToolTest {
 protected:
  // The base fixture works in its own "parts/" folder. The score commands are installed after the
  // base SetUp, so the menu items clicked below exist.
  ScorePartsRealTest() : MusicToolTest("parts/") {}
  void SetUp() override {
    MusicToolTest::SetUp();
    InstallScoreCommands();
  }
};

TEST_F(ScorePartsRealTest, BFlatAndViolaPartsOfARealTune) {
  const std::string voices =
      Lf(InstalledFile("/usr/share/doc/abcm2ps/examples/voices.abc", "abcm2ps"));
  Open(voices);
  // An empty selection is placed at this title line in the multi-tune file.
  CurrentEditor->Select(CurrentEditor->OffsetToPos(OffsetOf("T:Allegro grazioso")), 0);
  // B flat is switched on as a stored option and Viola is the item clicked. The text then holds
  // both parts besides the original, as the checks below show.
  SetAbcOption("BFlat", true);
  ASSERT_TRUE(MainMenu().Click("Viola"));
  // Setting the score ends in opening only the PDF work file, through the recording opener.
  ASSERT_EQ(opened_, std::vector<std::string>{AbcPdfFile()});
  const std::string& text = PreparedScoreText;
  // The original, then the parts.
  EXPECT_NE(text.find("T:Allegro grazioso\r\n"), std::string::npos);
  EXPECT_NE(text.find("T:Allegro grazioso   (Bb part)\r\n"), std::string::npos);
  EXPECT_NE(text.find("T:Allegro grazioso   (Viola part)\r\n"), std::string::npos);
  // Up a whole tone: G major becomes A major, the first notes B2AB G3 become c2Bc A3.
  const size_t bb = text.find("(Bb part)");
  EXPECT_NE(text.find("K:A", bb), std::string::npos);
  EXPECT_NE(text.find("!p!c2Bc A3", bb), std::string::npos) << text.substr(bb);
  EXPECT_NE(text.find("V:1 alto octave=-1", text.find("(Viola part)")), std::string::npos);

  // pdftotext with "-" writes the text of the PDF to standard output. This shows that the part
  // labels got all the way through abcm2ps and Ghostscript into the typeset file.
  const std::string pdfText = ProgramOutput("pdftotext -q '" + NativePath(AbcPdfFile()) + "' -");
  EXPECT_NE(pdfText.find("(Bb part)"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("(Viola part)"), std::string::npos) << pdfText;
}

TEST_F(ScorePartsRealTest, NoOriginalNeedsAPartAndLeavesOnlyTheParts) {
  Open("X:1\nT:Air\nM:3/4\nL:1/4\nK:D\nDEF|ABc|\n");
  SetAbcOption("NoOrig", true);
  // Without a part "No original" goes off again, and the tune is set as it is.
  ASSERT_TRUE(MainMenu().Click("Bigger"));
  // Without any part chosen, the stored option is switched off by the command itself, not only
  // ignored for this run.
  EXPECT_FALSE(AbcOption("NoOrig"));
  EXPECT_NE(PreparedScoreText.find("T:Air\r\n"), std::string::npos);
  EXPECT_NE(PreparedScoreText.find("%%scale 1.125"), std::string::npos);

  // Bigger is switched off so the second run tests only NoOrig with the A part.
  SetAbcOption("Bigger", false);
  SetAbcOption("NoOrig", true);
  ASSERT_TRUE(MainMenu().Click("A"));
  EXPECT_TRUE(AbcOption("NoOrig"));
  EXPECT_EQ(PreparedScoreText.find("T:Air\r\n"), std::string::npos);
  EXPECT_NE(PreparedScoreText.find("T:Air   (A part)"), std::string::npos);
  // The A part is three semitones up, so D major becomes F major.
  EXPECT_NE(PreparedScoreText.find("K:F"), std::string::npos) << "up three semitones";
}

TEST_F(ScorePartsRealTest, Abc2abcThatFailsLeavesTheTextAsItWas) {
  std::string text = Crlf("X:1\nT:T\nK:G\nabc|\n");
  // "-t 2" makes abc2abc transpose by two semitones, so K:G becomes K:A.
  EXPECT_TRUE(RunAbc2Abc(text, {"-t", "2"}));
  EXPECT_NE(text.find("K:A"), std::string::npos);
  EXPECT_NE(text.find("\r\n"), std::string::npos) << "line ends as the documents have them";
  // Both work files are deleted after a successful run.
  EXPECT_FALSE(FileExists(TempAbcFile()));
  EXPECT_FALSE(FileExists(ToolTextFile()));

  // abc2abc gives no tune for a text without one.
  std::string notATune = Crlf("just words\n");
  const std::string before = notATune;
  // On failure the call returns false, leaves the string byte for byte as it was and shows a
  // message.
  EXPECT_FALSE(RunAbc2Abc(notATune, {"-t", "2"}));
  EXPECT_EQ(notATune, before);
  EXPECT_EQ(Dialogs().Last().text,
            MessageText("abc2abc could not convert the tune, which is left as it was."));
}

}  // namespace
}  // namespace quorrel::test
