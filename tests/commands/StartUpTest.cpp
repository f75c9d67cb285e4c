/*
 * Drives program start-up through FormActivate, with StartParameters set from a list and the
 * settings files written beforehand in the documents folder. The main window is an in-memory one,
 * and help requests are recorded instead of shown. The fixture keeps the working directory and
 * puts it back in TearDown, where it also deletes the site folder and every ".Ini" file in the
 * documents folder. Each test therefore writes its settings, calls Start, and then reads back the
 * window, the menu model, the shell state and the main settings file. Tests that start more than
 * once reset all state and install a window again between rounds.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/StartUp.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Instances.h"
#include "platform/Paths.h"
#include "publish/ArchiveSettings.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/MemoryMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestEnvironment.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainWindow(&window);
    docs = DocumentsFolder();
    site = test::TestHome() + "startsite/";
    fs::create_directories(site);
    SetHelpViewer([this](int context) { helps.push_back(context); });
    startDir = fs::current_path();
  }
  void TearDown() override {
    SetHelpViewer(nullptr);
    fs::current_path(startDir);
    fs::remove_all(site);
    // Only the extension ".Ini", spelled exactly so, is removed, which deletes both the main
    // settings file and any set files that a test made.
    for (const auto& entry : fs::directory_iterator(docs)) {
      if (entry.path().extension() == ".Ini") fs::remove(entry.path());
    }
  }

  // One value in a settings file of the documents folder.
  void Ini(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value) {
    TIniFile(docs + file).WriteString(section, key, value);
  }
  // The file is written in binary mode, so CRLF line ends reach the disk exactly as given.
  std::string Write(const std::string& name, const std::string& text = "text\r\n") {
    std::ofstream(site + name, std::ios::binary) << text;
    return site + name;
  }
  void Start(std::vector<std::string> parameters) {
    StartParameters = std::move(parameters);
    FormActivate();
  }
  std::string Main(const std::string& section, const std::string& key) {
    return TIniFile(docs + "Quorrel.Ini").ReadString(section, key, "<none>");
  }
  // A message may be recorded either raw or as MessageText formats it, so both forms are accepted.
  bool Shown(const std::string& text) {
    for (const auto& t : test::Dialogs().Texts()) {
      if (t == text || t == MessageText(text)) return true;
    }
    return false;
  }

  test::MemoryMainWindow window;
  std::string docs, site;
  std::vector<int> helps;
  fs::path startDir;
};

// A first run asks nothing. It stores the version and the running flag, opens help context 10200,
// and places the window at fixed defaults.
TEST_F(StartUpTest, FirstRunWithoutSettings) {
  Start({});
  EXPECT_TRUE(test::Dialogs().Calls().empty()) << "no question on a first run";
  EXPECT_EQ(window.TabCount(), 0);
  EXPECT_EQ(Main("System", "Version"), QUORREL_VERSION);
  EXPECT_EQ(Main("System", "Running"), "1");
  EXPECT_EQ(helps, std::vector<int>{10200});
  EXPECT_TRUE(MainMenu().Checked("CheckRefs"));
  EXPECT_EQ(AppPhase, 1);
  EXPECT_EQ(window.SplashState(), test::MemoryMainWindow::Splash::Closed);
  EXPECT_TRUE(window.PlacementSet());
  TWindowPlacement p = window.Placement();
  EXPECT_EQ(std::vector<int>({p.left, p.top, p.right, p.bottom, p.showCmd}),
            std::vector<int>({0, 200, 950, 700, 3}));
  EXPECT_FALSE(MainMenu().Item("ABCMenu").visible);
  for (int n = 0; n < 10; ++n) EXPECT_FALSE(MainMenu().Item("Recent" + std::to_string(n)).visible);
  EXPECT_EQ(MainMenu().Item("SaveStyle").items.size(), 10u);
  EXPECT_EQ(DefaultTunePath, docs + "Default.abc");
  EXPECT_EQ(AbcCodesPath, docs + "ABCCodes.txt");
  // Only the first activation starts the program. A second call must open no further help.
  FormActivate();  // later activations do nothing
  EXPECT_EQ(helps.size(), 1u);
}

TEST_F(StartUpTest, VersionCheck) {
  // An older stored version opens help 12000 once and is replaced by the current version.
  Ini("Quorrel.Ini", "System", "Version", "1.5");
  Start({});
  EXPECT_EQ(helps, std::vector<int>{12000});
  EXPECT_EQ(Main("System", "Version"), QUORREL_VERSION);
}

TEST_F(StartUpTest, SameVersionOpensNoHelp) {
  Ini("Quorrel.Ini", "System", "Version", QUORREL_VERSION);
  Start({});
  EXPECT_TRUE(helps.empty());
}

// Versions compare number by number, not as text. In "1.921" against "1.1000", 921 is less than
// 1000, so the result is negative. An empty version is lowest, and an extra field ranks higher.
TEST(StartUp, VersionsCompareFieldByField) {
  struct Case {
    std::string a, b;
    int sign;
  } cases[] = {
      {"", "1.921", -1},       {"1.921", "1.921", 0}, {"1.5", "1.921", -1},
      {"1.921", "1.1000", -1}, {"2.0", "1.999", 1},   {"1.921", "1.921.1", -1},
  };
  for (const auto& c : cases) {
    int result = CompareVersions(c.a, c.b);
    // Only the sign of the result is checked; its size is free.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(StartUp, DefaultTuneText) {
  // The year passed in goes into the C: line. The rest of the tune is fixed text with CRLF line
  // ends.
  EXPECT_EQ(
      DefaultTune(2026),
      "X:?\r\nT:?\r\nC:Varek Dask, 2026\r\nL:1/4\r\nM:2/2\r\nR:\r\nQ:1/2=112\r\nK:G\r\nP:A\r\n"
      "|: \r\n :|\r\nP:B\r\n|: \r\n :|\r\n\r\n");
}

// The outside file optimiser: the user's own, named in [System] "Optimiser", when it
// is on disk; else our script beside the program, whether it is installed or not.
TEST_F(StartUpTest, TheOptimiserIsTheFirstCandidateOnDisk) {
  const std::string recorder = Write("record-args", "#!/bin/sh\necho \"$@\" >> \"$0.log\"\n");
  // owner_all includes the execute bit, so the script counts as a runnable optimiser.
  fs::permissions(recorder, fs::perms::owner_all);
  const std::string ours = ExecutableDir() + OptimiserScriptName;
  struct Case {
    const char* what;
    std::string key;
    std::string chosen;
  } cases[] = {
      {"the user's script", recorder, recorder},
      {"no key", "", ours},
      {"a key naming nothing", site + "gone", ours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset state and a new main settings file holding the current
    // version, so only the Optimiser key differs.
    test::ResetAllState();
    SetMainWindow(&window);
    fs::remove(docs + "Quorrel.Ini");
    Ini("Quorrel.Ini", "System", "Version", QUORREL_VERSION);
    if (!c.key.empty()) Ini("Quorrel.Ini", "System", "Optimiser", c.key);
    Start({});
    EXPECT_EQ(OptimiserPath, c.chosen);
  }
}

// A stored Running of "1" means the last run did not exit properly. Answering Yes starts with no
// tabs, and Running is set again for the run now under way.
TEST_F(StartUpTest, UncleanExitOffersToStartWithNoFiles) {
  std::string path = Write("a.htm");
  Ini("Quorrel.Ini", "System", "Running", "1");
  Ini("Quorrel.Ini", "Files", "1", path + "|0");
  test::Dialogs().Answer(mrYes);
  Start({});
  EXPECT_EQ(test::Dialogs().Last().text,
            "Quorrel did not terminate properly.  Start with no files open?");
  EXPECT_EQ(window.TabCount(), 0) << "the last documents are not reopened";
  EXPECT_EQ(Main("System", "Running"), "1");
}

TEST_F(StartUpTest, UncleanExitAnsweredNoReopensTheDocuments) {
  std::string path = Write("a.htm");
  Ini("Quorrel.Ini", "System", "Running", "1");
  Ini("Quorrel.Ini", "Files", "1", path + "|0");
  test::Dialogs().Answer(mrNo);
  Start({});
  EXPECT_EQ(window.TabCount(), 1);
}

TEST_F(StartUpTest, ASecondInstanceAsksNoCrashQuestion) {
  std::string path = Write("a.htm");
  Ini("Quorrel.Ini", "System", "Running", "1");
  Ini("Quorrel.Ini", "Files", "1", path + "|0");
  // The first instance, still running, in a process of its own.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t first = fork();
  if (first == 0) {
    RegisterInstance("/x/b.htm - Quorrel v. " QUORREL_VERSION);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(go[0], &c, 1) != 1) _exit(3);
    UnregisterInstance();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // With another instance registered, the stored running flag does not trigger the crash question,
  // and the last documents are reopened.
  Start({});
  EXPECT_TRUE(test::Dialogs().Calls().empty());
  EXPECT_EQ(window.TabCount(), 1);
  // Releasing the child lets it unregister and exit; waitpid reaps it so no zombie outlives the
  // test.
  ASSERT_EQ(write(go[1], &c, 1), 1);
  waitpid(first, nullptr, 0);
}

// Named files on the command line skip the crash check, so Running is never written and stays
// absent.
TEST_F(StartUpTest, ParametersSkipTheCrashCheck) {
  std::string path = Write("a.htm");
  Start({path});
  EXPECT_EQ(Main("System", "Running"), "<none>");
  EXPECT_TRUE(StartedWithParameters);
  EXPECT_EQ(window.TabCount(), 1);
  EXPECT_FALSE(window.Minimised()) << "an absolute path is a name, not a switch";
  EXPECT_EQ(window.SplashState(), test::MemoryMainWindow::Splash::Closed);
}

TEST_F(StartUpTest, SetFileChosenWithL) {
  std::string path = Write("a.htm");
  Ini("Work.Ini", "Files", "1", path + "|0");
  Start({"/L", "Work"});
  EXPECT_EQ(SettingsIni->FileName(), docs + "Work.Ini");
  EXPECT_EQ(window.TabCount(), 1) << "the set's documents";
  EXPECT_EQ(CurrentSetName, "Work");
  EXPECT_EQ(window.StatusText(MessagePanel), "  Set: Work");
  EXPECT_FALSE(window.Minimised());
}

TEST_F(StartUpTest, MissingSetFileFallsBackToTheStandardSettings) {
  // The lower-case switch is accepted too. A missing set file is reported, nothing is created, and
  // the standard settings stay in use.
  Start({"/l", "Nothing"});
  EXPECT_TRUE(Shown("Error: File " + docs + "Nothing.Ini not found."));
  EXPECT_EQ(SettingsIni->FileName(), MainIni->FileName());
  EXPECT_EQ(CurrentSetName, "");
  EXPECT_FALSE(FileExists(docs + "Nothing.Ini")) << "no set file is made from it";
  EXPECT_EQ(AppPhase, 1);
}

TEST_F(StartUpTest, ASetWithoutDocumentsIsGivenUp) {
  // ThisSet names a set whose file lists no documents. The set's name is dropped, but its settings
  // are still read, so Zoom 120 checks Z120.
  Ini("Quorrel.Ini", "System", "ThisSet", "Empty");
  Ini("Empty.Ini", "System", "Zoom", "120");
  Start({});
  EXPECT_EQ(CurrentSetName, "");
  EXPECT_TRUE(MainMenu().Checked("Z120")) << "the set's settings were read";
}

TEST_F(StartUpTest, NamesAreJoinedAndSeparated) {
  Write("My Page.htm");
  Write("other.css", "body {}\r\n");
  fs::current_path(site);
  // Plain words are joined with blanks into one name, and "/" separates names. "My" and "Page.htm"
  // open "My Page.htm", and the last name becomes the current document.
  Start({"My", "Page.htm", "/", "other.css"});
  EXPECT_EQ(StartFolder, site);
  EXPECT_EQ(window.Captions(), (std::vector<std::string>{"My Page.htm", "other.css"}));
  EXPECT_EQ(CurrentFileName, site + "other.css");
  EXPECT_EQ(window.Caption(), site + "other.css - Quorrel v. " QUORREL_VERSION ", 16-Jun-26");
  EXPECT_TRUE(window.TabsVisible());
  EXPECT_FALSE(DocModified);
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(StartUpTest, FindTextAfterTheNames) {
  Write("a.txt", "one\r\ntwo\r\nneedle\r\n");
  fs::current_path(site);
  // The search ignores case. The expected position of 8 counts each CRLF as one character ("one"
  // plus break is 4, "two" plus break is 4). The find text is cleared once used.
  Start({"a.txt", "/f", "NEEDLE"});
  EXPECT_EQ(CurrentEditor->SelStart(), 8u);
  EXPECT_EQ(StartFindText, "");
}

TEST_F(StartUpTest, AMissingNamedFileIsReportedAndTheStartGoesOn) {
  Write("b.txt");
  fs::current_path(site);
  Start({"missing.htm", "/", "b.txt"});
  EXPECT_TRUE(Shown("File not found:\r" + site + "missing.htm"));
  // The missing document's tab stays, empty and unchanged, to be written in.
  EXPECT_EQ(window.Captions(), (std::vector<std::string>{"missing.htm", "b.txt"}));
  EXPECT_EQ(AppPhase, 1);
}

TEST_F(StartUpTest, SwitchesThatEndTheProgram) {
  // Each case gives the parameters, the message expected and whether that message is a question.
  // Questions carry help context 10010 and are answered OK.
  struct Case {
    std::vector<std::string> parameters;
    std::string message;
    bool question;
  } cases[] = {
      {{"/X", "a.htm"}, "Invalid command-line parameters:\r /X a.htm", true},
      {{"/T"}, "You need \"quotes\" round the whole paramater string.", false},
      {{"/A"}, "Auto-archive names no file ([System] ArchFN).", false},
      {{"/T Kesh"}, "\"|\" not found in Parameter", true},
  };
  for (const auto& c : cases) {
    test::ResetAllState();
    test::Dialogs().Clear();
    test::MemoryMainWindow w;
    SetMainWindow(&w);
    if (c.question) test::Dialogs().Answer(mrOk);
    Start(c.parameters);
    EXPECT_TRUE(Shown(c.message)) << c.parameters[0];
    if (c.question) {
      EXPECT_EQ(test::Dialogs().Last().helpContext, 10010);
    }
    EXPECT_TRUE(w.Terminated()) << c.parameters[0];
    EXPECT_TRUE(ProgramEnding);
    EXPECT_EQ(AppPhase, 0) << "the start stops";
    EXPECT_TRUE(w.Minimised()) << "a switch starts the window minimised";
    EXPECT_NE(w.SplashState(), test::MemoryMainWindow::Splash::Shown);
  }
}

// "/Q" cleans the site of the document it names (the site's folder, found from its
// "Data.FTP"), titled "QDel", and ends; "/A" on a day it already archived ends at once.
TEST_F(StartUpTest, QuickDeleteAndArchiveSwitchesRunOnceAndEnd) {
  test::WriteNoServerDetails(site);
  Write("page.htm");
  Write("page.htm.Bak");
  fs::create_directories(site + "sub");
  Write("sub/x.~tmp");
  // "/Q" with a file deep in the site cleans from the site's top folder, found through its server
  // details, and leaves ordinary pages in place.
  Start({"/Q", site + "sub/x.~tmp"});
  EXPECT_FALSE(fs::exists(site + "page.htm.Bak")) << "the whole site, not the named folder";
  EXPECT_FALSE(fs::exists(site + "sub/x.~tmp"));
  EXPECT_TRUE(fs::exists(site + "page.htm"));
  EXPECT_EQ(window.Caption(), "QDel");
  EXPECT_TRUE(window.Minimised());
  EXPECT_TRUE(window.Terminated());
  EXPECT_TRUE(test::Dialogs().Calls().empty());

  test::ResetAllState();
  test::MemoryMainWindow again;
  SetMainWindow(&again);
  // With ArchDate set to today, "/A" ends at once without archiving, so the caption never becomes
  // "Archive".
  Ini("Quorrel.Ini", "System", "ArchDate", ArchiveDateToday());
  Ini("Quorrel.Ini", "System", "ArchFN", site + "page.htm");
  Start({"/A"});
  EXPECT_TRUE(again.Terminated());
  EXPECT_NE(again.Caption(), "Archive") << "archived today already: nothing runs";
  EXPECT_TRUE(test::Dialogs().Calls().empty());
  SetMainWindow(&window);
}

// A binary file gets the question the Open dialog asks before its text, cut at the
// first zero byte, can be saved over it.
TEST_F(StartUpTest, ABinaryFileNamedOnTheCommandLineIsQuestionedAsInTheOpenDialog) {
  std::string bytes(
      "\x7F"
      "ELF\x02\x01\x01",
      7);
  // The zero byte is added as a one-character string, since a literal would end there. The 4000
  // bytes after it make the read size disagree with the file size.
  bytes += std::string(1, '\0') + std::string(4000, 'x');
  Write("prog", bytes);
  fs::current_path(site);
  test::Dialogs().Answer(mrNo);
  Start({"prog"});
  EXPECT_TRUE(Shown("File size discrepancy.  Use slow read?"));
}

TEST_F(StartUpTest, TheDocumentsOfTheLastRunAreReopened) {
  std::string a = Write("a.txt"), b = Write("b.txt", "0123456789\r\n"), c = Write("c.txt");
  Ini("Quorrel.Ini", "Files", "1", a + "|0");
  // Entries for Content, a web address and a file in the temporary folder are skipped. Key 7 is
  // missing, so key 8 is never read, leaving three tabs.
  Ini("Quorrel.Ini", "Files", "2", "Content|5");
  Ini("Quorrel.Ini", "Files", "3", "http://example.com/x.htm|0");
  Ini("Quorrel.Ini", "Files", "4", TempFolder() + "t.txt|0");
  Ini("Quorrel.Ini", "Files", "5", b + "|4");
  Ini("Quorrel.Ini", "Files", "6", c + "|0");
  Ini("Quorrel.Ini", "Files", "8", a + "|0");  // after a missing key: not read
  // System File names b, so b's tab is active and its stored offset of 4 becomes the selection
  // start.
  Ini("Quorrel.Ini", "System", "File", b);
  std::ofstream(TempFolder() + "t.txt") << "temp\r\n";
  Start({});
  EXPECT_EQ(window.Captions(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(window.ActiveTab(), 1) << "the document active at the last exit";
  EXPECT_EQ(CurrentFileName, b);
  EXPECT_EQ(CurrentEditor->SelStart(), 4u);
  // The current folder follows the active document.
  EXPECT_EQ(CurrentFolder, site);
}

TEST_F(StartUpTest, TheFirstTabIsActiveWhenTheLastOneIsUnknown) {
  std::string a = Write("a.txt"), b = Write("b.txt");
  Ini("Quorrel.Ini", "Files", "1", a + "|0");
  Ini("Quorrel.Ini", "Files", "2", b + "|0");
  Start({});
  EXPECT_EQ(window.ActiveTab(), 0);
}

TEST_F(StartUpTest, RecentMenuFromClosedDocuments) {
  std::string a = Write("a.htm", "<HTML>\r\n<Head>\r\n</Head>\r\n<Body>\r\n</Body>\r\n</HTML>\r\n");
  std::string longName = Write("averyveryverylongname123.htm");
  std::string amp = Write("R&D.htm");
  // Captions take the form "&n  name". Key 1 is absent, so Recent1 stays hidden. A long name is
  // cut to 18 characters plus "...", and '&' is doubled so that it shows as itself.
  Ini("Quorrel.Ini", "Closed", "0", a + "|3");
  Ini("Quorrel.Ini", "Closed", "2", longName + "|0");
  Ini("Quorrel.Ini", "Closed", "3", amp + "|0");
  Start({});
  TMenuModel& menu = MainMenu();
  EXPECT_EQ(menu.Item("Recent0").caption, "&0  a.htm");
  EXPECT_EQ(menu.Item("Recent0").hint, a);
  EXPECT_EQ(menu.Item("Recent0").helpContext, 21500);
  EXPECT_TRUE(menu.Item("Recent0").visible);
  EXPECT_FALSE(menu.Item("Recent1").visible);
  EXPECT_EQ(menu.Item("Recent2").caption, "&2  averyveryverylongn...");
  EXPECT_EQ(menu.Item("Recent3").caption, "&3  R&&D.htm");
  EXPECT_EQ(menu.Item("Recent9").tag, 9);
  // Clicking the entry reopens the file with the offset stored after its '|', which here is 3.
  EXPECT_TRUE(menu.Click("Recent0"));
  EXPECT_EQ(window.Captions(), std::vector<std::string>{"a.htm"});
  EXPECT_EQ(CurrentEditor->SelStart(), 3u);
}

TEST_F(StartUpTest, NamesOutsideAsciiComeBackFromTheFilesListAndTheRecentMenu) {
  // Spelled in Windows-1252, as the program and its settings hold them.
  const std::string folder = site + "Ordner \xE4/";
  const std::string path = folder + "caf\xE9 \xFC.txt";
  // The names are held in Windows-1252. NativePath turns them into the form the file system uses,
  // so the file really exists under those names.
  fs::create_directories(NativePath(folder));
  std::ofstream(NativePath(path), std::ios::binary) << "0123456789\r\n";
  Ini("Quorrel.Ini", "Files", "1", path + "|4");
  Start({});
  ASSERT_EQ(window.Captions(), std::vector<std::string>{"caf\xE9 \xFC.txt"});
  EXPECT_EQ(CurrentFileName, path);
  EXPECT_EQ(CurrentEditor->GetText(), "0123456789\r\n");
  EXPECT_EQ(CurrentEditor->SelStart(), 4u);
  EXPECT_EQ(window.StatusText(InfoPanel).find("Not found"), std::string::npos)
      << window.StatusText(InfoPanel);
  // The status bar must find the file and report its 12 bytes: ten digits plus CR and LF.
  EXPECT_NE(window.StatusText(InfoPanel).find("12 B"), std::string::npos)
      << window.StatusText(InfoPanel);

  // Closed, it is the first recent document, and the menu opens it again.
  CurrentEditor->Select(6, 0);
  // Closing with the selection at 6 stores "|6" in Closed. Reopening still selects 4, because the
  // Files entry is read first.
  ASSERT_TRUE(MainMenu().Click("CloseTab"));
  EXPECT_TRUE(window.Captions().empty());
  EXPECT_EQ(MainMenu().Item("Recent0").hint, path);
  EXPECT_EQ(SettingsIni->ReadString("Closed", "0", ""), path + "|6");
  ASSERT_TRUE(MainMenu().Click("Recent0"));
  EXPECT_EQ(window.Captions(), std::vector<std::string>{"caf\xE9 \xFC.txt"});
  EXPECT_EQ(CurrentEditor->GetText(), "0123456789\r\n");
  EXPECT_EQ(CurrentEditor->SelStart(), 4u) << "[Files] still names it, and comes first";
  EXPECT_TRUE(test::Dialogs().Calls().empty()) << test::Dialogs().Last().text;
}

TEST_F(StartUpTest, InconsistentOptionsAreMadeConsistent) {
  // Condense on with DelBlanks off is inconsistent. Start-up reports it and switches DelBlanks on.
  Ini("Quorrel.Ini", "System", "Condense", "1");
  Ini("Quorrel.Ini", "System", "DelBlanks", "0");
  MainMenu().SetChecked("DelBlanks", false);
  Start({});
  EXPECT_TRUE(Shown(
      "Inconsistent settings: Condense on upload but not Delete blank lines.\rSwitching on Delete "
      "blank lines."));
  EXPECT_TRUE(MainMenu().Checked("DelBlanks"));
}

TEST_F(StartUpTest, ReferenceChecksOffAreQuestioned) {
  for (int answer : {mrYes, mrNo}) {
    test::ResetAllState();
    test::Dialogs().Clear();
    SetMainWindow(&window);
    fs::remove(docs + "Quorrel.Ini");  // no unclean exit left by the round before
    // With reference checks off, start-up asks under help 100600. Yes turns them on and No leaves
    // them off.
    Ini("Quorrel.Ini", "System", "CheckRefs", "0");
    MainMenu().SetChecked("CheckRefs", false);
    test::Dialogs().Answer(answer);
    Start({});
    EXPECT_EQ(test::Dialogs().Last().text,
              "You are not asking for references to be checked.  Won't you change your mind?");
    EXPECT_EQ(test::Dialogs().Last().helpContext, 100600);
    EXPECT_EQ(MainMenu().Checked("CheckRefs"), answer == mrYes);
  }
}

TEST_F(StartUpTest, WindowPlacementAndTabRows) {
  Ini("Quorrel.Ini", "System", "Left", "10");
  Ini("Quorrel.Ini", "System", "Top", "20");
  Ini("Quorrel.Ini", "System", "Right", "300");
  Ini("Quorrel.Ini", "System", "Bottom", "400");
  // A ShowCmd of 2 is stored, yet the window starts with 3; the other bounds are kept as given. A
  // TabWidth of 12 turns on multi-row tabs.
  Ini("Quorrel.Ini", "System", "ShowCmd", "2");
  Ini("Quorrel.Ini", "System", "TabWidth", "12");
  Start({});
  TWindowPlacement p = window.Placement();
  EXPECT_EQ(std::vector<int>({p.left, p.top, p.right, p.bottom, p.showCmd}),
            std::vector<int>({10, 20, 300, 400, 3}))
      << "a window stored minimised starts maximised";
  EXPECT_EQ(TabWidth, 12);
  EXPECT_TRUE(window.MultiRow());
}

TEST_F(StartUpTest, LargeFontsOnANarrowScreen) {
  // FontScale is set to 5 on an 800-pixel screen to get the warning. It is put back to 4
  // afterwards, so later tests see the usual scale.
  FontScale = 5;
  window.SetScreenWidth(800);
  Start({});
  EXPECT_TRUE(Shown("Large fonts need higher resolution"));
  FontScale = 4;
}

}  // namespace
}  // namespace quorrel
