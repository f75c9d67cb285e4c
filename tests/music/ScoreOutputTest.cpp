// The score commands on the real abcm2ps and Ghostscript: the PDF or image they
// make from the tune at the caret (or every tune), checked with poppler's tools;
// abcm2ps's messages, filtered and mapped to document lines; the save dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "music/AbcOptions.h"
#include "music/AbcTestSupport.h"
#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/Abcm2psMessages.h"
#include "music/MusicToolTest.h"
#include "music/PlayTunes.h"
#include "music/ReportView.h"
#include "music/SaveAsName.h"
#include "music/ScoreCommands.h"
#include "music/ScoreOutput.h"
#include "music/ScoreText.h"
#include "music/TunePrep.h"
#include "platform/CodePage.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// One small 4/4 tune of two bars.
const char kTune[] = "X:1\nT:Small Tune\nM:4/4\nL:1/8\nK:G\nGABc dedB|dedB dedB|\n";

// Two tunes of different metre and key; the second's title is what the PNG save dialog proposes as
// a name.
const char kTwoTunes[] =
    "X:1\nT:First\nM:4/4\nL:1/8\nK:G\nGABc dedB|\n\nX:2\nT:Second\nM:3/4\nL:1/4\nK:D\nDFA|\n";

// A fault abcm2ps reports with its source line and a caret (line 8 of the tune).
const char kFaultyTune[] =
    "X:1\nT:Faulty\nM:4/4\nL:1/8\nK:G\nGABc dedB|dedB dedB|\nc2ec B2dB|c2A2 A4|\n"
    "[Q:xx]a2 ~~}|\n";

// What a command quoted in a test's shell command must not break out of.
std::string Quoted(const std::string& path) {
  // Single quotes keep spaces and other characters in a path from splitting the shell command.
  return "'" + path + "'";
}

class ScoreOutputTest : public MusicToolTest {
 protected:
  // Every test of this fixture works in a "scores/" folder of its own.
  ScoreOutputTest() : MusicToolTest("scores/") {}
  void SetUp() override {
    MusicToolTest::SetUp();
    InstallScoreCommands();
    // The score PDF of an earlier test is deleted, so a check on it can only see what this test
    // made.
    DeleteWorkFile(AbcPdfFile());
  }

  // pdfinfo's report, whose "Pages:" and page size lines the tests search.
  static std::string PdfInfo(const std::string& pdf) {
    return ProgramOutput("pdfinfo " + Quoted(NativePath(pdf)));
  }
  static std::string PdfText(const std::string& pdf) {
    // -q silences pdftotext's warnings and "-" sends the text to standard output.
    return ProgramOutput("pdftotext -q " + Quoted(NativePath(pdf)) + " -");
  }
};

TEST_F(ScoreOutputTest, ShowScoreAllOfTheSampleFileMakesAPageForEachPageOfTunes) {
  const std::string sample = "/usr/share/doc/abcm2ps/examples/sample.abc";
  const std::string text = InstalledFile(sample, "abcm2ps");
  Open(Lf(text));
  ASSERT_TRUE(MainMenu().Click("ShowScoreAll"));
  EXPECT_TRUE(Dialogs().Texts().empty());
  ASSERT_EQ(opened_, std::vector<std::string>{AbcPdfFile()});
  const std::string info = PdfInfo(AbcPdfFile());
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // The count follows the six characters of "Pages:"; stoi skips the spaces before it.
  EXPECT_GE(std::stoi(info.substr(pages + 6)), 3) << "twelve tunes on several pages";
  EXPECT_FALSE(FileExists(TempAbcFile())) << "the tune file goes once it is set";
}

