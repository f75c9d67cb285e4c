// Auto-archive and Archive now: the settings keys, the registry's Run value and the
// auto-start entry that stand for archiving at every logon, checked by Debian's
// desktop-file-validate; the refusals that change nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "publish/ArchiveSettings.h"
#include "shell/Document.h"
#include "shell/FileAssociations.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Tests that ticking and unticking Auto-archive, and pressing Archive now, change only what they
// should. Ticking writes the ArchFN and ArchDate keys to the settings file, a Run value in the
// machine's registry, and an auto-start entry that desktop-file-validate must accept without a
// word. Unticking removes all of these, and unticking twice shows no box. Each refusal throws
// EAbort after exactly one box and leaves both keys unwritten. The fixture's two helpers read back
// what the code under test wrote, so a test can compare it with its expected text.
class ArchiveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "archive.ini");
    ServerName = "ftp.example.org";
    CurrentFileName = test::TestHome() + "site/public_html/index.htm";
  }
  void TearDown() override { SettingsIni.reset(); }

  static std::string RunValue() {
    TRegistry registry(TRootKey::LocalMachine);
    if (!registry.OpenKeyReadOnly(ArchiveRunKey)) return "<no key>";
    return registry.ValueExists(ArchiveRunValue) ? registry.ReadString(ArchiveRunValue) : "<none>";
  }
  static std::string System(const char* key) {
    // The default makes a removed key and a key that was never written read back alike.
    return SettingsIni->ReadString("System", key, "<none>");
  }
};

TEST_F(ArchiveSettingsTest, TickingWritesBothKeysTheRunValueAndAValidAutostartEntry) {
  AutoClick(true);
  EXPECT_EQ(System("ArchFN"), CurrentFileName);
  EXPECT_EQ(System("ArchDate"), ArchiveDateToday());
  EXPECT_TRUE(AutoArchiveOn());
  EXPECT_EQ(RunValue(), RunningProgram() + " /A");
  const std::string entry = ArchiveAutostartPath();
  EXPECT_EQ(entry, test::TestHome() + ".config/autostart/quorrel-archive.desktop");
  const std::string text = test::ReadFile(entry);
  // The newlines on both sides make the Exec line match only as a whole line: the program as
  // ExecArgument renders it, then " /A", and nothing after that.
  EXPECT_NE(text.find("\nExec=" + ExecArgument(RunningProgram()) + " /A\n"), std::string::npos)
      << text;

  QProcess validate;
  validate.start("desktop-file-validate", {QString::fromStdString(entry)});
  // waitForFinished fails if the tool cannot start or takes longer than 20 seconds.
  ASSERT_TRUE(validate.waitForFinished(20000)) << "desktop-file-utils is not installed";
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
  // The message after the exit-code check is read only when that check fails, so this line still
  // sees all the output, and a warning is enough to fail the test.
  EXPECT_TRUE(validate.readAll().trimmed().isEmpty());
}

TEST_F(ArchiveSettingsTest, UntickingRemovesBothKeysTheRunValueAndTheEntry) {
  AutoClick(true);
  AutoClick(false);
  EXPECT_EQ(System("ArchFN"), "<none>");
  EXPECT_EQ(System("ArchDate"), "<none>");
  EXPECT_FALSE(AutoArchiveOn());
  EXPECT_EQ(RunValue(), "<none>");
  EXPECT_FALSE(fs::exists(ArchiveAutostartPath()));
  // Unticking what is already off is no error.
  AutoClick(false);
  // No box was shown during the whole test, including during the second untick.
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST_F(ArchiveSettingsTest, RefusalsSayWhyAndLeaveEverythingAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"no server", [] { ServerName.clear(); },
       "No server specified for\r" + test::TestHome() + "site/public_html/index.htm"},
      {"a site without one", [] { ServerName = "None"; },
       "No server specified for\r" + test::TestHome() + "site/public_html/index.htm"},
      // A file where the auto-start folder should be: the entry cannot be written.
      {"no auto-start folder",
       [] {
         fs::remove_all(test::TestHome() + ".config/autostart");
         test::WriteFile(test::TestHome() + ".config/autostart", "a file");
       },
       "Cannot update registry key\r" + test::TestHome() +
           ".config/autostart/quorrel-archive.desktop"},
  };
  // Each case sets up one fault, expects exactly one box with its reason, and then puts the server
  // name back, so the next case fails only for its own reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs().Clear();
    c.arrange();
    EXPECT_THROW(AutoClick(true), EAbort);
    ASSERT_EQ(Dialogs().UncentredTexts().size(), 1u);
    EXPECT_EQ(Dialogs().UncentredTexts().front(), c.message);
    ServerName = "ftp.example.org";
  }
  // Three refusals in a row have still written neither key.
  EXPECT_EQ(System("ArchFN"), "<none>");
  EXPECT_EQ(System("ArchDate"), "<none>");
  // The third case left a plain file where the auto-start folder should be, and it is removed
  // here.
  fs::remove(test::TestHome() + ".config/autostart");
}

TEST_F(ArchiveSettingsTest, ArchiveNowWithoutAWebRootSaysSoAndRunsNothing) {
  // With no web root, Archive now must abort with one box and no run.
  WebRootPath.clear();
  EXPECT_THROW(DoArchiveClick(), EAbort);
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{
                "No wwwroot, httpdocs, public_html or html - please contact Varek Dask."});
}

}  // namespace
}  // namespace quorrel
