#pragma once
// The real main window over a site of the test folder whose "Data.FTP" names a real
// FTP server on loopback, on-line: for the tests of the commands that move files.
#include <QtCore/qtestsupport_core.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "commands/CompositionRoot.h"
#include "platform/IniFile.h"
#include "publish/Connection.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "support/FtpServer.h"
#include "support/SiteFolder.h"
#include "support/TestWindow.h"
#include "ui/shell/WebForm.h"

namespace quorrel::test {

// Gives the file the modification time (seconds since the epoch).
inline void SetTime(const std::string& path, int64_t seconds) {
  timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class FtpWindowTest : public ::testing::Test {
 protected:
  explicit FtpWindowTest(std::string folder, FtpServerOptions options = {})
      : server_(std::move(options)), folder_(std::move(folder)) {}

  void SetUp() override {
    setenv(ConnectedStateVariable, "1", 1);
    ASSERT_TRUE(server_.Running()) << server_.Problem();
    site_ = SiteTestFolder() + folder_;
    std::filesystem::remove_all(site_);
    std::filesystem::create_directories(site_);
    SettingsIni = std::make_unique<TIniFile>(site_ + "settings.ini");
    form_ = std::make_unique<TWebForm>();
    SetMainWindow(form_.get());
    InstallHandlers();
    AppPhase = PhaseRunning;
    ServerPort = server_.Port();
    WriteServerDetails(site_, server_);
    std::filesystem::create_directories(server_.Root() + "public_html");
    SetOnline(true);
  }
  void TearDown() override {
    ResetConnection();
    EXPECT_TRUE(QTest::qWaitFor([] { return ConnectThreadsRunning() == 0; }, 15000));
    QApplication::processEvents();
    CloseWindows();
    unsetenv(ConnectedStateVariable);
  }
  // The windows a test opened, the main window last.
  virtual void CloseWindows() { CloseTestWindow(form_); }

  // The menu item as the user chooses it; it must be there and enabled.
  void Choose(const char* item) {
    QAction* action = form_->Action(item);
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }

  FtpServer server_;
  std::unique_ptr<TWebForm> form_;
  std::string site_;

 private:
  std::string folder_;
};

}  // namespace quorrel::test