TEST_F(ScoreOutputTest, PageSizeTurnsBetweenA4AndLetterAndSetsThePaper) {
  Open(kTune);
  struct Case {
    const char* caption;
    const char* size;
  } cases[] = {{PageSizeLetterCaption, "612 x 792 pts (letter)"}, {PageSizeA4Caption, "(A4)"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(MainMenu().Click("PageSize"));
    EXPECT_EQ(MainMenu().Item("PageSize").caption, c.caption);
    PSClick("ShowScore");
    EXPECT_NE(PdfInfo(AbcPdfFile()).find(c.size), std::string::npos) << PdfInfo(AbcPdfFile());
  }
}

TEST_F(ScoreOutputTest, CreatePngSetsTheTuneAtTheCaretWithoutMarginsAndAsksOnlyForTheName) {
  Open(kTwoTunes, 0);
  // The caret goes into the second tune, so only that tune is set.
  CurrentEditor->Select(CurrentEditor->OffsetToPos(OffsetOf("DFA")), 0);
  const std::string png = folder_ + "second";
  Dialogs().AnswerPath(png);
  ASSERT_TRUE(MainMenu().Click("CreatePNG"));
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  const FileDialogCall& call = Dialogs().PathCalls()[0].call;
  EXPECT_TRUE(call.save);
  EXPECT_EQ(call.title, "Save as...");
  // The proposed name is the tune's title plus the image extension, in the folder the dialog
  // opens.
  EXPECT_EQ(Dialogs().PathCalls()[0].path, AddBackslash(call.folder) + "Second.png");
  EXPECT_TRUE(Dialogs().Calls().empty()) << "no question which tunes";
  // rfind with position 0 tests for a prefix: the set text must begin with the image margins.
  EXPECT_EQ(PreparedScoreText.rfind(ImageMargins, 0), 0u);
  EXPECT_EQ(PreparedScoreText.find("T:First"), std::string::npos);
  // The chosen name had no extension, so ".png" is added before the file is made and handed on.
  ASSERT_EQ(opened_, std::vector<std::string>{png + ".png"});
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(png + ".png", bytes));
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes[24], 1) << "one bit a pixel (pngmono)";
}

TEST_F(ScoreOutputTest, CreatePdfAsksWhichTunesAndCancelMakesNothing) {
  Open(kTwoTunes);
  // The question's three buttons answer mrYes for this tune, mrNo for all tunes and mrCancel for
  // neither.
  Dialogs().Answer(mrCancel);
  EXPECT_FALSE(MainMenu().Click("CreatePDF"));
  EXPECT_EQ(Dialogs().Last().text, "What do you want to process?");
  EXPECT_EQ(Dialogs().Last().buttons,
            (std::vector<std::string>{"&This tune", "&All tunes", "Cancel"}));
  EXPECT_TRUE(Dialogs().PathCalls().empty());

  // All tunes, then a cancelled save dialog: nothing shown.
  Dialogs().Answer(mrNo);
  Dialogs().CancelPath();
  EXPECT_FALSE(MainMenu().Click("CreatePDF"));
  EXPECT_TRUE(opened_.empty());

  Dialogs().Answer(mrNo);
  Dialogs().AnswerPath(folder_ + "both.pdf");
  ASSERT_TRUE(MainMenu().Click("CreatePDF"));
  const std::string text = PdfText(folder_ + "both.pdf");
  EXPECT_NE(text.find("First"), std::string::npos) << text;
  EXPECT_NE(text.find("Second"), std::string::npos) << text;
}

TEST_F(ScoreOutputTest, AccentsAndCurlyQuotesOfTheDocumentReachThePdf) {
  // "Café crème" and a right single quote, as Windows-1252 bytes.
  Open("X:1\nT:Caf\xE9 cr\xE8me\nT:Kate\x92s reel\nM:4/4\nL:1/8\nK:G\nGABc dedB|\n");
  PSClick("ShowScore");
  const std::string text = PdfText(AbcPdfFile());
  EXPECT_NE(text.find("Caf\xC3\xA9 cr\xC3\xA8me"), std::string::npos) << text;
  EXPECT_NE(text.find("Kate\xE2\x80\x99s"), std::string::npos) << text;
}

