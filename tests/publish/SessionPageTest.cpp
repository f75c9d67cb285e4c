// The session-variable page: the names collected from each line of a page, the
// scan of an ASP site (a hand-made one: Debian ships no Classic ASP pages) and the
// page written into the local server's root, ASP or PHP as the current document
// asks. No Classic ASP host exists on Debian, so the ASP page is checked as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "publish/SessionPage.h"
#include "publish/SiteScan.h"
#include "shell/ShellState.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// QUORREL_FIXTURES is supplied at build time. The fixture is copied, never scanned in place,
// because the scan writes into the server root.
const std::string kFixture = QUORREL_FIXTURES "/aspsite";

// ---- the names of one page ------------------------------------------------------------

TEST(SessionNamesTest, EachLineGivesTheNamesBeforeItsFirstApostrophe) {
  // An entry is the page's folder relative to the site, a space, then the file name. A root page
  // has an empty folder, so its entry begins with a space.
  struct File {
    const char* entry;
    const char* text;
  };
  // Each list item is "Name|" followed by every entry using the name, each ending ", ". A name is
  // kept in the spelling first met, and later spellings in any letter case join that item.
  struct Case {
    const char* what;
    std::vector<File> files;
    TSessionList list;
    std::vector<std::string> messages;
  } cases[] = {
      {"two references before the apostrophe, one after it",
       {{" a.asp", "x = Session(\"One\") & session(\"Two\") ' Session(\"Three\")\r\n"}},
       {"One| a.asp, ", "Two| a.asp, "},
       {}},
      {"an apostrophe inside a name does not hide the reference",
       {{" a.asp", "Session(\"it's\") = 1\r\n"}},
       {"it's| a.asp, "},
       {}},
      {"one name in two pages, one page using it twice, in another letter case",
       {{" a.asp", "Session(\"Cart\") = 1\r\nSession(\"CART\") = 2\r\n"},
        {"shop/ b.asp", "y = Session(\"cart\")\n"}},
       {"Cart| a.asp, shop/ b.asp, "},
       {}},
      {"a page whose entry ends another page's entry is listed too",
       {{"asub/ a.asp", "Session(\"N\")\n"}, {"sub/ a.asp", "Session(\"N\")\n"}},
       {"N|asub/ a.asp, sub/ a.asp, "},
       {}},
      {"a letter before Session( ends the line",
       {{" a.asp", "x = MySession(\"A\") & Session(\"B\")\nSession(\"C\")\n"}},
       {"C| a.asp, "},
       {}},
      {"so do a digit and an underscore",
       {{" a.asp", "x = f2Session(\"A\") : Session(\"B\")\nmy_Session(\"D\") Session(\"E\")\n"}},
       {},
       {}},
      {"a bracket, a blank or the start of the line does not",
       {{" a.asp", "(Session(\"A\")) <%=Session(\"B\")%>\n"}},
       {"A| a.asp, ", "B| a.asp, "},
       {}},
      {"an empty name is reported and passed over",
       {{"sub/ e.asp", "Session(\"\") = 1 : Session(\"Z\") = 2\n"}},
       {"Z|sub/ e.asp, "},
       {"Blank session variable in sub/ e.asp"}},
      {"a name must be followed by \")\"",
       {{" a.asp", "Session(\"A\" & i) = 1\nSession(\"B\"\nSession(\"C\nSession(\"D\")\n"}},
       {"D| a.asp, "},
       {}},
      {"a line that is all comment",
       {{" a.asp", "' Session(\"Old\") = 1\n"}},
       {},
       {}},
  };
  // Every case starts with an empty list and no recorded dialogs. Its files are collected into one
  // list in order, so the pages of one case share items.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs().Clear();
    TSessionList list;
    for (const File& file : c.files) CollectSessionNames(list, file.text, file.entry);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(Dialogs().UncentredTexts(), c.messages);
  }
}

// The order matches names compared after folding to capitals: "AB" before "A_Z" because 'B' (0x42)
// sorts below '_' (0x5F), while folding to small letters would put "a_z" first.
TEST(SessionNamesTest, TheListIsSortedByNameWhateverTheLetterCase) {
  TSessionList list = {"b|x, ", "A_Z|x, ", "a|x, ", "Ab|x, "};
  SortSessionList(list);
  EXPECT_EQ(list, (TSessionList{"a|x, ", "Ab|x, ", "A_Z|x, ", "b|x, "}));
}

