// The Web menu's page tools chosen from their items on documents of each kind,
// and the items that hand over to the checking services and to settings.
#include <filesystem>

#include "commands/PageToolCommands.h"
#include "commands/TextStyles.h"
#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "publish/Connection.h"
#include "publish/ServerListing.h"
#include "shell/SaveTestKit.h"
#include "shell/Settings.h"
#include "shell/StatusBar.h"
#include "sitebuild/PageTools.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// The server files window, counting its showings.
class CountingServerView : public TServerView {
 public:
  // Counts calls to ShowModal, the only override that records anything;
  // RenameImagesAsksThenOpensTheServerWindow expects it to rise once for a finished run and not at
  // all for a cancelled one.
  int shown = 0;
  void ListingChanged() override {}
  void ShowCounter(const std::string&) override {}
  bool IsActive() const override { return false; }
  void ShowModal() override { ++shown; }
  void Close() override {}
};

class PageToolCommandsTest : public test::SaveFixture {
 protected:
  // The base fixture is set up first, then the text style and page tool commands are installed
  // into the menu, and last this counting view is registered so that RenameImages shows it instead
  // of a real window.
  void SetUp() override {
    SaveFixture::SetUp();
    InstallTextStyleCommands();
    InstallPageToolCommands();
    SetServerView(&serverView);
  }
  // Resets the shared state the tests change: the view is unregistered before the member it points
  // to is destroyed, MainIni is dropped, and WebParm and LocalServerRoot are emptied so the next
  // test starts without them.
  void TearDown() override {
    SetServerView(nullptr);
    MainIni.reset();
    WebParm.clear();
    LocalServerRoot.clear();
    SaveFixture::TearDown();
  }
  std::string Text() const { return CurrentEditor->GetText(); }
  // Finds the first match as a character offset in the text, turns both of its ends into editor
  // positions, and selects the distance between them; a missing text fails the assertion and
  // nothing is selected.
  void SelectText(const std::string& what) {
    const size_t at = Text().find(what);
    ASSERT_NE(at, std::string::npos) << what;
    const size_t start = CurrentEditor->OffsetToPos(at);
    CurrentEditor->Select(start, CurrentEditor->OffsetToPos(at + what.size()) - start);
  }
  // The site's details with a web address, its web root the site folder itself.
  void WriteDetails() {
    // The details go to Data.FTP in the site folder, and System/Section names section "1";
    // CheckingServicesGetThePagesAddress expects the page address to be the WWWAddr value followed
    // by the page's file name.
    TIniFile details(site + "Data.FTP");
    details.WriteString("System", "Section", "1");
    details.WriteString("1", "FTPAddr", "127.0.0.1");
    details.WriteString("1", "WWWAddr", "http://www.example.org/");
    details.WriteString("1", "WebRoot", "");
  }
  CountingServerView serverView;
};

