/*
 * Gives the test process a fresh temporary home with the XDG folders inside it, points the
 * environment and Qt's standard paths there, and installs the scripted dialogs. A listener resets
 * the registered state before each test and fails a test that left scripted answers unused. The
 * test main runs the preparation before building the QApplication.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "commands/CompositionRoot.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {

namespace {

std::string home;
pid_t homeOwner = 0;  // the process that made the home: a forked child leaves it alone

void RemoveHome() {
  // A forked child inherits the atexit handler, and the pid check keeps it from removing the home
  // its parent still uses.
  if (home.empty() || getpid() != homeOwner) return;
  std::error_code error;
  std::filesystem::remove_all(home, error);
}

void MakeDir(const std::string& path) {
  std::filesystem::create_directories(path);
}

class StateListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetAllState();
    Dialogs().Clear();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (Dialogs().UnusedAnswers() > 0) {
      ADD_FAILURE() << Dialogs().UnusedAnswers() << " scripted answer(s) were never asked for";
    }
  }
};

}  // namespace

void PrepareTestEnvironment() {
  char pattern[] = "/tmp/quorrel-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) abort();
  home = std::string(dir) + "/";
  // A run leaves no home behind: thousands of test processes run on one machine.
  if (homeOwner == 0) std::atexit(RemoveHome);
  homeOwner = getpid();
  MakeDir(home + ".config");
  MakeDir(home + ".local/share");
  MakeDir(home + ".cache");
  MakeDir(home + "runtime");
  MakeDir(home + "Documents");
  // The XDG base directory rules ask for the runtime folder to have mode 0700.
  chmod((home + "runtime").c_str(), 0700);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + ".cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "runtime").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home + "Documents").c_str(), 1);
  // An overwrite flag of 0 lets a value already in the environment win, unlike the folders above.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QUORREL_CONNECTED", "1", 0);  // loopback is all the network tests use
  QStandardPaths::setTestModeEnabled(true);
  SetUserDialogs(&Dialogs());
  InstallHooks();
}

const std::string& TestHome() {
  return home;
}

void ResetAllState() {
  ResetRegisteredState();
}

void InstallTestListener() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StateListener);
}

}  // namespace quorrel::test
