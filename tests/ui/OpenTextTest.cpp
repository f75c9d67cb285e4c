// Opening files into the real editor control: the working copy the open keeps
// without reading the text back must be the text the control reads out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <fstream>

#include "commands/OpenDocs.h"
#include "platform/IniFile.h"
#include "shell/Documents.h"
#include "shell/MainWindow.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "ui/platform/PlainEdit.h"
#include "ui/platform/TabEditor.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

class OpenTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of a site (not a temporary one): the open asks what it asks there.
    site = (fs::current_path() / ("open-text-" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(site);
    fs::create_directories(site);
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "open-text.ini");
    window = std::make_unique<TWebForm>();
    window->resize(900, 600);
    window->show();
    SetMainWindow(window.get());
    QApplication::processEvents();
    AppPhase = PhaseRunning;
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    CurrentEditor = nullptr;
    window.reset();
    SettingsIni.reset();
    fs::remove_all(site);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(site + name, std::ios::binary) << bytes;
    return site + name;
  }
  // CurrentText as a read-back of the control makes it.
  static std::string ReadBack() {
    std::string text = CurrentEditor->GetText();
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    if (IsHtml) std::erase(text, '\r');
    return text;
  }

  std::string site;
  std::unique_ptr<TWebForm> window;
};

// Every byte but the ones the open repairs (zero, the pseudo-blanks A0 and C2).
std::string OrdinaryBytes() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != 0xA0 && b != 0xC2 && b != '\r' && b != '\n') bytes += static_cast<char>(b);
  }
  return bytes;
}

TEST_F(OpenTextTest, TheWorkingCopyIsTheTextTheControlReadsOut) {
  struct Case {
    const char* name;
    std::string bytes, text;
    bool lfOnly;
  } cases[] = {
      {"crlf.txt", "one\r\ntwo\r\n", "one\r\ntwo\r\n", false},
      {"lf.txt", "one\ntwo", "one\r\ntwo\r\n", true},
      {"mixed.txt", "one\rtwo\r\n\nthree\r", "one\r\ntwo\r\n\r\nthree\r\n", false},
      {"bytes.dat", OrdinaryBytes() + "\r\n" + OrdinaryBytes(),
       OrdinaryBytes() + "\r\n" + OrdinaryBytes() + "\r\n", false},
      {"page.htm", "<HTML>\r\n<Head>\r\n</Head>\r\n<Body>\r\n</Body>\r\n</HTML>",
       "<HTML>\n<Head>\n</Head>\n<Body>\n</Body>\n</HTML>\n", false},
      {"empty.txt", "", "", false},
      {"blank-lines.txt", "\n\n\n", "\r\n\r\n\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenThis(Write(c.name, c.bytes));
    ASSERT_NE(CurrentEditor, nullptr);
    ASSERT_EQ(CurrentFileName, site + c.name);
    EXPECT_EQ(CurrentText, c.text);
    EXPECT_EQ(CurrentText, ReadBack());
    EXPECT_FALSE(DocModified);
    EXPECT_FALSE(CurrentEditor->Modified());
    EXPECT_EQ(CurrentEditor->LfOnlyFile(), c.lfOnly);
  }
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST_F(OpenTextTest, ALineAsLongAsTheLimitMakesTheTextWrapAnywhere) {
  // Wrapping such a line at word boundaries would cost time that grows with the
  // square of its length; anywhere, it grows in step with it.
  struct Case {
    size_t length;
    QTextOption::WrapMode wrap;
  } cases[] = {{10000, QTextOption::WrapAnywhere},
               {9999, QTextOption::WrapAtWordBoundaryOrAnywhere}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // One line of the length amid short ones.
    std::string bytes;
    while (bytes.size() < 300'000) bytes += "A line of a text, with some words in it.\r\n";
    const size_t longAt = bytes.find("\r\n", bytes.size() / 2) + 2;
    bytes.insert(longAt, std::string(c.length, 'x') + "\r\n");
    OpenThis(Write("large" + std::to_string(c.length) + ".txt", bytes));
    ASSERT_NE(CurrentEditor, nullptr);
    EXPECT_EQ(CurrentText, bytes);
    EXPECT_EQ(CurrentText, ReadBack());
    auto* plain = dynamic_cast<TPlainEdit*>(TextControlOf(CurrentEditor));
    ASSERT_NE(plain, nullptr) << "a text sits on the plain-text widget";
    const QTextBlock line =
        plain->document()->findBlock(static_cast<int>(CurrentEditor->OffsetToPos(longAt)));
    EXPECT_EQ(line.length(), static_cast<int>(c.length) + 1);
    EXPECT_EQ(plain->wordWrapMode(), c.wrap);
  }
}

// A page laid out as it opens: the control shows the layout, or the page as loaded
// when the layout stops before writing it, and reads out the working copy either way.
TEST_F(OpenTextTest, APageLaidOutAsItOpensShowsWhatItsWorkingCopyHolds) {
  const std::string head = "<html><head><title>One</title></head><body><h1>One</h1>";
  struct Case {
    const char* name;
    std::string bytes;
    bool laidOut;
  } cases[] = {
      {"condensed.htm", head + "<p>Two</p></body></html>\n", true},
      {"script.htm", head + "<script>if (a < b) {</body></html>\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs().Clear();
    OpenThis(Write(c.name, c.bytes));
    ASSERT_NE(CurrentEditor, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(CurrentText, ReadBack());
    EXPECT_EQ(CurrentText == c.bytes, !c.laidOut) << CurrentText;
    EXPECT_EQ(CurrentText.find("\n<head>") != std::string::npos, c.laidOut);
    EXPECT_FALSE(CurrentEditor->Modified());
  }
}

}  // namespace
}  // namespace quorrel
