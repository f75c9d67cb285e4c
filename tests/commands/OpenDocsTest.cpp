/*
 * Tests opening documents: the New items, Open, Reload, Open Raw, Copy from and recent items, the
 * tab limit, each tab's Documents record, and the checks made while a file is read (missing file,
 * zero bytes, UTF-8 and UTF-16 text, scrambled, binary, RTF and read-only files). Each test runs
 * on an in-memory main window with a fresh site folder outside the temporary folders and its own
 * settings file. The shell opener only records its targets, so no program is started. Scripted
 * dialogs take answers queued before the action and record every box shown, which the tests then
 * read back. Page, PageLf and WithCrLf build the texts that the working copy and editor are
 * expected to hold.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/OpenDocs.h"
#include "commands/OpenSteps.h"
#include "commands/StartUp.h"
#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/Backups.h"
#include "shell/Closing.h"
#include "shell/Documents.h"
#include "shell/DocumentsOpen.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Scrambled.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/MemoryMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "validate/ValUnit.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Reads the whole file in binary mode, so CR LF pairs come back unchanged; a file that cannot be
// opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every line end as CR LF, as a document's working copy has them.
std::string WithCrLf(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A CR followed by LF steps onto the LF, so the pair yields one CR LF rather than two; a lone
    // CR or a lone LF also becomes CR LF. For example, "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    out += bytes[i] == '\r' || bytes[i] == '\n' ? std::string("\r\n") : std::string(1, bytes[i]);
  }
  return out;
}

// A page whose head begins a line, so that opening it does not re-format it.
std::string Page(const std::string& body) {
  return "<html>\r\n<head>\r\n</head>\r\n<body>" + body + "</body>\r\n</html>\r\n";
}
// The same page with LF line ends, which is the form CurrentText takes for pages once they are
// open (see the Copy from and back-up tests).
std::string PageLf(const std::string& body) {
  return "<html>\n<head>\n</head>\n<body>" + body + "</body>\n</html>\n";
}

// Gives each test a main window, a private site folder, a settings file and an opener that records
// what it is asked to launch; TearDown removes the folder and the settings file again.
class OpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainWindow(&window);
    // Outside the temporary folders, so that the documents count as a site's.
    char pattern[] = "/dev/shm/quorrel-site-XXXXXX";
    // mkdtemp fills in the XXXXXX and creates the folder, returning nullptr on failure; the
    // fallback is a folder in the working directory named after the process id.
    const char* made = ::mkdtemp(pattern);
    site = made ? std::string(made) + "/"
                : (fs::current_path() / ("open-site-" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(site);
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "open-settings.ini");
    // The opener reports success without starting anything, so the binary-file test can check that
    // "Run" passed the path along.
    SetShellOpener([this](const std::string& target) {
      launched.push_back(target);
      return true;
    });
    InstallOpenCommands();
  }
  void TearDown() override {
    // The window is detached and the settings file is dropped before its file and the site folder
    // are deleted.
    SetMainWindow(nullptr);
    SettingsIni.reset();
    fs::remove(test::TestHome() + "open-settings.ini");
    fs::remove_all(site);
  }

  // Creates any parent folders first, so names such as "members/Login.php" work, and returns the
  // full path for OpenThis.
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(site + name).parent_path());
    std::ofstream(site + name, std::ios::binary) << bytes;
    return site + name;
  }
  std::vector<std::string> Texts() const { return Dialogs().Texts(); }
  // An exact match against the text of any box shown so far, not a prefix or substring test.
  bool Shown(const std::string& text) const {
    for (const auto& t : Texts()) {
      if (t == text) return true;
    }
    return false;
  }

  test::MemoryMainWindow window;
  std::string site;
  // Every target handed to the shell opener, in order.
  std::vector<std::string> launched;
};

TEST_F(OpenTest, NewItemsOpenTheirKindOfDocumentInANewTab) {
  bool tuneAsked = false;
  MainMenu().SetHandler("NewTune", [&](const TMenuItem&) { tuneAsked = true; });
  // NewHTM makes the first tab, so the cases below start counting from one tab.
  ASSERT_TRUE(MainMenu().Click("NewHTM"));
  EXPECT_EQ(CurrentFileName, "Untitled.htm");
  EXPECT_TRUE(IsHtml);
  EXPECT_EQ(CurrentText,
            "<HTML>\n<Head>\n  <Title>Untitled page</Title>\n</Head>\n<Body>\n</Body>\n</HTML>\n");
  EXPECT_EQ(CurrentEditor->SelStart(), 0u);
  EXPECT_FALSE(CurrentEditor->Modified());

  // The RTF font comes from the settings, so the NewRTF case expects Verdana rather than a
  // built-in font.
  SettingsIni->WriteString("Text", "RTFFont", "Verdana");
  struct Case {
    const char* item;
    const char* path;
    bool plain;
    const char* font;
  } cases[] = {
      {"NewTXT", "Untitled.txt", true, ""},
      {"NewRTF", "Untitled.rtf", false, "Verdana"},
      {"NewSCR", "Untitled.scr", false, "MS Sans Serif"},
      {"NewABC", "Untitled.abc", true, ""},
  };
  // The HTM tab is already open, so each case's document lands at index tabs - 1 once the count
  // has been raised.
  int tabs = 1;
  for (const auto& c : cases) {
    ASSERT_TRUE(MainMenu().Click(c.item)) << c.item;
    EXPECT_EQ(window.TabCount(), ++tabs) << c.item;
    EXPECT_EQ(CurrentFileName, c.path);
    EXPECT_EQ(CurrentEditor->PlainText(), c.plain) << c.item;
    // An empty font means the case's font is not checked.
    if (*c.font) {
      EXPECT_EQ(window.Editor(tabs - 1).FontName(), c.font) << c.item;
    }
  }
  EXPECT_TRUE(tuneAsked) << "a new tune document runs the new-tune command";
  // Tab 3 holds the NewSCR document (HTM 0, TXT 1, RTF 2, SCR 3), whose text is expected to be a
  // radio-play template.
  window.ActivateTab(3);
  CurrentEditor = window.TabEditor(3);
  EXPECT_NE(CurrentEditor->GetText().find("A play for radio by"), std::string::npos);
  EXPECT_NE(CurrentEditor->GetText().find("CHAR:\tDescription..."), std::string::npos);
}

TEST_F(OpenTest, CopyFromTakesTheSitesTemplateIntoTheCurrentTab) {
  OpenThis(Write("index.htm", Page("home")));
  // With HighestFolder set to the site, Copy from looks for the site's template there; the message
  // names Template.htm while the file written next is template.HTM, so the name is found
  // regardless of case.
  HighestFolder = site;
  MainMenu().Click("CopyFrom");
  EXPECT_TRUE(Shown(site + "Template.htm\rdoes not exist."));
  EXPECT_EQ(window.TabCount(), 1);

  Write("template.HTM", Page("from the template"));
  ASSERT_TRUE(MainMenu().Click("CopyFrom"));
  EXPECT_EQ(window.TabCount(), 1) << "Copy from... replaces the current document";
  EXPECT_EQ(CurrentFileName, "Untitled.htm");
  EXPECT_EQ(CurrentText, PageLf("from the template"));
}

TEST_F(OpenTest, AnOpenDocumentIsShownNotOpenedTwice) {
  const std::string a = Write("a.txt", "a\r\n");
  OpenThis(a);
  OpenThis(Write("b.txt", "b\r\n"));
  window.HideSplash();
  OpenThis(a);
  EXPECT_EQ(window.TabCount(), 2);
  EXPECT_EQ(window.ActiveTab(), 0);
  EXPECT_EQ(CurrentFileName, a);
  // The status message carries two leading blanks, as every status text in these tests does.
  EXPECT_EQ(window.StatusText(MessagePanel), "  File already open");
}

TEST_F(OpenTest, TheFortyFirstTabIsRefusedUntilCloseAll) {
  // Closing one tab does not make room: the open after it still throws EAbort with the
  // too-many-tabs message, and only Close all lets a new document open, which then takes the
  // single slot.
  for (int i = 0; i < MaxTabs; ++i) OpenThis(Write("t" + std::to_string(i) + ".txt", "x\r\n"));
  ASSERT_TRUE(CloseClick("CloseTab"));
  EXPECT_EQ(window.TabCount(), MaxTabs - 1);
  EXPECT_THROW(OpenThis(Write("one-more.txt", "y\r\n")), EAbort);
  EXPECT_EQ(Dialogs().Last().text,
            "Too many tabs have been opened!\rClose some if there are still many open, come out "
            "of Quorrel and try again.");
  EXPECT_EQ(window.TabCount(), MaxTabs - 1);
  ASSERT_TRUE(CloseAllClick("CloseAll"));
  OpenThis(site + "one-more.txt");
  EXPECT_EQ(window.TabCount(), 1);
  EXPECT_EQ(OpenFiles(), std::vector<std::string>{site + "one-more.txt"});
}

TEST_F(OpenTest, EachTabKeepsItsOwnRecordAndAnotherDocumentStartsAFreshOne) {
  const std::string a = Write("a.htm", Page("a"));
  const std::string b = Write("b.htm", Page("b"));
  OpenThis(a);
  OpenThis(b);
  ASSERT_EQ(OpenFiles(), (std::vector<std::string>{a, b}));
  // Documents is indexed by tab slot; each record holds the file's age on disk and its upper-case
  // extension.
  EXPECT_EQ(Documents[0].FileAge, FileAge(a));
  EXPECT_EQ(Documents[1].Type.ext, ".HTM");

  // The current document's names are its tab's record.
  window.ActivateTab(0);
  PCChange();
  EXPECT_EQ(CurrentSlot(), 0);
  EXPECT_EQ(CurrentFileName, a);
  // A server date set by hand, so that the next steps can show whether the record was kept or
  // replaced.
  Documents[0].ServerFileDate = 46000;  // as the server listed it

  // Another file in the same tab: nothing of a's record carries over, so its own
  // server copy is looked for instead of a's being shown.
  const std::string c = Write("c.txt", "c\r\n");
  Dialogs().AnswerPath(c);
  ASSERT_TRUE(MainMenu().Click("Open"));
  ASSERT_EQ(OpenFiles(), (std::vector<std::string>{c, b}));
  EXPECT_EQ(Documents[0].ServerFileDate, ServerDateUnknown);
  EXPECT_EQ(Documents[0].Type.ext, ".TXT");
  EXPECT_EQ(Documents[1].FileAge, FileAge(b)) << "the other tab's record stands";

  // The same file again keeps what is known of it.
  Documents[0].ServerFileDate = 46001;
  // Reload opens the same file in the same slot, so the hand-set server date survives.
  ASSERT_TRUE(MainMenu().Click("Reload"));
  EXPECT_EQ(Documents[0].ServerFileDate, 46001);

  // Close others: the kept document's record, server date and all, is slot 0.
  window.ActivateTab(1);
  PCChange();
  Documents[1].ServerFileDate = 46002;
  // Close others compacts the records: the kept tab's record moves from slot 1 to slot 0 with its
  // server date and file age.
  ASSERT_TRUE(CloseAllClick("CloseOthers"));
  ASSERT_EQ(OpenFiles(), std::vector<std::string>{b});
  EXPECT_EQ(Documents[0].ServerFileDate, 46002);
  EXPECT_EQ(Documents[0].FileAge, FileAge(b));
  EXPECT_EQ(CurrentFileName, b);

  // After Close all the first new tab takes slot 0 with a record of its own.
  ASSERT_TRUE(CloseAllClick("CloseAll"));
  OpenThis(a);
  ASSERT_EQ(OpenFiles(), std::vector<std::string>{a});
  // A record made after Close all starts with the server date unknown, not with a date left over
  // from an earlier record.
  EXPECT_EQ(Documents[0].ServerFileDate, ServerDateUnknown);
}

TEST_F(OpenTest, OpenReusesTheCurrentTabButNeverLosesEdits) {
  OpenThis(Write("a.txt", "a\r\n"));
  const std::string b = Write("b.txt", "bee\r\n");
  Dialogs().AnswerPath(b);
  ASSERT_TRUE(MainMenu().Click("Open"));
  // The path dialog's title is checked on its first call, the one made by this Open.
  EXPECT_EQ(Dialogs().PathCalls().at(0).call.title, "File to be opened");
  EXPECT_EQ(window.TabCount(), 1);
  EXPECT_EQ(OpenFiles(), std::vector<std::string>{b});
  EXPECT_EQ(CurrentText, "bee\r\n");

  CurrentEditor->SetSelText("edited ");
  Dialogs().AnswerPath(Write("c.txt", "c\r\n"));
  // mrCancel answers the save-changes question, which leaves both the edited document and its tab
  // in place.
  Dialogs().Answer(mrCancel);
  MainMenu().Click("Open");
  EXPECT_EQ(Dialogs().Last().text, "Save changes to " + b + "?");
  EXPECT_EQ(CurrentFileName, b);
  EXPECT_EQ(CurrentEditor->GetText(), "edited bee\r\n");

  Dialogs().CancelPath();
  // With the path dialog cancelled, OpenTab adds no tab.
  MainMenu().Click("OpenTab");
  EXPECT_EQ(window.TabCount(), 1);
}

TEST_F(OpenTest, AMissingFileMayComeBackFromItsBackUp) {
  const std::string path = site + "gone.htm";
  // The back-up's name is the document's full name followed by ".Bak".
  Write("gone.htm.Bak", Page("kept"));
  Dialogs().Answer(mrYes);
  OpenThis(path);
  EXPECT_EQ(Texts().at(0), path + " not found.  Restore from back-up file?");
  // The file is restored on disk byte for byte, CR LF and all, while the working copy holds the LF
  // form.
  EXPECT_EQ(Slurp(path), Page("kept"));
  EXPECT_EQ(CurrentText, PageLf("kept"));

  const std::string never = site + "never.txt";
  OpenThis(never);
  // With no back-up there is no question, only the not-found message; the tab stays open and
  // empty, and no file is created.
  EXPECT_EQ(Dialogs().Last().text, "File not found:\r" + never);
  EXPECT_EQ(window.TabCount(), 2) << "the new document stays, empty";
  EXPECT_EQ(CurrentEditor->GetText(), "");
  EXPECT_FALSE(fs::exists(never));
}

TEST_F(OpenTest, AZeroByteOffersTheSlowRead) {
  // The length is given explicitly because the literal holds a zero byte, which would otherwise
  // end the string early.
  const std::string path = Write("zero.txt", std::string("ab\0cd\r\nef\r\n", 11));
  Dialogs().Answer(mrYes);
  OpenThis(path);
  ASSERT_GE(Dialogs().Calls().size(), 2u);
  EXPECT_EQ(Dialogs().Calls()[0].text, "File size discrepancy.  Use slow read?");
  EXPECT_EQ(Dialogs().Calls()[0].helpContext, 20210);
  EXPECT_EQ(Dialogs().Calls()[1].text, "X'00' byte(s) in input file.\r\rDO NOT SAVE!");
  // Under the slow read, the zero byte comes into the working copy as 0x01.
  EXPECT_EQ(CurrentText,
            "ab\x01"
            "cd\r\nef\r\n");

  // A real message catalogue, declined: the text ends at the zero byte.
  Dialogs().Clear();
  Dialogs().Answer(mrNo);
  ASSERT_TRUE(test::Installed("/usr/share/locale/de/LC_MESSAGES/apt.mo", "apt"));
  OpenThis("/usr/share/locale/de/LC_MESSAGES/apt.mo");
  EXPECT_EQ(Dialogs().Last().text, "File size discrepancy.  Use slow read?");
  EXPECT_EQ(CurrentText.find('\x01'), std::string::npos);
}

// The zero byte the program writes after an RTF file's closing brace is its end,
// and a binary file is read as it is: neither meets the slow read's question.
TEST_F(OpenTest, RtfEndMarkAndBinaryFilesTakeNoSlowRead) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs24 Saved \\b text\\b0\r\n\\par }\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // CurrentText once open
  };
  // Two RTF files with one or two trailing zero bytes, and a PNG whose header contains zero bytes;
  // the empty text means the PNG's working copy is not compared.
  const std::vector<Case> cases = {
      {"saved.rtf", rtf + std::string(1, '\0'), "Saved text\r\n"},
      {"old.RTF", rtf + std::string(2, '\0'), "Saved text\r\n"},
      {"pic.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs().Clear();
    OpenThis(Write(c.name, c.bytes));
    // The streamed message is only evaluated when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    if (!c.text.empty()) {
      EXPECT_EQ(CurrentText, c.text);
    }
    EXPECT_FALSE(CurrentEditor->Modified());
  }
}

TEST_F(OpenTest, LinuxTextFilesLoadUnchanged) {
  // LF line ends, far more than 127 lines: no size question.
  const std::string gpl = test::InstalledFile("/usr/share/common-licenses/GPL-3", "base-files");
  OpenThis(Write("gpl-3.txt", gpl));
  EXPECT_EQ(CurrentText, WithCrLf(gpl));
  // UTF-8 letters whose second byte is A0 ("à") are no pseudo-blanks.
  const std::string copyright =
      test::InstalledFile("/usr/share/doc/adwaita-icon-theme/copyright", "adwaita-icon-theme");
  // Guards that the file really contains C3 A0, so the check below exercises that case.
  ASSERT_NE(copyright.find("\xC3\xA0"), std::string::npos);
  OpenThis(Write("copyright.cfg", copyright));
  EXPECT_EQ(CurrentText, WithCrLf(copyright));
  // An empty first line is a line too, and a text without a final line end gets one.
  OpenThis(Write("blank-first.txt", "\r\nBugs\r\n\r\n"));
  EXPECT_EQ(CurrentText, "\r\nBugs\r\n\r\n");
  OpenThis(Write("no-end.txt", "a\nb"));
  // A final line end is added: "a\nb" becomes "a\r\nb\r\n".
  EXPECT_EQ(CurrentText, "a\r\nb\r\n");
  // None of the four opens showed a box of any kind.
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Last().text;
}

TEST_F(OpenTest, Utf8PunctuationOfTextFilesAndPagesIsMadePlain) {
  const std::string triggers = "/usr/share/doc/dpkg/spec/triggers.txt";
  // Guards that the installed file really holds E2 80 sequences before the open is checked for
  // their removal.
  ASSERT_NE(test::InstalledFile(triggers, "dpkg-dev").find("\xE2\x80"), std::string::npos);
  OpenThis(triggers);
  EXPECT_EQ(CurrentText.find("\xE2\x80"), std::string::npos);
  EXPECT_FALSE(CurrentEditor->Modified());
  OpenThis(Write("quote.htm", Page("it\xE2\x80\x99s \xE2\x80\x94 so")));
  // In a page the right quote and the dash become the entities &rsquo; and &mdash;, and the editor
  // is not marked as modified.
  EXPECT_EQ(CurrentText, PageLf("it&rsquo;s &mdash; so"));
  OpenRawClick();
  EXPECT_EQ(CurrentText, PageLf("it\xE2\x80\x99s \xE2\x80\x94 so")) << "Open Raw converts nothing";
}

TEST_F(OpenTest, PseudoBlanksInASiteAreAskedAbout) {
  // Two answers are queued in order, mrNo then mrYes, for the boxes this open may show.
  Dialogs().Answer({mrNo, mrYes});
  OpenThis(Write("nbsp.htm", Page("a\xA0"
                                  "b")));
  EXPECT_EQ(Texts().at(0),
            "Replace \"\xC2\" (hex C2), or hex A0 pseudo-blanks by real blanks,\rstarting at "
            "offset 30?");
  EXPECT_EQ(CurrentText, PageLf("a&nbsp;b"));
  // Only the working copy gets &nbsp;; the file on disk keeps its A0 byte.
  EXPECT_EQ(Slurp(site + "nbsp.htm"), Page("a\xA0"
                                           "b"))
      << "the file is untouched";
}

TEST_F(OpenTest, Utf16InEitherByteOrderBecomesText) {
  // Both strings hold "hi", CR LF, the euro sign U+20AC and CR LF after their byte-order mark, 16
  // bytes each; the expected text has the euro sign as the single byte 0x80.
  const std::string le("\xFF\xFEh\0i\0\r\0\n\0\xAC\x20\r\0\n\0", 16);
  const std::string be("\xFE\xFF\0h\0i\0\r\0\n\x20\xAC\0\r\0\n", 16);
  for (const std::string& bytes : {le, be}) {
    Dialogs().Clear();
    OpenThis(Write(bytes == le ? "le.txt" : "be.txt", bytes));
    EXPECT_EQ(Dialogs().Last().text,
              "Quorrel does not support Double-byte character set (Unicode).\rConverting to "
              "normal text.");
    EXPECT_EQ(CurrentText, "hi\r\n\x80\r\n");
    EXPECT_FALSE(CurrentEditor->Modified());
  }
}

TEST_F(OpenTest, AScrambledDocumentAsksItsPasswordOrIsNotOpened) {
  // The file holds "the plan" scrambled with the key derived from "pw", and the queued answer
  // supplies that password.
  const std::string path =
      Write("secret.txt", ScrambleDocumentBytes("the plan\r\n", DeriveScrambleKey("pw")));
  Dialogs().AnswerText("pw");
  OpenThis(path);
  EXPECT_EQ(CurrentText, "the plan\r\n");
  EXPECT_EQ(window.TabHelpContext(0), 1);

  ResetScrambled();
  // With the scramble state reset and the password box cancelled, the load throws EAbort.
  Dialogs().CancelText();
  fs::copy_file(path, site + "secret2.txt");
  EXPECT_THROW(OpenInNewTab(site + "secret2.txt"), EAbort);
  EXPECT_EQ(window.TabCount(), 1) << "the failed load's tab is freed";
  // The failed load's tab is removed, while its slot in the open-file list stays as an empty name.
  EXPECT_EQ(OpenFiles().back(), "") << "and its slot blanked";
}

TEST_F(OpenTest, PagesWhoseHeadDoesNotBeginALineAreReformatted) {
  const std::string vorbisPage = "/usr/share/doc/libvorbis-dev/html/stereo.html";
  ASSERT_TRUE(test::Installed(vorbisPage, "libvorbis-dev"));
  struct Case {
    std::string path;
    bool reformatted;
  } cases[] = {
      {Write("one-line.htm",
             "<html><head><title>t</title></head><body><h1>t</h1></body></html>\r\n"),
       true},
      {Write("upper.HTML", "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n</HTML>\r\n"), false},
      {vorbisPage, false},
      {Write("one-line.css", "a{color:red}\r\n"), true},
      {Write("spaced.css", "a {color:red}\r\n"), false},
      {Write("kept.css", "/* NoReformat */a{color:red}\r\n"), false},
  };
  for (const auto& c : cases) {
    // ValidationPass is reset for each case; a value above zero after the open means the page or
    // sheet went through the re-format.
    ValidationPass = 0;
    OpenThis(c.path);
    EXPECT_EQ(ValidationPass > 0, c.reformatted) << c.path;
    EXPECT_FALSE(CurrentEditor->Modified()) << c.path;
  }
  ValidationPass = 0;
  // Open Raw reloads the file that CurrentFileName names, so it is set to the one-line page that
  // was re-formatted when opened.
  CurrentFileName = site + "one-line.htm";
  OpenRawClick();
  EXPECT_EQ(ValidationPass, 0) << "Open Raw does not re-format";
}

