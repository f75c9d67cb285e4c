// Test main of the widget tests: real Qt widgets on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/TestEnvironment.h"
#include "ui/platform/BrowserModuleLoader.h"

int main(int argc, char** argv) {
  quorrel::test::PrepareTestEnvironment();
  // The preview browser's page view draws without a graphics card.
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  quorrel::PrepareBrowserControl();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  quorrel::test::InstallTestListener();
  return RUN_ALL_TESTS();
}
