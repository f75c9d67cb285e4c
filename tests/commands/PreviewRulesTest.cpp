// The preview browser's rules without a window: which browser an address goes to,
// the address the page view loads, the reference that asks for the local web
// server, and the decision taken before each navigation.
#include "commands/PreviewRules.h"

#include <gtest/gtest.h>

#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolderTest.h"

namespace quorrel {
namespace {

using test::Dialogs;

// An Other browser with a program gives OtherProgram, and without one falls back to Preview. With
// the internal browser ticked, the command decides: RunExternal gives Default and Run gives
// Preview. Smartphone sets a 391 by 600 client, Landscape swaps the two, and Landscape alone sets
// no size.
TEST(PreviewRulesTest, TheBrowserOptionsChooseTheBrowserAndThePhoneSize) {
  struct Case {
    const char* name;
    bool other, byDefault, smartphone, landscape;
    const char* otherPath;
    const char* command;
    TBrowserChoice choice;
    int width, height;
  } cases[] = {
      {"other with its program", true, false, false, false, "/usr/bin/firefox", "", TBrowserChoice::OtherProgram, 0, 0},
      {"other without a program", true, false, false, false, "", "", TBrowserChoice::Preview, 0, 0},
      {"default", false, true, false, false, "", "", TBrowserChoice::Default, 0, 0},
      {"run external", false, false, false, false, "", "RunExternal", TBrowserChoice::Default, 0, 0},
      {"internal", false, false, false, false, "", "Run", TBrowserChoice::Preview, 0, 0},
      {"smartphone", false, false, true, false, "", "", TBrowserChoice::Preview, 391, 600},
      {"smartphone landscape", false, false, true, true, "", "", TBrowserChoice::Preview, 600, 391},
      {"landscape without smartphone", false, false, false, true, "", "", TBrowserChoice::Preview, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu().SetChecked("BrowserO", c.other);
    MainMenu().SetChecked("BrowserD", c.byDefault);
    // The internal browser is ticked only when neither of the other two is, so exactly one of the
    // three is ticked.
    MainMenu().SetChecked("BrowserI", !c.other && !c.byDefault);
    MainMenu().SetChecked("Smartphone", c.smartphone);
    MainMenu().SetChecked("Landscape", c.landscape);
    OtherBrowserPath = c.otherPath;
    // PlanBrowser reads the current command from this shared value, not from a parameter.
    CurrentCommand = c.command;
    const TBrowserPlan plan = PlanBrowser();
    EXPECT_EQ(plan.choice, c.choice);
    EXPECT_EQ(plan.clientWidth, c.width);
    EXPECT_EQ(plan.clientHeight, c.height);
  }
}

class PreviewAddressTest : public test::SiteFolderTest {};

// Blanks, "#", "%" and "?" in names reach the file; a query or anchor after an
// existing file stays one.
TEST_F(PreviewAddressTest, LocalAddressesBecomeEncodedFileUrls) {
  // The name itself holds %, ? and #; because the whole name exists as a file, the first case
  // expects no suffix to be split off.
  const std::string folder = Write("a b#c/x%y?.htm", "");
  Write("a b#c/page.htm", "");
  const std::string dir = site + "a b#c/";
  struct Case {
    std::string address, path, suffix;
  } cases[] = {
      {folder, folder, ""},
      {dir + "page.htm?Local=Y", dir + "page.htm", "?Local=Y"},
      {dir + "page.htm#top", dir + "page.htm", "#top"},
      {"file://" + dir + "page.htm", dir + "page.htm", ""},
      {"file://" + ReplaceAll(dir, " ", "%20", true) + "page.htm", dir + "page.htm", ""},
      {dir + "missing.htm?q=1", dir + "missing.htm", "?q=1"},
      {ViewUrl(folder), folder, ""},
      {ViewUrl(dir + "page.htm") + "?Parm=1", dir + "page.htm", "?Parm=1"},
      {"http://example.com/a.htm", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const TLocalAddress local = SplitLocalAddress(c.address);
    EXPECT_EQ(local.path, c.path);
    EXPECT_EQ(local.suffix, c.suffix);
  }
  // A blank becomes %20, # becomes %23, % becomes %25 and ? becomes %3F, while a suffix split off
  // an existing file is appended unencoded and a web address passes through unchanged.
  const std::string encoded = ViewUrl(folder);
  EXPECT_NE(encoded.find("a%20b%23c/x%25y%3F.htm"), std::string::npos) << encoded;
  EXPECT_EQ(ViewUrl(dir + "page.htm?Local=Y"), ViewUrl(dir) + "page.htm?Local=Y");
  EXPECT_EQ(ViewUrl("http://example.com/a.htm?x=1&y=2"), "http://example.com/a.htm?x=1&y=2");
  // &amp; in any letter case becomes a plain &.
  EXPECT_EQ(GoAddressText("http://x.com/a.php?a=1&amp;b=2&AMP;c=3"), "http://x.com/a.php?a=1&b=2&c=3");
}

// A path below the root maps to the server plus the encoded relative path and the suffix, with
// ".." resolved first. Anything that resolves outside the root gives "", and so does a sibling
// folder that only shares the root's name as a prefix, the root itself, or an empty root.
TEST(PreviewRulesTest, ServerPagesMapBelowTheScriptsRootOnly) {
  const std::string server = "http://127.0.0.1:8123/";
  struct Case {
    const char* path;
    const char* suffix;
    const char* address;
  } cases[] = {
      {"/srv/root/index.php", "", "http://127.0.0.1:8123/index.php"},
      {"/srv/root/sub dir/a#b.php", "?Local=Y", "http://127.0.0.1:8123/sub%20dir/a%23b.php?Local=Y"},
      {"/srv/root/sub/../page.php", "", "http://127.0.0.1:8123/page.php"},
      {"/srv/root/../etc/passwd.php", "", ""},
      {"/srv/root/sub/../../secret.php", "", ""},
      {"/srv/rootless/page.php", "", ""},
      {"/srv/root/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ServerAddressOf(server, "/srv/root/", {c.path, c.suffix}), c.address);
  }
  EXPECT_EQ(ServerAddressOf(server, "", {"/srv/root/index.php", ""}), "");
}

// Only a double-quoted reference ending in .asp or .php in any case counts; .aspx, absolute http
// or https addresses, single quotes and bare text are passed over, and the first match in the text
// wins.
TEST(PreviewRulesTest, TheFirstQuotedServerPageReferenceIsFound) {
  struct Case {
    const char* text;
    const char* reference;
  } cases[] = {
      {"<a href=\"news.asp\">", "news.asp"},
      {"<form action=\"Send.PHP\">", "Send.PHP"},
      {"<a href=\"a.aspx\">x</a><a href=\"b.php\">", "b.php"},
      {"<a href=\"http://x.com/a.asp\">x</a><a href=\"c.asp\">", "c.asp"},
      {"<a href=\"HTTPS://x.com/a.php\">", ""},
      {"<a href='single.php'>", ""},
      {"see news.asp for details", ""},
      {"<a href=\"b.php\"><a href=\"a.asp\">", "b.php"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ServerPageReference(c.text), c.reference);
  }
}

class NavigationTest : public test::SiteFolderTest {
 protected:
  // Each navigation test starts with Use IIS unticked and no scripts root, so a server page is
  // asked about first.
  void SetUp() override {
    SiteFolderTest::SetUp();
    MainMenu().SetChecked("UseIIS", false);
    LocalServerRoot.clear();
  }
  // The name is appended as given, so callers pass it already encoded, as my%20page.htm.
  std::string Url(const std::string& name) { return ViewUrl(site) + name; }
  static TNavRequest Request(const std::string& address, bool shiftLeft = false,
                             const std::string& currentPage = "", const std::string& base = "") {
    TNavRequest request;
    request.address = address;
    request.shiftLeft = shiftLeft;
    request.currentPage = currentPage;
    request.baseHref = base;
    return request;
  }
};

// An existing page or a web address loads as it is. A shift-click opens outside with a message. A
// folder moves to its index found in any letter case, or is cancelled with NoIndexFileHelp when it
// has none. A name in the wrong case moves to the real file. A missing file is cancelled, unless
// the current page has a base, which then takes the missing part and its query.
TEST_F(NavigationTest, EachRuleDecidesWithItsMessageAndHelp) {
  Write("my page.htm", "x");
  Write("Docs/Index.HTML", "x");
  Write("empty/readme.txt", "x");
  Write("Case.htm", "x");
  struct Case {
    std::string name;
    TNavRequest request;
    TNavAction action;
    std::string address;
    std::string message;
    int help;
  } cases[] = {
      {"an existing page", Request(Url("my%20page.htm")), TNavAction::Navigate, "", "", 0},
      {"a web address", Request("https://example.com/x"), TNavAction::Navigate, "", "", 0},
      {"shift-click", Request(Url("my%20page.htm"), true), TNavAction::OpenOutside,
       Url("my%20page.htm"), "Link opened in external browser.", 0},
      {"a folder's index in any case", Request(Url("Docs/")), TNavAction::Renavigate,
       Url("Docs/Index.HTML"), "", 0},
      {"a folder without an index", Request(Url("empty")), TNavAction::Cancel, "",
       "No default index file for\r" + site + "empty/", NoIndexFileHelp},
      {"a name in another case", Request(Url("case.HTM")), TNavAction::Renavigate, Url("Case.htm"), "", 0},
      {"a missing file", Request(Url("gone.htm")), TNavAction::Cancel, "", "File not found.\r" + site + "gone.htm", 0},
      {"a missing file under a base",
       Request(Url("sub/gone.htm?a=1"), false, site + "my page.htm", "http://example.com/dir/"),
       TNavAction::Renavigate, "http://example.com/dir/sub/gone.htm?a=1", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TNavDecision decision = DecideNavigation(c.request);
    EXPECT_EQ(decision.action, c.action);
    if (!c.address.empty()) {
      EXPECT_EQ(decision.address, c.address);
    }
    EXPECT_EQ(decision.message, c.message);
    EXPECT_EQ(decision.helpContext, c.help);
  }
  // The rules only return their messages and show no dialog themselves.
  EXPECT_TRUE(Dialogs().Calls().empty());
  // Only the shift-click decision is checked for its 2000 ms timeout.
  EXPECT_EQ(DecideNavigation(Request(Url("my%20page.htm"), true)).timeoutMs, 2000);
}

// A local ASP or PHP page needs the server: "Use IIS" is asked for (or already
// ticked), then the scripts root must be set.
TEST_F(NavigationTest, ServerPagesAskForIisAndNeedTheScriptsRoot) {
  Write("news.asp", "<% x %>");
  const TNavRequest request = Request(Url("news.asp?id=3"));

  // Answering No cancels after one question and leaves Use IIS unticked; Yes ticks it but still
  // cancels, with IisScriptsRootHelp, while the root is empty.
  Dialogs().Answer(mrNo);
  EXPECT_EQ(DecideNavigation(request).action, TNavAction::Cancel);
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text,
            "You are calling an ASP/PHP file which needs a server.  Use IIS?");
  EXPECT_EQ(Dialogs().Last().helpContext, UseIisQuestionHelp);
  EXPECT_FALSE(MainMenu().Checked("UseIIS"));

  Dialogs().Answer(mrYes);
  TNavDecision decision = DecideNavigation(request);
  EXPECT_TRUE(MainMenu().Checked("UseIIS"));
  EXPECT_EQ(decision.action, TNavAction::Cancel);
  EXPECT_EQ(decision.message, "IIS Scripts root has not been set.");
  EXPECT_EQ(decision.helpContext, IisScriptsRootHelp);

  // Ticked now: no more questions; with a root the page goes to the server.
  LocalServerRoot = site;
  decision = DecideNavigation(request);
  EXPECT_EQ(decision.action, TNavAction::ToServer);
  EXPECT_EQ(decision.address, site + "news.asp?id=3");
  // The count staying at 2 shows that once Use IIS is ticked, nothing more is asked.
  EXPECT_EQ(Dialogs().Calls().size(), 2u);
}

}  // namespace
}  // namespace quorrel