// ---- the scan and the page ----------------------------------------------------------

class SessionScanTest : public ::testing::Test {
 protected:
  // Each test gets a fresh copy of the fixture and an empty server root. LocalServerRoot is
  // global, so TearDown must clear it again. The folder names hold spaces on purpose.
  void SetUp() override {
    site_ = TestHome() + "asp site/";
    server_ = TestHome() + "server root/";
    fs::remove_all(site_);
    fs::remove_all(server_);
    fs::copy(kFixture, site_, fs::copy_options::recursive);
    fs::create_directories(server_);
    LocalServerRoot = server_;
  }
  // ResetSessionPage clears the shared page name so one test's page type cannot leak into the
  // next.
  void TearDown() override {
    ResetSessionPage();
    LocalServerRoot.clear();
    fs::remove_all(site_);
    fs::remove_all(server_);
  }
  // The page's lines up to the first that does not begin "V(" after the Dim.
  static std::vector<std::string> HeaderLines(const std::string& page) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < page.size()) {
      const size_t end = page.find('\n', pos);
      const std::string line = page.substr(pos, end - pos);
      if (lines.size() >= 5 && line.rfind("V(", 0) != 0) break;
      lines.push_back(line);
      pos = end + 1;
    }
    return lines;
  }

  std::string site_, server_;
};

// Besides the site, SessionScan takes the current document's extension, an optional cancel
// observer and a progress callback. It returns the full path of the page written into
// LocalServerRoot, or "" when nothing was written.
TEST_F(SessionScanTest, AnAspSiteGivesThePageWithOneLinePerSortedName) {
  std::vector<std::string> scanning;
  const std::string page = SessionScan(site_, ".ASP", nullptr,
                                       [&](const std::string& text) { scanning.push_back(text); });
  ASSERT_EQ(page, server_ + "$$Sess$$.asp");
  EXPECT_EQ(SessionPageName, "$$Sess$$.asp");
  const std::string text = ReadFile(page);
  EXPECT_EQ(HeaderLines(text),
            (std::vector<std::string>{
                "<%Option Explicit",
                "Response.Expires = -1",
                "Response.AddHeader \"cache-control\", \"no-store, must-revalidate, private\"",
                "Response.AddHeader \"Pragma\", \"no-cache\"",
                "Dim V(4), W, I, J, K, S, Z, L, C, WArray",
                "V(0) = \"Admin|admin/ login.asp, \"",
                "V(1) = \"Cart| default.asp, shop/ cart.asp, \"",
                "V(2) = \"qs_Page|shop/ cart.asp, \"",
                "V(3) = \"UserName| default.asp, admin/ login.asp, \"",
            }))
      << "the stale page in the site, the comment, MySession( and the picture give nothing";
  EXPECT_NE(text.find("Session Variables for " + site_), std::string::npos);
  EXPECT_NE(text.find("Not declared..."), std::string::npos);
  // Only LF line ends are written, even though the fixture pages may use CR LF.
  EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with LF";
  // Only the root's own files are counted aloud, the page of ours among them.
  EXPECT_EQ(scanning, (std::vector<std::string>{"Scanning...  1", "Scanning...  2"}));
}