TEST_F(OpenTest, BinaryFilesAskWhetherToRunSaveOrOpenThem) {
  AppPhase = 1;
  const std::string pdf = Write("leaflet.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The three buttons answer as mrYes for Run, mrNo for Open as text and mrCancel for Save; Run
  // hands the path to the opener and opens no tab.
  Dialogs().Answer(mrYes);
  OpenThis(pdf);
  EXPECT_EQ(Dialogs().Last().kind, DialogKind::Custom);
  EXPECT_EQ(Dialogs().Last().text, "Run this file using its default program?");
  EXPECT_EQ(Dialogs().Last().buttons, (std::vector<std::string>{"&Run", "&Open as text", "&Save"}));
  EXPECT_EQ(launched, std::vector<std::string>{pdf});
  EXPECT_EQ(window.TabCount(), 0);

  Dialogs().Answer(mrCancel);
  // Save asks for a path with a filter built from the file's extension and copies the file there,
  // still without a tab.
  Dialogs().AnswerPath(site + "copy.pdf");
  OpenThis(pdf);
  EXPECT_EQ(Dialogs().PathCalls().back().call.filter, ".pdf files|*.pdf|All files|*.*");
  EXPECT_EQ(Dialogs().PathCalls().back().call.title, "Save as");
  EXPECT_EQ(Slurp(site + "copy.pdf"), Slurp(pdf));
  EXPECT_NE(Dialogs().Last().text.find(site + "copy.pdf saved."), std::string::npos);
  EXPECT_EQ(window.TabCount(), 0);

  // Saving it over itself leaves it whole.
  Dialogs().Answer(mrCancel);
  Dialogs().AnswerPath(pdf);
  OpenThis(pdf);
  EXPECT_EQ(Slurp(pdf), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");

  // mrNo opens the PDF as text in a tab.
  Dialogs().Answer(mrNo);
  OpenThis(pdf);
  EXPECT_EQ(window.TabCount(), 1);
  EXPECT_EQ(CurrentText.substr(0, 8), "%PDF-1.4");
  // The dialog count is taken here, so the check after Open Raw shows it asked nothing.
  const size_t asked = Dialogs().Calls().size();
  OpenRawClick();
  EXPECT_EQ(Dialogs().Calls().size(), asked) << "Open Raw does not ask";
}

TEST_F(OpenTest, RtfOpensFormattedReloadKeepsTheCaretAndOpenRawShowsCodes) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 "
      "Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs24 First paragraph here\r\n\\par Second\r\n\\par "
      "}\r\n";
  OpenThis(Write("doc.rtf", rtf));
  EXPECT_FALSE(CurrentEditor->PlainText());
  EXPECT_EQ(CurrentText.substr(0, 20), "First paragraph here");
  // The caret is placed at offset 6; Reload must bring it back to the same place.
  CurrentEditor->Select(6, 0);
  ASSERT_TRUE(MainMenu().Click("Reload"));
  EXPECT_EQ(CurrentEditor->SelStart(), 6u);
  // Open Raw shows the RTF source as plain text in the same tab, byte for byte.
  ASSERT_TRUE(MainMenu().Click("OpenRaw"));
  EXPECT_TRUE(CurrentEditor->PlainText());
  EXPECT_EQ(CurrentText, rtf);
  EXPECT_EQ(window.TabCount(), 1);
}

TEST_F(OpenTest, RecentItemsOpenANewTabWithTheirCaret) {
  const std::string a = Write("a.txt", "a\r\n");
  const std::string b = Write("b.txt", "0123456789\r\n");
  OpenThis(a);
  // A [Closed] entry is "path|caret", and key 0 is the newest; FillRecentMenu turns it into the
  // Recent0 item.
  SettingsIni->WriteString("Closed", "0", b + "|4");
  FillRecentMenu();
  ASSERT_TRUE(MainMenu().Click("Recent0"));
  EXPECT_EQ(window.TabCount(), 2) << "even the item of tag 0 opens a tab";
  EXPECT_EQ(CurrentFileName, b);
  EXPECT_EQ(CurrentEditor->SelStart(), 4u) << "the newest closed entry, key 0, counts";
}

TEST_F(OpenTest, RtfCodesInAnotherDocumentAreOfferedAsRtf) {
  const std::string path = Write("letter.txt", "{\\rtf1\\ansi Hello}\r\n");
  // mrNo declines saving as plain text, so the document is kept as RTF under an .RTF name.
  Dialogs().Answer(mrNo);
  OpenThis(path);
  EXPECT_EQ(Dialogs().Last().text, path + "\ris in RTF format.  Save as plain text?");
  EXPECT_EQ(CurrentFileName, site + "letter.RTF");
  EXPECT_EQ(OpenFiles().back(), site + "letter.RTF");
  EXPECT_TRUE(fs::exists(path)) << "renamed in memory only";
}

TEST_F(OpenTest, TheUsersReadOnlyFileInASiteIsMadeWritableWhenAgreed) {
  const std::string path = Write("locked.htm", Page("x"));
  ::chmod(path.c_str(), 0444);
  Dialogs().Answer(mrNo);
  OpenThis(path);
  EXPECT_EQ(Texts().at(0), path + " is read-only.\r\rChange to read-write?");
  struct stat st;
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // All tabs are closed first, so the second open reads the file again instead of showing the open
  // tab.
  CloseAllClick("");
  Dialogs().Answer(mrYes);
  OpenThis(path);
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(OpenTest, OpenTextShowsTheNewestText) {
  // Each OpenText call replaces the text in a single Quorrel.txt tab rather than adding a tab.
  OpenText("first\r\n");
  OpenText("second\r\n");
  EXPECT_EQ(window.TabCount(), 1);
  EXPECT_EQ(CurrentText, "second\r\n");
  EXPECT_EQ(ExtractFileName(CurrentFileName), "Quorrel.txt");
}

TEST_F(OpenTest, CompareNeedsTheBackUp) {
  const std::string path = Write("page.htm", Page("x"));
  OpenThis(path);
  // Opening the File menu sets the Compare item, which is enabled only when the document's .Bak
  // file exists.
  FileMenuClick();
  EXPECT_FALSE(MainMenu().Item("Compare").enabled);
  Write("page.htm.Bak", Page("old"));
  FileMenuClick();
  EXPECT_TRUE(MainMenu().Item("Compare").enabled);
}

TEST_F(OpenTest, LoginPagesShowTheLoginItem) {
  EXPECT_FALSE(MainMenu().Item("Login").visible);
  OpenThis(Write("members/Login.php", "<?php ?>\r\n"));
  EXPECT_TRUE(MainMenu().Item("Login").visible);
  EXPECT_EQ(LoginPage, site + "members/Login.php");
}

// A page laid out as it opens reaches its editor once: as laid out when the layout
// changes it, as loaded when the layout stops before writing anything; the working
// copy is what the editor holds, and the caret is where the layout leaves it.
TEST_F(OpenTest, APageLaidOutAsItOpensReachesItsEditorOnce) {
  const std::string head = "<html><head><title>One</title></head><body><h1>One</h1>";
  struct Case {
    const char* name;
    std::string bytes;
    bool laidOut;             // the editor holds the layout, not the bytes
    const char* caretBefore;  // the caret's place, "" at the start
    const char* message;      // the first words of what the open shows, "" for nothing
  } cases[] = {
      {"condensed.htm", head + "<p>Two - three...</p></body></html>\n", true, "", ""},
      // The tag checker stops on the "&" after the layout went in.
      {"reference.htm", head + "<p>x &nbsp y</p></body></html>\n", true, "&nbsp",
       "Missing semicolon"},
      // The walk stops before writing: the page stays as it was loaded.
      {"script.htm", head + "<script>if (a < b) {</body></html>\n", false, "",
       "Unexpected end of text."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs().Clear();
    // Only the case that stops on the "&" shows a question, answered with mrCancel.
    if (std::string(c.message) == "Missing semicolon") Dialogs().Answer(mrCancel);
    const std::string path = Write(c.name, c.bytes);
    OpenThis(path);
    ASSERT_EQ(CurrentFileName, path);
    test::MemoryRich& editor = window.Editor(window.ActiveTab());
    // textsSet counts how often the editor's text was set, so one set means the page reached the
    // editor once.
    EXPECT_EQ(editor.textsSet, 1u);
    std::string text = editor.GetText();
    // The editor holds CR LF while CurrentText holds LF, so the CRs are removed before comparing.
    std::erase(text, '\r');
    EXPECT_EQ(text, CurrentText);
    // A laid-out page differs from its loaded bytes; a page the walk stopped on is identical to
    // them.
    EXPECT_EQ(text == c.bytes, !c.laidOut) << text;
    // When the check stops on "&nbsp", the caret sits at that text; otherwise it is at the start.
    EXPECT_EQ(editor.SelStart(), *c.caretBefore ? text.find(c.caretBefore) : 0u);
    EXPECT_FALSE(editor.Modified());
    const std::vector<std::string> shown = Texts();
    if (*c.message) {
      ASSERT_FALSE(shown.empty());
      EXPECT_TRUE(shown.front().starts_with(c.message)) << shown.front();
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
}

}  // namespace
}  // namespace quorrel
