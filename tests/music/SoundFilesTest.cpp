// The sound files of a tune on the real abc2midi, TiMidity and LAME: their lengths
// read back with sox and mpg123; the programs found on the search path or asked
// for; and an old file that will not go.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "music/SoundFiles.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/MidiFile.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "support/Installed.h"
#include "support/MemoryMainWindow.h"
#include "support/ProgramOutput.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// The fixture sets up settings, an in-memory main window and a player whose sleep hook returns at
// once, so tests never wait on playback. It installs the sound file commands and swaps the shell
// opener for one that only records its targets in opened_. Each test gets a sounds/ folder, and
// the MIDI and WAV work files are deleted so that files left by an earlier test cannot satisfy
// checks such as those after the Lame question.
class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenSettings();
    SetMainWindow(&window_);
    CreatePlayer();
    SetPlayerSleepForTests([](uint32_t) {});
    InstallSoundFileCommands();
    SetShellOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
    folder_ = TestHome() + "sounds/";
    fs::create_directories(folder_);
    DeleteWorkFile(TempMidiFile());
    DeleteWorkFile(TempWavFile());
  }
  void TearDown() override {
    // The window pointer is cleared before window_ is destroyed, so no later code can reach a dead
    // window.
    ResetProcesses();
    SetMainWindow(nullptr);
  }

  // The example is written to disk and opened with the same CRLF bytes, then marked unmodified.
  // The document then matches its file exactly.
  void OpenExample(const std::string& name) {
    const std::string text =
        Lf(InstalledFile("/usr/share/doc/abcmidi/examples/" + name, "abcmidi"));
    const std::string path = folder_ + name;
    ASSERT_TRUE(WriteFileBytes(path, Crlf(text)));
    OpenDocument(Crlf(text), 0, path).SetModified(false);
    IsAbc = true;
  }

  MemoryMainWindow window_;
  std::string folder_;
  std::vector<std::string> opened_;
};

TEST_F(SoundFilesTest, CreateWavRendersTheTuneAtItsLength) {
  OpenExample("coleraine.abc");
  // The answered path has no extension; ".wav" is added to it, as the message and the opened
  // target show.
  const std::string wav = folder_ + "coleraine";
  Dialogs().AnswerPath(wav);
  Dialogs().Answer(mrYes);  // would you like to hear it?
  ASSERT_TRUE(MainMenu().Click("CreateWAV"));
  // TiMidity was found on the search path, and its path is stored in the settings.
  EXPECT_EQ(MainIni->ReadString("System", "Timidity", ""), "/usr/bin/timidity");
  EXPECT_EQ(Dialogs().Last().text, wav + ".wav created.\rWould you like to hear it?");
  EXPECT_EQ(opened_, std::vector<std::string>{wav + ".wav"});
  EXPECT_TRUE(Dialogs().Inputs().empty()) << "TiMidity was found, not asked for";
  ASSERT_FALSE(ReadList.empty());
  EXPECT_EQ(ReadList[0],
            "This is a list of all messages produced by Timidity, not necesssarily "
            "errors.");

  MidiFile midi;
  ASSERT_EQ(midi.Load(TempMidiFile()), MidiLoadResult::Ok);
  // soxi -D prints the duration in seconds. The MIDI file made from the tune gives the reference
  // length in milliseconds.
  const double seconds = std::stod(ProgramOutput("soxi -D '" + wav + ".wav'"));
  // TiMidity lets the last notes ring out after the music's end.
  EXPECT_GE(seconds, midi.LengthMs() / 1000.0);
  EXPECT_LE(seconds, midi.LengthMs() / 1000.0 + 3.0);
}

TEST_F(SoundFilesTest, CreateMp3EncodesTheRenderedTune) {
  OpenExample("coleraine.abc");
  const std::string mp3 = folder_ + "coleraine.mp3";
  Dialogs().AnswerPath(mp3);
  Dialogs().Answer(mrNo);
  ASSERT_TRUE(MainMenu().Click("CreateMP3"));
  EXPECT_EQ(Dialogs().Last().text, mp3 + " created.\rWould you like to hear it?");
  EXPECT_TRUE(opened_.empty());
  // mpg123 -t decodes without playing. The echo runs only if mpg123 exits with success, so the
  // output is "accepted" only for a file it could decode.
  EXPECT_EQ(ProgramOutput("mpg123 -q -t '" + mp3 + "' && echo accepted"), "accepted\n");
  EXPECT_EQ(MainIni->ReadString("System", "Lame", ""), "/usr/bin/lame");
}

