// "Add piano part" and "Add other part": the rests of the new voice, bar by bar,
// on small lines; whole tunes from Debian's examples given a part and fed to the
// real abc2midi and abcm2ps; and the refusals, which leave the document as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/AddPartCommand.h"
#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "music/AddPart.h"
#include "music/MusicToolTest.h"
#include "music/ScoreCommands.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// RestSpelling turns a length in eighths into rest text. The cases show that a length with no
// single spelling is split into two rests, as 20 into "x/x2 ". Lengths under 8 carry an explicit
// "/8" denominator, as 4 into "x4/8 ".
TEST(AddPartTest, RestSpellings) {
  const std::pair<int, const char*> cases[] = {
      {8, "x "},    {12, "x3/"},  {16, "x2 "},  {20, "x/x2 "}, {32, "x4 "},
      {40, "x4x "}, {72, "x8x "}, {4, "x4/8 "}, {6, "x6/8 "},
  };
  for (const auto& [eighths, rests] : cases) EXPECT_EQ(RestSpelling(eighths), rests) << eighths;
}

// RestLine turns one line of music into rests of equal length bar by bar. Bar lines, repeat and
// ending marks, inline fields and quoted chord names or annotations are kept where they stood. The
// blanks between notes move ahead of the rest, as "A B C D|" gives three blanks and "x4 |".
// Decorations and grace notes add no length: "~A4 !trill!B2 {g}c2|" counts 4+2+2 and gives "x8 |".
// "Z4|" is left as it is.
TEST(AddPartTest, RestLinesKeepTheBarsAndTheirLengths) {
  struct Case {
    const char* music;
    const char* rests;
  } cases[] = {
      {"A3/|", "x3/|"},
      {"ABCD|", "x4 |"},
      {"A B C D|", "   x4 |"},
      {"^A,2 =B'2|", " x4 |"},
      {"A/B/ c//d//e/|", " x2 |"},
      {"(3ABC D|", " x3 |"},
      {"A>B C2|", " x4 |"},
      {"[CEG]2 A2|", " x4 |"},
      {"[K:D]A4|[M:3/4]B3|", "[K:D]x4 |[M:3/4]x3 |"},
      {"A4 & B2C2|", "  x4 |"},
      {"\"G\"A4|\"^Fine\"B4|", "\"G\"x4 |\"^Fine\"x4 |"},
      {"|:A4:|1 B4:|2,3 c4|]", "|:x4 :|1 x4 :|2,3 x4 |]"},
      {"[1-2 A4|", "[1-2 x4 |"},
      {"~A4 !trill!B2 {g}c2|", "  x8 |"},
      {"Z4|", "Z4|"},
      {"A4|B4 % the end", "x4 | x4 "},
      {"A/16 B/8|", " x3/16 |"},
      {"_/e2 ^/f2|", " x4 |"},
  };
  // fermata is an out flag that RestLine sets. None of the lines above carries a "!fermata!", so
  // each must leave it false.
  for (const Case& c : cases) {
    bool fermata = false;
    EXPECT_EQ(RestLine(c.music, 1, fermata), c.rests) << c.music;
    EXPECT_FALSE(fermata) << c.music;
  }
  bool fermata = false;
  RestLine("!fermata!A4|", 1, fermata);
  EXPECT_TRUE(fermata);
  EXPECT_TRUE(Aborts([] {
    bool unused = false;
    RestLine("AB h|", 3, unused);
  }));
  EXPECT_EQ(Dialogs().Last().text,
            MessageText("Unexpected character\rh\rin column 4 of line 3 of this tune:\rAB h|"));
}

// Runs in the "addpart/" work folder of MusicToolTest. The score and add-part commands are
// installed after the base SetUp, so the menu items clicked below exist.
class AddPartRealTest : public MusicToolTest {
 protected:
  AddPartRealTest() : MusicToolTest("addpart/") {}
  void SetUp() override {
    MusicToolTest::SetUp();
    InstallScoreCommands();
    InstallAddPartCommands();
  }
};

// The single-voice tunes of the examples with the tunes whose notation the rest
// reader does not know left out.
std::vector<std::string> SingleVoiceTunes(const std::string& file) {
  std::vector<std::string> tunes;
  const std::string text = Crlf(Lf(InstalledFile(file, "abcmidi or abcm2ps")));
  // A tune starts at "X:" at the very start of the text or just after a newline. Text before the
  // first "X:" is never taken as a tune.
  for (size_t at = text.starts_with("X:") ? 0 : text.find("\nX:"); at != std::string::npos;) {
    if (text[at] == '\n') ++at;
    const size_t next = text.find("\nX:", at);
    std::string tune = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // Only tunes with a K: line and neither a V: line nor %%staves are kept, since adding a part
    // assumes a single voice.
    if (tune.find("\nV:") == std::string::npos && tune.find("%%staves") == std::string::npos &&
        tune.find("\nK:") != std::string::npos) {
      tunes.push_back(tune);
    }
    at = next;
  }
  return tunes;
}