TEST_F(ScoreOutputTest, ShellCharactersInTheDocumentAndOutputNamesAreOnlyCharacters) {
  // If any of these names reached a shell, the touch commands would create x, y, z or w; the loop
  // below looks for them in the working directory and in the folder.
  const std::string odd = folder_ + "a b $(touch x) `touch y`;/";
  fs::create_directories(odd);
  folder_ = odd;
  Open(kTune, 0, "my $(touch z) tune.abc");
  Dialogs().Answer(mrYes);  // this tune
  Dialogs().AnswerPath(odd + "out $(touch w).pdf");
  ASSERT_TRUE(MainMenu().Click("CreatePDF"));
  EXPECT_TRUE(FileExists(odd + "out $(touch w).pdf"));
  for (const char* name : {"x", "y", "z", "w"}) {
    EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_FALSE(fs::exists(folder_ + name)) << name;
  }
}

TEST_F(ScoreOutputTest, OnlyTuneDocumentsAreSet) {
  Open(kTune, 0, "notes.txt");
  // Open marks every document as ABC, so the flag is cleared here to stand for a text file.
  IsAbc = false;
  EXPECT_FALSE(MainMenu().Click("ShowScore"));
  EXPECT_EQ(Dialogs().Last().text, MessageText("Command applies only to ABC files."));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ScoreOutputTest, APdfViewerOfTheSettingGetsThePdfAndOneThatIsMissingIsSaid) {
  Open(kTune);
  // A viewer that notes what it was handed.
  const std::string viewer = folder_ + "viewer";
  const std::string noted = folder_ + "noted";
  // The script writes its first argument with printf '%s', so the noted file holds the path with
  // no newline added.
  ASSERT_TRUE(WriteFileBytes(viewer, "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n"));
  chmod(NativePath(viewer).c_str(), 0755);
  PdfViewerPath = viewer;
  PSClick("ShowScore");
  EXPECT_TRUE(opened_.empty()) << "not the desktop's program";
  // The viewer runs as a separate program, so its note is read only after it has finished.
  WaitForLastProgram();
  std::string handed;
  ASSERT_TRUE(ReadFileBytes(noted, handed));
  EXPECT_EQ(handed, NativePath(AbcPdfFile()));

  PdfViewerPath = folder_ + "no-such-viewer";
  EXPECT_TRUE(Aborts([] { PSClick("ShowScore"); }));
  // The message is the missing viewer's path, a carriage return, then the fixed text.
  EXPECT_EQ(Dialogs().Last().text, MessageText(PdfViewerPath + "\rPDF Viewer not found."));
}

TEST_F(ScoreOutputTest, TheFileHeaderAndSplitMarkerShapeTheTextSet) {
  // A file header before the first tune and a split marker inside it, which the score text turns
  // into a second tune.
  Open(
      "%%scale 0.9\n\nX:1\nT:One\nK:G\nGABc|\nN:Replace by blank line and X field\nT:Two\n"
      "K:D\nDEFG|\n");
  PSClick("ShowScoreAll");
  EXPECT_TRUE(SplitMarkerExpanded);
  // The marker becomes a blank line and a new "X:1" tune, and as a later tune it gets "%%vskip 20"
  // above it.
  EXPECT_NE(PreparedScoreText.find("GABc|\r\n\r\n%%vskip 20\r\nX:1\r\nT:Two"), std::string::npos);
  EXPECT_EQ(PreparedScoreText.find("%%scale 0.75"), std::string::npos)
      << "the header's own scale wins over the codes";
}

}  // namespace
}  // namespace quorrel::test

