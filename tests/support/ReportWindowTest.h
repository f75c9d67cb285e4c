#pragma once
// The real main window on a page of a small site, for the site checks and reports
// started from their menu items: what goes to the desktop's default program is
// recorded instead of opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/StartUp.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "support/SiteFolder.h"
#include "support/TestFiles.h"
#include "ui/shell/WebForm.h"

namespace quorrel::test {

class ReportWindowTest : public ::testing::Test {
 protected:
  explicit ReportWindowTest(std::string folder) : folder_(std::move(folder)) {}

  // Writes the site's files (name, text) and opens the first as the command line
  // opens a page.
  void OpenSite(const std::vector<std::pair<std::string, std::string>>& files) {
    site = SiteTestFolder() + folder_;
    std::filesystem::create_directories(site);
    WriteNoServerDetails(site);
    for (const auto& [name, text] : files) WriteFile(site + name, text);
    form = std::make_unique<TWebForm>();
    SetMainWindow(form.get());
    StartParameters = {site + files.front().first};
    FormActivate();
    ASSERT_EQ(CurrentFileName, site + files.front().first);
    SetShellOpener([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    SetShellOpener(nullptr);
    form.reset();
    SetMainWindow(nullptr);
    CurrentEditor = nullptr;
    std::filesystem::remove_all(SiteTestFolder());
    std::filesystem::remove(DocumentsFolder() + MainIniName);
  }
  // Chooses a menu item, which must be enabled, and lets the screen catch up.
  void Choose(const char* item) {
    QAction* action = form->Action(item);
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }

  std::string site;
  std::unique_ptr<TWebForm> form;
  std::vector<std::string> opened;  // what went to the default program

 private:
  std::string folder_;
};

}  // namespace quorrel::test
