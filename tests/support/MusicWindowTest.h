#pragma once
// The real main window for the music commands: the desktop's opener replaced by a
// recorder of what it is handed, and the player and our programs ended after
// each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/MyPlayer.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "support/ShownWindowTest.h"
#include "ui/shell/WebForm.h"

namespace quorrel::test {

class MusicWindowTest : public ShownDesktopWindowTest {
 protected:
  using ShownDesktopWindowTest::ShownDesktopWindowTest;

  void SetUp() override {
    ShownDesktopWindowTest::SetUp();
    SetShellOpener([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    Player.CloseDevice();
    ResetProcesses();
    ShownDesktopWindowTest::TearDown();
  }
  // Opens the document as the command line does, without the tune it plays.
  void OpenQuietly(const std::string& name, const std::string& bytes) {
    OpenFile(name, bytes);
    Player.CloseDevice();
    opened.clear();
  }

  std::vector<std::string> opened;
};

}  // namespace quorrel::test