// The extension is matched without regard to case. Anything other than PHP, such as ".HTM", gets
// the ASP page. SessionPageName follows the page written by the latest run.
TEST_F(SessionScanTest, TheCurrentDocumentDecidesThePageOnEveryRun) {
  struct Case {
    const char* ext;
    const char* page;
    const char* marker;
  } cases[] = {
      {".PHP", "$$Sess$$.php", "<?php session_start(); ?>"},
      // An ASP site after a PHP page gets its ASP page back.
      {".ASP", "$$Sess$$.asp", "<%Option Explicit"},
      {".HTM", "$$Sess$$.asp", "<%Option Explicit"},
      {".php", "$$Sess$$.php", "<?php session_start(); ?>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string page = SessionScan(site_, c.ext);
    EXPECT_EQ(page, server_ + c.page);
    EXPECT_EQ(SessionPageName, c.page);
    EXPECT_EQ(ReadFile(page).rfind(c.marker, 0), 0u);
  }
  // The exit leaves neither page behind.
  DeleteSessionPage();
  EXPECT_FALSE(fs::exists(server_ + "$$Sess$$.asp"));
  EXPECT_FALSE(fs::exists(server_ + "$$Sess$$.php"));
}

// An unset root, a missing root and a root that is really a file are all refused before any
// writing. A read-only folder fails at the create. Each case ends with its own message and an
// empty "locked" folder.
TEST_F(SessionScanTest, APageThatCannotBeWrittenIsReportedAndNothingIsWritten) {
  fs::create_directories(server_ + "locked");
  WriteFile(server_ + "a file", "x");
  struct Case {
    std::string root;
    std::string message;
  } cases[] = {
      {"", "IIS Scripts root has not been set."},
      {server_ + "gone", server_ + "gone/ does not exist.\rThe session variable page cannot be written."},
      {server_ + "a file", server_ + "a file/ does not exist.\rThe session variable page cannot be written."},
      {server_ + "locked", "Unable to create file " + server_ + "locked/$$Sess$$.asp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    Dialogs().Clear();
    LocalServerRoot = c.root;
    // Only the unset root asks a question first, so only that case queues a scripted reply.
    if (c.root.empty()) Dialogs().Answer(6);
    // The folder is made read-only only for this iteration and given back its rights when the
    // object leaves scope.
    ReadOnlyFolder locked(server_ + "locked");
    EXPECT_EQ(SessionScan(site_, ".ASP"), "");
    ASSERT_FALSE(Dialogs().Calls().empty());
    EXPECT_EQ(Dialogs().UncentredTexts().back(), c.message);
    EXPECT_TRUE(fs::is_empty(server_ + "locked"));
  }
}

// Cancel during the scan ends it: no page is written from half a site.
TEST_F(SessionScanTest, ACancelledScanWritesNoPage) {
  class TCancel : public TScanObserver {
   public:
    // Cancel is reported at the first check, so the scan stops before any page is built.
    bool TakeCancel() override { return true; }
  } cancel;
  EXPECT_EQ(SessionScan(site_, ".ASP", &cancel), "");
  EXPECT_TRUE(fs::is_empty(server_));
}

// The limit is on file size: the 10,000,000-byte page is skipped whole, while the copy one byte
// shorter is read and gives "Big".
TEST_F(SessionScanTest, APageOfTenMillionBytesOrMoreIsNotRead) {
  std::string big = "<% Session(\"Big\") = 1 %>\n";
  big.resize(10'000'000, ' ');
  WriteFile(site_ + "big.asp", big);
  WriteFile(site_ + "small.asp", big.substr(0, 9'999'999));
  ASSERT_NE(SessionScan(site_, ".ASP"), "");
  const std::string text = ReadFile(server_ + "$$Sess$$.asp");
  EXPECT_NE(text.find("\"Big| small.asp, \""), std::string::npos) << "one byte less is read";
}

// The heading shows the folder as text, never as markup or script.
TEST(SessionPageTextTest, TheRootIsShownAsText) {
  // Both page builders write the root into their heading with "<" and ">" turned into entities, so
  // the raw "?>" never reaches the page.
  const std::string root = "/home/me/<?php evil(); ?>/<%x%>/";
  for (const std::string& page : {AspSessionPage({}, root), PhpSessionPage(root)}) {
    EXPECT_EQ(page.find("evil(); ?>/"), std::string::npos);
    EXPECT_NE(page.find("Session Variables for /home/me/&lt;?php evil(); ?&gt;/&lt;%x%&gt;/"),
              std::string::npos);
  }
  // A quotation mark in a name is doubled inside the VBScript string literal, so the line stays
  // one string.
  EXPECT_NE(AspSessionPage({"A\"b|x, "}, "/").find("V(0) = \"A\"\"b|x, \"\n"), std::string::npos)
      << "a quotation mark stays inside the script's string";
}

}  // namespace
}  // namespace quorrel::test