// On a page, each "<" becomes &lt;, the second of two blanks becomes &nbsp;, and the selection is
// wrapped in TT, and the first two cases show that both items give the same result; in C# the
// selected line break also gains <Br> and ">" becomes &gt;.
TEST_F(PageToolCommandsTest, EncodeHtmlByDocumentKind) {
  struct Case {
    const char* name;
    const char* text;
    const char* selected;
    const char* item;    // the item that is enabled for the document
    const char* result;  // "" when the document stays as it was
  };
  const Case cases[] = {
      {"page.htm", "<p>\r\nif (a<b)  x;\r\n</p>\r\n", "if (a<b)  x;", "EncodeHtml",
       "<p>\r\n<TT>if (a&lt;b) &nbsp;x;</TT>\r\n</p>\r\n"},
      {"same.htm", "<p>\r\nif (a<b)  x;\r\n</p>\r\n", "if (a<b)  x;", "Teletype",
       "<p>\r\n<TT>if (a&lt;b) &nbsp;x;</TT>\r\n</p>\r\n"},
      // C# has the Text menu's item only.
      {"Program.cs", "var s = \"<b>\";\r\nvar t;\r\n", "\"<b>\";\r\nvar", "Teletype",
       "var s = <TT>\"&lt;b&gt;\";\r\n<Br>var</TT> t;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.name, c.text);
    ASSERT_EQ(Text(), c.text);
    SelectText(c.selected);
    // Cleared before the click so that the check for an empty list of calls covers only this
    // command.
    Dialogs().Clear();
    ASSERT_TRUE(MainMenu().Item(c.item).enabled) << c.item;
    EXPECT_TRUE(MainMenu().Click(c.item));
    EXPECT_EQ(Text(), c.result);
    EXPECT_TRUE(Dialogs().Calls().empty());
  }
  // A text file has neither item; run anyway, the command says it does not apply.
  Open("notes.txt", "plain <b>\r\n");
  EXPECT_FALSE(MainMenu().Item("EncodeHtml").enabled);
  EXPECT_FALSE(MainMenu().Item("Teletype").enabled);
  SelectText("plain");
  // Calls the handler directly because the menu item is disabled, so that the command's own
  // refusal and its message can be seen.
  EncodeHtmlClick();
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Encode HTML does not apply.");
  EXPECT_EQ(Text(), "plain <b>\r\n");
  // With nothing selected in a page there is nothing to encode.
  Open("empty.htm", "<p>x</p>\r\n");
  Dialogs().Clear();
  MainMenu().Click("EncodeHtml");
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Encode HTML does not apply.");
}

// In RTF the selection is set apart as its own indented paragraph, followed by an empty line, and
// given the EncodedRtfBackground highlight; text after it keeps no highlight, which reads back as
// -1.
TEST_F(PageToolCommandsTest, TeletypeSetsAnRtfSelectionOnCyan) {
  Open("letter.rtf",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before\\par code  line\\par After\\par}");
  ASSERT_TRUE(MainMenu().Item("Teletype").enabled);
  EXPECT_FALSE(MainMenu().Item("EncodeHtml").enabled);
  SelectText("code  line");
  MainMenu().Click("Teletype");
  const std::string text = Text();
  EXPECT_NE(text.find("Before\r\n  code  line\r\n\r\nAfter"), std::string::npos) << text;
  const size_t code = CurrentEditor->OffsetToPos(text.find("code"));
  EXPECT_EQ(CurrentEditor->CharFormatAt(code).highlight, EncodedRtfBackground);
  EXPECT_EQ(CurrentEditor->CharFormatAt(CurrentEditor->OffsetToPos(text.find("After"))).highlight,
            -1);
}

// With a selection, the text is quoted and its inner quotes are doubled; with none, the clipboard
// is inserted at the caret and each CRLF becomes a closing quote, + VBCrLf + and an opening quote;
// with neither, Click returns false and the page is left as it was.
TEST_F(PageToolCommandsTest, HtmlToAspTakesTheSelectionOrTheClipboard) {
  Open("page.asp", "<% x = 1 %>\r\n<p class=\"a\">Hi</p>\r\n");
  SelectText("<p class=\"a\">Hi</p>");
  MainMenu().Click("HtmlToAsp");
  EXPECT_EQ(Text(), "<% x = 1 %>\r\n\"<p class=\"\"a\"\">Hi</p>\"\r\n");

  CurrentEditor->Select(0, 0);
  Desktop().SetClipboardText("one\r\ntwo");
  MainMenu().Click("HtmlToAsp");
  EXPECT_TRUE(Text().starts_with("\"one\" + VBCrLf + \"two\"<% x")) << Text();

  const std::string before = Text();
  Desktop().SetClipboardText("");
  Dialogs().Clear();
  EXPECT_FALSE(MainMenu().Click("HtmlToAsp"));
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "No highlighted text, and nothing to paste.");
  EXPECT_EQ(Text(), before);
}

// With no selection, the whole page becomes a C# string literal on the clipboard: quotes and
// backslashes are escaped with a backslash, and CRLF is written as \r\n.
TEST_F(PageToolCommandsTest, HtmlToCsCopiesTheWholePage) {
  Open("page.htm", "<a href=\"x\">C:\\dir</a>\r\n");
  MainMenu().Click("HtmlToCs");
  EXPECT_EQ(Desktop().ClipboardText(), "\"<a href=\\\"x\\\">C:\\\\dir</a>\\r\\n\"");
  EXPECT_NE(Status().find("Copied to clipboard"), std::string::npos);
}

TEST_F(PageToolCommandsTest, AddBaseFromTheClipboardOrAsked) {
  struct Case {
    const char* clipboard;
    const char* answer;  // nullptr: not asked
    const char* tag;     // nullptr: nothing inserted
  };
  const Case cases[] = {
      {"http://www.example.org/dir/page.HTM", nullptr,
       "<Base Href=\"http://www.example.org/dir/\">"},
      {"not an address", "www.example.org/sub/", "<Base Href=\"http://www.example.org/sub/\">"},
      {"", "", nullptr},
  };
  int page = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    // A page of its own for each case.
    Open("page" + std::to_string(++page) + ".htm",
         "<html><head><title>T</title></head></html>\r\n");
    Desktop().SetClipboardText(c.clipboard);
    Dialogs().Clear();
    if (c.answer) Dialogs().AnswerText(c.answer);
    MainMenu().Click("AddBase");
    // The third case's answer is an empty string, not nullptr, so it is asked once too; its empty
    // answer inserts nothing.
    EXPECT_EQ(Dialogs().Inputs().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(Dialogs().Inputs()[0].prompt, "Enter Base URL");
    }
    if (c.tag) {
      EXPECT_NE(Text().find("<title>T</title>" + std::string(c.tag)), std::string::npos) << Text();
    } else {
      EXPECT_EQ(Text().find("<Base"), std::string::npos);
    }
    Dialogs().Clear();
  }
}

