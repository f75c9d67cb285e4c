// Create WAV and Create MP3 in the real window with the real progress box: a
// render that is cancelled ends our converter at once and leaves no part of its
// file; one that runs to its end leaves no box behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <string>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/Settings.h"
#include "support/MusicWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/shell/ProgBox.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

const char kTune[] = "X:1\r\nT:Render\r\nM:4/4\r\nL:1/8\r\nK:G\r\nGABc dedB|dedB dedB|\r\n";

// Stands in for a converter on a very long tune: writes the start of its output
// (after "-o", else its last argument, as LAME takes it), then runs for half a minute.
const char kSlowConverter[] =
    "#!/bin/sh\n"
    "out=\"\"; prev=\"\"\n"
    "for a in \"$@\"; do if [ \"$prev\" = \"-o\" ]; then out=\"$a\"; fi; prev=\"$a\"; done\n"
    "if [ -z \"$out\" ]; then for a in \"$@\"; do out=\"$a\"; done; fi\n"
    "printf 'RIFF' > \"$out\"\n"
    "exec sleep 30\n";

class SoundFilesEndToEndTest : public test::MusicWindowTest {
 protected:
  SoundFilesEndToEndTest() : MusicWindowTest("sound-files/") {}
  void SetUp() override {
    MusicWindowTest::SetUp();
    box_ = CreateProgBox();
    slow_ = site + "slow-converter";
    test::WriteFile(slow_, kSlowConverter);
    ASSERT_EQ(chmod(slow_.c_str(), 0755), 0);
  }
  void TearDown() override {
    delete box_;
    MusicWindowTest::TearDown();
  }

  TProgBox* box_ = nullptr;
  std::string slow_;
};

TEST_F(SoundFilesEndToEndTest, CancelEndsTheConverterAndRemovesItsPartOfAFile) {
  OpenQuietly("render.abc", kTune);
  struct Case {
    const char* item;
    const char* slowProgram;  // the setting that names the stand-in
    const char* output;
  } cases[] = {
      {"CreateWAV", "Timidity", "render.wav"},
      {"CreateMP3", "Lame", "render.mp3"},  // TiMidity renders, LAME is stopped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    MainIni->WriteString("System", "Timidity", "");
    MainIni->WriteString("System", "Lame", "");
    MainIni->WriteString("System", c.slowProgram, slow_);
    const std::string output = site + c.output;
    Dialogs().AnswerPath(output);
    int64_t pid = 0;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
      if (pid != 0 || !box_->isVisible() || !fs::exists(output)) return;
      pid = LastStartedPid();
      Dialogs().Answer(mrYes);  // "Cancel the run?"
      box_->CancelBtn()->click();
    });
    press.start();
    Trigger(c.item);
    press.stop();

    ASSERT_NE(pid, 0) << "the box showed while the converter ran";
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), -1) << "the converter was ended";
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(Dialogs().Last().text, "Creation of " + output + " was cancelled.");
    EXPECT_FALSE(box_->isVisible());
    EXPECT_TRUE(opened.empty()) << "nothing is offered to hear";
    EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
  }

  // A render that ends by itself takes its box away and offers the file.
  MainIni->WriteString("System", "Timidity", "");
  const std::string wav = site + "whole.wav";
  Dialogs().AnswerPath(wav);
  Dialogs().Answer(mrNo);  // "Would you like to hear it?"
  Trigger("CreateWAV");
  EXPECT_EQ(Dialogs().Last().text, wav + " created.\rWould you like to hear it?");
  EXPECT_GT(fs::file_size(wav), 44u);
  EXPECT_FALSE(box_->isVisible());
}

}  // namespace
}  // namespace quorrel