// The example folders must be installed. Their .abc files are sorted because directory_iterator
// gives no fixed order, and the sort keeps the runs comparable.
TEST_F(AddPartRealTest, AnotherPartOfRealTunesHasTheBarsOfTheTune) {
  int tried = 0;
  std::vector<std::string> files;
  for (const char* folder :
       {"/usr/share/doc/abcmidi/examples", "/usr/share/doc/abcm2ps/examples"}) {
    ASSERT_TRUE(Installed(folder, "abcmidi and abcm2ps"));
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".abc") files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    for (const std::string& tune : SingleVoiceTunes(file)) {
      SCOPED_TRACE(std::string(file) + "\n" + tune.substr(0, 60));
      std::string withPart;
      Dialogs().Clear();
      // A tune that AddPartTo refuses counts as a failure showing its message, and the loop goes
      // on with the next tune.
      if (Aborts([&] {
            withPart = AddPartTo(tune + "\r\n", false, [](const std::string&) { return true; });
          })) {
        ADD_FAILURE() << Dialogs().Last().text;
        continue;
      }
      // Only tunes that got a part are counted. The check at the end needs at least 10, so the
      // test cannot pass with an empty examples folder.
      ++tried;
      EXPECT_NE(withPart.find("\r\nV:2 treble\r\n"), std::string::npos);
      RunAbc2midi(withPart);
      // ReadList holds abc2midi's messages from the run on the tune with its part. None of them
      // may mention "units instead of".
      for (const std::string& message : ReadList) {
        EXPECT_EQ(message.find("units instead of"), std::string::npos) << message << "\n"
                                                                       << withPart;
      }
      // abcm2ps finds nothing in the tune with its part that it did not find before.
      RunAbcm2ps(tune);
      // Each error is compared from the word "error" onward, so a different prefix before it does
      // not count as a new error.
      std::vector<std::string> before;
      for (const std::string& error : ErrorMessages())
        before.push_back(error.substr(error.find("error")));
      RunAbcm2ps(withPart);
      for (const std::string& error : ErrorMessages()) {
        const std::string text = error.substr(error.find("error"));
        EXPECT_NE(std::find(before.begin(), before.end(), text), before.end()) << error << "\n"
                                                                               << withPart;
      }
    }
  }
  EXPECT_GE(tried, 10);
}

// With the piano flag set, the tune gets a %%staves line joining voices 2 and 3. Voice 1 keeps the
// header fields, the melody and the lyrics, but not the chord names. Voice 2 is a treble line of
// rests, and voice 3 is a bass line that carries the chord names over rests. In 3/4 with L:1/4,
// "GAB|" gives "x3 |".
TEST_F(AddPartRealTest, APianoPartHasThreeVoices) {
  const std::string tune = Crlf(
      "X:1\nT:Air\nM:3/4\nL:1/4\nQ:1/4=90\nK:G\n\"G\"GAB|\"D\"A2B|\nw:la la la la la\n\"G\"G3|]\n");
  const std::string piano =
      AddPartTo(tune + "\r\n", true, [](const std::string&) { return false; });
  EXPECT_NE(piano.find("%%staves 1 {2 3}\r\n%%staffnonote 2    Show empty lines until we're happy "
                       "with it all\r\nK:G\r\n"),
            std::string::npos)
      << piano;
  EXPECT_NE(
      piano.find("V:1\r\nM:3/4\r\nL:1/4\r\nQ:1/4=90\r\nK:G\r\nGAB|A2B|\r\nw:la la la la la\r\n"
                 "V:2 treble\r\nx3 |x3 |\r\nV:3 bass octave=-2\r\n\"G\"x3 |\"D\"x3 |\r\n"),
      std::string::npos)
      << piano;
  RunAbcm2ps(piano);
  EXPECT_TRUE(ErrorMessages().empty()) << piano;
}

// Each refusal must leave the file's text unchanged and the editor unmodified. The queued answers
// (mrNo) reply to questions asked before the refusal comes.
TEST_F(AddPartRealTest, RefusalsLeaveTheDocumentByteForByte) {
  const std::string voices =
      Crlf(Lf(InstalledFile("/usr/share/doc/abcm2ps/examples/voices.abc", "abcm2ps")));
  struct Case {
    const char* item;
    std::string text;
    std::vector<int> answers;
    std::string message;
  } cases[] = {
      {"AddPiano",
       voices.substr(voices.find("X:4"), voices.find("X:5") - voices.find("X:4")),
       {},
       "You cannot add a piano part if there's already more than one voice."},
      {"AddOther",
       Crlf("X:1\nT:A\nK:G\nabc|\nN:Replace by blank line and X field\nT:B\n"),
       {},
       "You need to split this into separate tunes."},
      {"AddOther",
       Crlf("X:1\nT:A\n%%score {1 2}\nK:G\nV:1\nabc|\n"),
       {mrNo},
       "%%staves command says voice for piano right hand is 1"},
      {"AddOther",
       Crlf("X:1\nT:A\nK:G\nabc h|\n"),
       {mrNo},
       "Unexpected character\rh\rin column 5 of line 4 of this tune:\rabc h|"},
  };
  for (const Case& c : cases) {
    Dialogs().Clear();
    const std::string path = folder_ + "refused.abc";
    // The text is written to disk as well as opened, so the document has a real path behind it.
    ASSERT_TRUE(WriteFileBytes(path, c.text));
    TMyRich& editor = OpenDocument(c.text, 0, path);
    editor.SetModified(false);
    IsAbc = true;
    editor.Select(0, editor.TextLength());
    for (int answer : c.answers) Dialogs().Answer(answer);
    EXPECT_FALSE(MainMenu().Click(c.item)) << c.message;
    EXPECT_EQ(Dialogs().Last().text, MessageText(c.message));
    // GetEditorText reads the editor back into CurrentText, so the comparison sees what the editor
    // now holds.
    GetEditorText();
    EXPECT_EQ(CurrentText, c.text);
    EXPECT_FALSE(editor.Modified());
  }
}

}  // namespace
}  // namespace quorrel::test