// The folder, the name prefix (offered as Img) and the increment (offered as 10, answered 5) are
// asked in that order. Files in subfolders are included, numbered from the increment in steps of
// it with five digits, and given a lower-case .jpg: zebra.JPG becomes Photo00005.jpg and
// sub/ant.jpeg becomes Photo00010.jpg.
TEST_F(PageToolCommandsTest, RenameImagesAsksThenOpensTheServerWindow) {
  fs::create_directories(site + "pics/sub");
  Write("pics/zebra.JPG", "z");
  Write("pics/sub/ant.jpeg", "a");
  Dialogs().AnswerPath(site + "pics");
  Dialogs().AnswerText("Photo");
  Dialogs().AnswerText("5");
  EXPECT_TRUE(MainMenu().Click("RenameImages"));
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  EXPECT_EQ(Dialogs().PathCalls()[0].call.title, "Select folder containing images");
  ASSERT_EQ(Dialogs().Inputs().size(), 2u);
  EXPECT_EQ(Dialogs().Inputs()[0].value, "Img");
  EXPECT_EQ(Dialogs().Inputs()[1].prompt, "What increment between numbers in file names?");
  EXPECT_EQ(Dialogs().Inputs()[1].value, "10");
  EXPECT_EQ(test::Slurp(site + "pics/Photo00005.jpg"), "z");
  EXPECT_EQ(test::Slurp(site + "pics/sub/Photo00010.jpg"), "a");
  EXPECT_EQ(serverView.shown, 1);

  // Cancelled at the folder: nothing renamed, no window.
  Dialogs().Clear();
  // Cancelling the folder prompt makes Click return false before any renaming, so the server
  // window count stays at 1.
  Dialogs().CancelPath();
  EXPECT_FALSE(MainMenu().Click("RenameImages"));
  EXPECT_EQ(serverView.shown, 1);
}

// The page address is the web address plus the file name, passed URL-encoded as the url parameter,
// so "&" in the name becomes %26; a non-empty WebParm is appended after "&" for MobiReady only.
TEST_F(PageToolCommandsTest, CheckingServicesGetThePagesAddress) {
  WriteDetails();
  SetOnline(false);
  Open("a&b.htm", "<html></html>\r\n");
  struct Case {
    const char* item;
    const char* webParm;
    const char* address;
  };
  const Case cases[] = {
      {"MobileCheck", "",
       "https://search.google.com/test/"
       "mobile-friendly?url=http%3A%2F%2Fwww.example.org%2Fa%26b.htm"},
      {"PageSpeed", "",
       "https://pagespeed.web.dev/analysis?url=http%3A%2F%2Fwww.example.org%2Fa%26b.htm"},
      {"MobiReady", "lang=en",
       "https://ready.mobi/?url=http%3A%2F%2Fwww.example.org%2Fa%26b.htm&lang=en"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that every click must open exactly one address.
    launched.clear();
    WebParm = c.webParm;
    EXPECT_TRUE(MainMenu().Item(c.item).enabled) << c.item;
    MainMenu().Click(c.item);
    EXPECT_EQ(launched, std::vector<std::string>{c.address});
  }
}

// With no Data.FTP written, PageSpeed returns false and names the page's full path after a \r, and
// opens nothing.
TEST_F(PageToolCommandsTest, CheckingServicesNeedTheSitesDetails) {
  Open("page.htm", "<html></html>\r\n");
  launched.clear();
  EXPECT_FALSE(MainMenu().Click("PageSpeed"));
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Server not available for \r" + site + "page.htm");
  EXPECT_TRUE(launched.empty());
}

// The prompt offers the stored value; the answer is given without its trailing slash, yet both the
// ini value and LocalServerRoot get site, which ends with a slash.
TEST_F(PageToolCommandsTest, IisScriptsRootIsKeptWithItsSlash) {
  MainIni = std::make_unique<TIniFile>(test::TestHome() + "iis-main.ini");
  MainIni->WriteString("System", "Scripts", "/var/www/old/");
  Dialogs().AnswerText(site.substr(0, site.size() - 1));
  MainMenu().Click("IisRoot");
  EXPECT_EQ(Dialogs().Inputs().at(0).prompt, "Enter IIS scripts folder");
  EXPECT_EQ(Dialogs().Inputs().at(0).value, "/var/www/old/");
  EXPECT_EQ(MainIni->ReadString("System", "Scripts", ""), site);
  EXPECT_EQ(LocalServerRoot, site);

  // A folder that does not exist is refused with a message, and the stored root stays as it was.
  Dialogs().AnswerText(site + "missing");
  EXPECT_FALSE(MainMenu().Click("IisRoot"));
  EXPECT_EQ(Dialogs().UncentredTexts().back(), site + "missing\rdoes not exist.");
  EXPECT_EQ(MainIni->ReadString("System", "Scripts", ""), site);
  fs::remove(test::TestHome() + "iis-main.ini");
}

TEST_F(PageToolCommandsTest, SiteMapPagesStayHiddenAndInert) {
  // SiteMap has no handler, and its item is hidden.
  EXPECT_FALSE(MainMenu().HasHandler("SiteMap"));
  EXPECT_FALSE(MainMenu().Item("SiteMap").visible);
}

}  // namespace
}  // namespace quorrel
