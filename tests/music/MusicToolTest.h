#pragma once
// The fixture of the tests that run the real music programs on a current tune
// document: a settings file, a folder of the test's own, and the desktop's opener
// replaced by a recorder of what it is handed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "shell/ShellState.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {

class MusicToolTest : public ::testing::Test {
 protected:
  explicit MusicToolTest(std::string folder) : folderName_(std::move(folder)) {}
  void SetUp() override {
    OpenSettings();
    SetShellOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
    folder_ = TestHome() + folderName_;
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { ResetProcesses(); }

  // The text (written with "\n") becomes the current, saved ABC document.
  void Open(const std::string& text, size_t caret = 0, const std::string& name = "Tunes.abc") {
    const std::string path = folder_ + name;
    ASSERT_TRUE(WriteFileBytes(path, Crlf(text)));
    OpenDocument(Crlf(text), caret, path).SetModified(false);
    IsAbc = true;
  }

  std::string folder_;
  std::vector<std::string> opened_;

 private:
  std::string folderName_;
};

}  // namespace quorrel::test