TEST_F(SoundFilesTest, WithoutLameTheQuestionComesBeforeAnythingIsRendered) {
  OpenExample("coleraine.abc");
  // With no stored path and PATH set to a folder that holds no lame, the program cannot be found,
  // so the user is asked for it.
  MainIni->WriteString("System", "Lame", "");
  const std::string path = getenv("PATH");
  setenv("PATH", folder_.c_str(), 1);
  Dialogs().CancelText();
  const bool ran = MainMenu().Click("CreateMP3");
  // PATH is restored before any assertion, so a failing check cannot leave the process with the
  // wrong search path.
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(ran);
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].caption, "Lame");
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "Enter path and name of Lame program");
  // Neither work file exists, so the question came before the tune was turned into MIDI or WAV.
  EXPECT_FALSE(FileExists(TempMidiFile()));
  EXPECT_FALSE(FileExists(TempWavFile()));

  // A stored program that has gone is said and forgotten; a wrong answer is asked again.
  MainIni->WriteString("System", "Lame", folder_ + "gone/lame");
  setenv("PATH", folder_.c_str(), 1);
  // The first answer names a missing file and is refused. The second dialog is cancelled, which
  // makes LameProgram abort.
  Dialogs().AnswerText(folder_ + "nor-this");
  Dialogs().CancelText();
  EXPECT_TRUE(Aborts([] { LameProgram(); }));
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(Dialogs().UncentredTexts(),
            (std::vector<std::string>{folder_ + "gone/lame\rdoes not exist.",
                                      folder_ + "nor-this\rdoes not exist."}));
  // The stored path that no longer exists is cleared from the settings.
  EXPECT_EQ(MainIni->ReadString("System", "Lame", ""), "");
}

TEST_F(SoundFilesTest, AnOldCopyThatWillNotGoStopsTheCommand) {
  OpenExample("coleraine.abc");
  const std::string locked = folder_ + "locked/";
  fs::create_directories(locked);
  ASSERT_TRUE(WriteFileBytes(locked + "tune.wav", "old"));
  Dialogs().AnswerPath(locked + "tune.wav");
  Dialogs().Answer(mrYes);  // overwrite it
  {
    // The folder is read-only only inside this block, so the old file can be read and removed
    // afterwards.
    ReadOnlyFolder readOnly(locked);
    ASSERT_TRUE(readOnly.Holds());
    EXPECT_FALSE(MainMenu().Click("CreateWAV"));
  }
  EXPECT_EQ(Dialogs().Last().text,
            MessageText("Error: Could not delete old copy of " + locked + "tune.wav"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(locked + "tune.wav", bytes));
  // The old file is still there with its contents, so the failed command changed nothing on disk.
  EXPECT_EQ(bytes, "old");
}

TEST_F(SoundFilesTest, CreateMidiCopiesTheConvertedTuneOrNothing) {
  OpenExample("coleraine.abc");
  // The status is cleared first, so a "created" left by an earlier action cannot be mistaken for
  // this one.
  ShowStatus("");
  // Cancelling the save dialog still lets the command succeed, but no .mid file is copied into the
  // folder.
  Dialogs().CancelPath();
  ASSERT_TRUE(MainMenu().Click("CreateMIDI"));
  EXPECT_EQ(window_.StatusText(MessagePanel).find("created"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_NE(entry.path().extension(), ".mid") << "nothing copied";
  }

  Dialogs().AnswerPath(folder_ + "coleraine");
  ASSERT_TRUE(MainMenu().Click("CreateMIDI"));
  std::string copy, made;
  ASSERT_TRUE(ReadFileBytes(folder_ + "coleraine.mid", copy));
  ASSERT_TRUE(ReadFileBytes(TempMidiFile(), made));
  // The saved file is a byte-for-byte copy of the MIDI work file.
  EXPECT_EQ(copy, made);
  EXPECT_NE(window_.StatusText(MessagePanel).find(folder_ + "coleraine.mid created."),
            std::string::npos);
}

}  // namespace
}  // namespace quorrel::test