namespace quorrel::test {
namespace {

// abcm2ps's real messages about a faulty tune, filtered and with document lines.
TEST_F(ScoreOutputTest, TheMessagesOfOneTuneNameTheirDocumentLine) {
  SetAbcOption("ShowErrors", true);
  // The tune below another, so that tool lines and document lines differ.
  Open(std::string(kTune) + "\n" + ReplaceAll(kFaultyTune, "X:1", "X:2", true));
  CurrentEditor->Select(CurrentEditor->OffsetToPos(OffsetOf("T:Faulty")), 0);
  PSClick("ShowScore");
  // A heading, the message, the source excerpt and the caret line under it.
  ASSERT_GE(ReadList.size(), 4u);
  EXPECT_EQ(ReadList[0], "Messages from ABCM2PS");
  EXPECT_EQ(ReadList[1], "15:11: error: Bad character");
  EXPECT_NE(ReadList[2].find("[Q:xx]a2 ~~}|"), std::string::npos);
  EXPECT_NE(ReadList[3].find('^'), std::string::npos);
  // Layout warnings such as "underfull" are filtered out unless ShowAll is set.
  for (const std::string& line : ReadList) {
    EXPECT_EQ(line.find("underfull"), std::string::npos) << line;
  }
  EXPECT_EQ(opened_, std::vector<std::string>{AbcPdfFile()}) << "the score is shown all the same";

  // The viewer's click lands on the fault.
  ASSERT_TRUE(ReportLineClicked(ReadList[1]));
  EXPECT_EQ(CurrentEditor->PosToOffset(CurrentEditor->SelStart()), OffsetOf("~~}|") + 2);
}

TEST_F(ScoreOutputTest, MessagesShowForOneTuneOrWithShowAllOnly) {
  SetAbcOption("ShowErrors", true);
  Open(kFaultyTune);
  // Stale contents prove that setting every tune clears the list.
  ReadList = {"left from before"};
  PSClick("ShowScoreAll");
  // Without ShowAll, setting every tune shows no messages at all.
  EXPECT_TRUE(ReadList.empty());

  SetAbcOption("ShowAll", true);
  PSClick("ShowScoreAll");
  bool underfull = false;
  for (const std::string& line : ReadList)
    underfull = underfull || line.find("underfull") != std::string::npos;
  EXPECT_TRUE(underfull) << "Show all keeps the layout complaints";
  EXPECT_EQ(ReadList[0], "Messages from ABCM2PS");
}

TEST_F(ScoreOutputTest, PlayAndShowScoreKeepsTheScoreMessagesForThePlayReport) {
  SetAbcOption("ShowErrors", true);
  Open(kFaultyTune);
  PSClick("PlayScore");
  ASSERT_GE(ScoreMessages.size(), 2u);
  EXPECT_EQ(ScoreMessages[0], "Messages from ABCM2PS");
  EXPECT_EQ(ScoreMessages[1], "8:11: error: Bad character");
}

TEST(Abcm2psMessagesTest, TheFilterKeepsErrorsWithTheirExcerpt) {
  const std::vector<std::string> read = {
      "8:11: error: Bad character",
      "   8 [Q:xx]a2 ~~}|",
      "                ^",
      "7:17: warning: Line underfull (637pt of 682pt)",
      "9:1: warning: Line too much shrunk",
      "warning: char 1d12b not treated",
      "[cannot compute]:3: error: No note in voice",
      "Output written somewhere",
      "6:2: Error in a capital",
  };
  // Dropped: the underfull and shrunk layout warnings and the line with no place and no error;
  // kept: errors of any case, their excerpt and caret lines, and warnings without a place.
  EXPECT_EQ(FilterAbcm2psMessages(read),
            (std::vector<std::string>{"8:11: error: Bad character", "   8 [Q:xx]a2 ~~}|",
                                      "                ^", "warning: char 1d12b not treated",
                                      "[cannot compute]:3: error: No note in voice",
                                      "6:2: Error in a capital"}));
}

TEST(Abcm2psMessagesTest, TheTextAfterThePlace) {
  struct Case {
    const char* message;
    const char* text;
  } cases[] = {
      {"12:5: error: Bad character", "error: Bad character"},
      {"[past end of tune]:5: warning: x", "warning: x"},
      {"warning: no place", "warning: no place"},
      {"12: error: no column", "12: error: no column"},
      {"a:5: error: not a line", "a:5: error: not a line"},
  };
  // The place is cut only when it is a line number or a bracketed text, followed by a column; any
  // other form is returned whole.
  for (const Case& c : cases) EXPECT_EQ(MessageAfterPlace(c.message), c.text) << c.message;
}

TEST(Abcm2psMessagesTest, TheTuneFileNameAndItsColonAreCut) {
  // The tune file's name and the colon after it are cut from the front; a line holding only the
  // name becomes empty and other lines stay as they are.
  EXPECT_EQ(CutTuneFileName({"/run/q/Quorrel.abc:8:11: error: x", "other", "/run/q/Quorrel.abc"},
                            {"/run/q/Quorrel.abc"}),
            (std::vector<std::string>{"8:11: error: x", "other", ""}));
}

TEST(ScoreTextTest, SplitMarkersBecomeNewTunes) {
  struct Case {
    std::string text;
    std::string expanded;
    bool found;
  } cases[] = {
      {"X:1\r\nabc|\r\nN:Replace by blank line and X field\r\nT:B\r\n",
       "X:1\r\nabc|\r\n\r\nX:1\r\nT:B\r\n", true},
      {"X:1\r\nn:replace BY blank line and x field\r\n", "X:1\r\n\r\nX:1\r\n", true},
      {"X:1\r\nN:Replace by blank line\r\n", "X:1\r\nN:Replace by blank line\r\n", false},
  };
  // The text is changed in place and the result tells whether a marker was found; the marker
  // matches in any case but only as the whole phrase, and each becomes a blank line and "X:1".
  for (Case& c : cases) {
    EXPECT_EQ(ExpandSplitMarkers(c.text), c.found);
    EXPECT_EQ(c.text, c.expanded);
  }
}

TEST(ScoreTextTest, EveryTuneAfterTheFirstGetsSpaceAboveIt) {
  std::string text =
      "%%partsfont * * box\r\nX:1\r\nT:A\r\n\r\nX:2\r\nT:B\r\nN:see X:3\r\n\r\nX:3\r\nT:C";
  // Only X: lines that start a line after the first tune get "%%vskip 20" before them, so "N:see
  // X:3" is left alone; the partsfont wildcards become a named font and size.
  SpaceTunesApart(text);
  EXPECT_EQ(text,
            "%%partsfont Times-Roman 15 box\r\nX:1\r\nT:A\r\n\r\n%%vskip 20\r\nX:2\r\nT:B\r\nN:see "
            "X:3\r\n\r\n%%vskip 20\r\nX:3\r\nT:C");
}

TEST(SaveAsNameTest, TheProposedNameAndTheChosenOne) {
  OpenDocument("X:1\r\n", 0, "/tmp/book.abc");
  struct Case {
    const char* title;
    const char* proposed;
  } cases[] = {
      {"The Kesh Jig", "The_Kesh_Jig.pdf"},
      {"../../etc/passwd", ".._.._etc_passwd.pdf"},
      {"Tab\tand\x01"
       "control",
       "Tab_and_control.pdf"},
      {"", "book.pdf"},
  };
  const std::string folder = TestHome() + "saved/";
  fs::create_directories(folder);
  for (const Case& c : cases) {
    // The proposed name replaces spaces, slashes, tabs and control characters with underscores,
    // and an empty title falls back to the document's base name.
    TuneTitle = c.title;
    Dialogs().AnswerPath(folder + "chosen");
    // The chosen "chosen" has no extension, so ".pdf" is added.
    EXPECT_EQ(AskSaveAsName("PDF|*.pdf", ".pdf"), folder + "chosen.pdf");
    EXPECT_EQ(Dialogs().PathCalls().back().path,
              AddBackslash(Dialogs().PathCalls().back().call.folder) + c.proposed);
  }
  EXPECT_EQ(Dialogs().PathCalls().back().call.folder, folder) << "the folder chosen last";

  // A name with its own extension keeps it; an existing file is kept unless the user agrees.
  ASSERT_TRUE(WriteFileBytes(folder + "old.PDF", "x"));
  Dialogs().AnswerPath(folder + "old.PDF");
  Dialogs().Answer(mrNo);
  // Declining the overwrite gives an empty name, as a cancelled dialog does.
  EXPECT_EQ(AskSaveAsName("PDF|*.pdf", ".pdf"), "");
  EXPECT_EQ(Dialogs().Last().text, "Overwrite existing " + folder + "old.PDF");
  Dialogs().AnswerPath(folder + "old.PDF");
  Dialogs().Answer(mrYes);
  EXPECT_EQ(AskSaveAsName("PDF|*.pdf", ".pdf"), folder + "old.PDF");
  Dialogs().CancelPath();
  EXPECT_EQ(AskSaveAsName("PDF|*.pdf", ".pdf"), "");
}

}  // namespace
}  // namespace quorrel::test
