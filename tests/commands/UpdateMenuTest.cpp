// "Update Menu" on a small site in a temporary folder, started from its menu item:
// the main menu copied into every page with its own link marked and its links
// rebased, pages written once and only when their block changed, the sub-menu of a
// folder, and the program as it was after Cancel, No and a validation error.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/FileMenuCommands.h"
#include "commands/OpenDocs.h"
#include "commands/UpdateMenu.h"
#include "platform/IniFile.h"
#include "publish/Connection.h"
#include "shell/CommandNames.h"
#include "shell/CssClassList.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "sitebuild/MenuBlocks.h"
#include "support/Installed.h"
#include "support/MemoryMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolderTest.h"
#include "support/TestFiles.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// An empty menu still leaves its own blank line after <body>, which gives the page with no menu
// block.
std::string Page(const std::string& menu, const std::string& body) {
  return "<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n" + menu + "\n" + body +
         "\n</body>\n</html>\n";
}

// The Home link already carries Class=ThisMenu, the mark for index.htm itself; the confirmation
// memo shows this menu without the mark and with CRLF line ends.
const char kMenu[] =
    "<div id=menu>\n<a href=\"index.htm\" Class=ThisMenu>Home</a>\n<a "
    "href=\"about.htm\">About</a>\n"
    "<a href=\"news/may.htm\">May</a>\n</div>";

class UpdateMenuTest : public SiteFolderTest {
 protected:
  // The app is marked running and the commands are installed, so a click on the menu item reaches
  // the command. Validate on Save and the CSS option start off. The site has a source page with
  // the full menu, two pages with an old one-link menu (one of them a folder down), a page with no
  // menu, and a style sheet defining .ThisMenu.
  void SetUp() override {
    SiteFolderTest::SetUp();
    SetMainWindow(&window);
    SettingsIni = std::make_unique<TIniFile>(site + "settings.ini");
    AppPhase = PhaseRunning;
    InstallOpenCommands();
    InstallSaveCommands();
    InstallUpdateMenuCommand();
    MainMenu().SetChecked("ValSave", false);
    MainMenu().SetChecked(SensibleCssOption, false);
    // The scripted form records every view and returns the next answer in order; a form shown
    // after the answers run out fails the test and counts as Cancel.
    SetMenuForm([this](const TMenuFormView& view) {
      views.push_back(view);
      if (answers.empty()) {
        ADD_FAILURE() << "unscripted menu form: " << view.caption;
        return false;
      }
      const bool ok = answers.front();
      answers.erase(answers.begin());
      return ok;
    });
    WriteNoServerDetails(site);
    Write("style.css", ".ThisMenu {\n}\n");
    Write("index.htm", Page(kMenu, "<p>Home</p>"));
    Write("about.htm",
          Page("<div id=menu>\n<a href=\"index.htm\">Old</a>\n</div>", "<p>About</p>"));
    Write("news/may.htm",
          Page("<div id=menu>\n<a href=\"../index.htm\">Old</a>\n</div>", "<p>May</p>"));
    Write("plain.htm", Page("", "<p>No menu here</p>"));
  }
  void TearDown() override {
    SetMenuForm(nullptr);
    SetMainWindow(nullptr);
    SettingsIni.reset();
    SiteFolderTest::TearDown();
  }
  void Open(const std::string& name) {
    OpenInNewTab(site + name);
    PCChange();
  }
  // Runs the command from its menu item with the dialog's answers.
  void Run(std::vector<bool> formAnswers) {
    // Answers are taken front first, one per form shown: the first confirms the menu, the second
    // closes the list of files processed.
    answers = std::move(formAnswers);
    MainMenu().Click(UpdateMenuCommand);
  }
  std::string Read(const std::string& name) { return ReadFile(site + name); }

  MemoryMainWindow window;
  std::vector<TMenuFormView> views;
  std::vector<bool> answers;
};

// Rows are padded to a fixed column, root pages come before the sub-folder, and each page is
// reported as Updated, Not changed or No menu. In news/may.htm the links are rebased with "../",
// and its own link becomes "may.htm" and takes the mark.
TEST_F(UpdateMenuTest, EveryPageGetsTheMenuWithItsOwnLinkMarked) {
  Open("index.htm");
  SetOnline(true);
  Run({true, true});
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].caption, "Confirm update to main menu");
  EXPECT_EQ(views[0].info, "Copy this menu to all files?");
  EXPECT_EQ(views[0].memo,
            "<div id=menu>\r\n<a href=\"index.htm\">Home</a>\r\n<a href=\"about.htm\">About</a>\r\n"
            "<a href=\"news/may.htm\">May</a>\r\n</div>");
  EXPECT_EQ(views[1].caption, "Files processed");
  EXPECT_EQ(views[1].memo,
            std::string("about.htm                                      Updated\r\n") +
                "index.htm                                      Not changed\r\n" +
                "plain.htm                                      No menu\r\n" +
                "news/may.htm                                   Updated\r\n");
  EXPECT_NE(Read("about.htm").find("<a href=\"about.htm\" Class=ThisMenu>About</a>"),
            std::string::npos)
      << Read("about.htm");
  EXPECT_NE(Read("news/may.htm")
                .find("<a href=\"../index.htm\">Home</a>\n<a href=\"../about.htm\">About</a>\n"
                      "<a href=\"may.htm\" Class=ThisMenu>May</a>"),
            std::string::npos)
      << Read("news/may.htm");
  // Written once, the page as it was kept.
  EXPECT_EQ(Read("about.htm.Bak"),
            Page("<div id=menu>\n<a href=\"index.htm\">Old</a>\n</div>", "<p>About</p>"));
  // Only pages that were written get a .Bak: index.htm was already current, and plain.htm has no
  // menu.
  EXPECT_FALSE(fs::exists(site + "index.htm.Bak"));
  EXPECT_FALSE(fs::exists(site + "plain.htm.Bak"));
  // After the run, the online state, the open document and the empty CurrentCommand are as they
  // were before it.
  EXPECT_TRUE(OnlineChecked());
  EXPECT_EQ(CurrentFileName, site + "index.htm");
  EXPECT_TRUE(CurrentCommand.empty());

  // A second run finds everything up to date and writes nothing.
  const auto written = fs::last_write_time(site + "about.htm");
  views.clear();
  Run({true, true});
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(ReplaceAll(views[1].memo, "Not changed", "", true).find("Updated"), std::string::npos)
      << views[1].memo;
  EXPECT_EQ(fs::last_write_time(site + "about.htm"), written);
}

// Cancelling the confirmation shows no second form and no dialog, and leaves the pages as written.
TEST_F(UpdateMenuTest, CancelWritesNothing) {
  Open("index.htm");
  SetOnline(true);
  Run({false});
  EXPECT_EQ(views.size(), 1u);
  EXPECT_EQ(Read("about.htm"),
            Page("<div id=menu>\n<a href=\"index.htm\">Old</a>\n</div>", "<p>About</p>"));
  EXPECT_TRUE(OnlineChecked());
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// A source page outside the root folder leads to a question before any form; No stops the run with
// nothing shown or backed up.
TEST_F(UpdateMenuTest, StartedInASubFolderItAsksFirst) {
  Write("news/index.htm", Page(kMenu, "<p>News</p>"));
  Open("news/index.htm");
  Dialogs().Answer(mrNo);
  Run({});
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Calls()[0].text,
            "You are in folder " + site + "news/\rrather than the root folder\r" + site +
                "\rAre you sure you want to update all the menus from this one?");
  EXPECT_TRUE(views.empty());
  EXPECT_FALSE(fs::exists(site + "news/may.htm.Bak"));
}

// A page without a menu block cannot be the source, and the run stops at a single message.
TEST_F(UpdateMenuTest, APageWithoutAMenuCannotBeTheSource) {
  Open("plain.htm");
  Run({});
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{"No <Menu>, <Div Class=Menu>, <Div Id=Menu> or <Nav found."});
}

// The source holds "<nav>" past its 12th character: one copy in each page, however
// often the run looks.
TEST_F(UpdateMenuTest, AMenuHoldingANavIsCopiedOnce) {
  const std::string menu = "<div id=menu>\n<a href=\"index.htm\">Home</a>\n<nav>x</nav>\n</div>";
  Write("index.htm", Page(menu, "<p>Home</p>"));
  Open("index.htm");
  Run({true, true});
  const std::string about = Read("about.htm");
  // The source menu has no link to about.htm, so the page gets the menu unchanged; an equal page
  // shows the nav block was not added twice.
  EXPECT_EQ(about, Page(menu, "<p>About</p>"));
}

// A validation error in the fifth of eight pages: the four before it are written
// with their back-ups, the rest untouched, and the user's document as it was.
TEST_F(UpdateMenuTest, AValidationErrorStopsTheRunWithThePagesBeforeItWritten) {
  // The site is cut down to index.htm plus p1 to p8, where only p5 carries a stray "</b>".
  fs::remove(site + "about.htm");
  fs::remove_all(site + "news");
  fs::remove(site + "plain.htm");
  const std::string old = "<div id=menu>\n<a href=\"index.htm\">Old</a>\n</div>";
  for (int i = 1; i <= 8; ++i) {
    const std::string body =
        "<h1>Page</h1>\n" +
        std::string(i == 5 ? "<p>Five</b>" : "<p>Page " + std::to_string(i) + "</p>");
    Write("p" + std::to_string(i) + ".htm", Page(old, body));
  }
  Write("index.htm", Page(kMenu, "<h1>Page</h1>\n<p>Home</p>"));
  MainMenu().SetChecked("ValSave", true);
  Open("index.htm");
  const std::string shown = CurrentEditor->GetText();
  SetOnline(true);
  Run({true});
  // The message starts with the validation error text and names p5.htm after a "\r".
  ASSERT_FALSE(Dialogs().Calls().empty());
  // The message names the page.
  EXPECT_EQ(Dialogs().UncentredTexts().back().rfind("</b> has not been opened.", 0), 0u);
  EXPECT_NE(Dialogs().UncentredTexts().back().find("\rp5.htm"), std::string::npos)
      << Dialogs().UncentredTexts().back();
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    // Pages are handled in order, so p1 to p4 have a backup and the new menu, while p5 to p8 still
    // hold "Old" and have no backup.
    EXPECT_EQ(fs::exists(site + name + ".Bak"), i < 5) << name;
    EXPECT_EQ(Read(name).find("Old") == std::string::npos, i < 5) << name;
  }
  // The source document stays open and unmodified, with the text it had before the run.
  EXPECT_EQ(CurrentFileName, site + "index.htm");
  EXPECT_EQ(CurrentEditor->GetText(), shown);
  EXPECT_FALSE(CurrentEditor->Modified());
  EXPECT_TRUE(OnlineChecked());
  EXPECT_TRUE(CurrentCommand.empty());
}

// The sub-menu's Id is matched regardless of case (WALKS matches walks), and a page with a
// different Id keeps its old block. The mark is added in the quoted class form the sub-menu uses.
TEST_F(UpdateMenuTest, ASubMenuGoesToThePagesWithItsId) {
  const std::string sub =
      "<div class=\"SubMenu\" id=\"walks\">\n<a href=\"hill.htm\">Hill</a>\n"
      "<a href=\"lake.htm\">Lake</a>\n</div>";
  Write("walks/hill.htm", Page(sub, "<p>Hill</p>"));
  Write("walks/lake.htm", Page("<div class=\"SubMenu\" id=\"WALKS\">\nold\n</div>", "<p>Lake</p>"));
  Write("walks/other.htm",
        Page("<div class=\"SubMenu\" id=\"rides\">\nold\n</div>", "<p>Other</p>"));
  Open("walks/hill.htm");
  Run({true, true});
  // The page has no main menu: the main menu run stops after the sub-menu's.
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{"No <Menu>, <Div Class=Menu>, <Div Id=Menu> or <Nav found."});
  ASSERT_GE(views.size(), 2u);
  EXPECT_EQ(
      views[0].caption,
      "Confirm update to sub-menu with Id=walks in all pages in and below " + site + "walks/");
  EXPECT_EQ(views[0].info, "Copy this to all relevant files?");
  EXPECT_EQ(views[1].caption, "Files containing sub-menu walks");
  EXPECT_NE(Read("walks/lake.htm").find("<a href=\"lake.htm\" class=\"ThisMenu\">Lake</a>"),
            std::string::npos)
      << Read("walks/lake.htm");
  EXPECT_NE(Read("walks/other.htm").find("old"), std::string::npos);
}

// nodejs's API pages with their left menu made the site's menu: after an edit of the
// menu in one page every other page has the new menu with only its own link marked,
// and a second run writes nothing.
TEST_F(UpdateMenuTest, TheMenuOfNodeJsApiPages) {
  // The test needs the nodejs documentation installed and fails on its first assertion otherwise.
  // Each page's navigation column is renamed to a division with id="menu", so it is treated as the
  // site menu.
  const std::string from = "/usr/share/doc/nodejs/api/";
  ASSERT_TRUE(Installed(from + "fs.html", "nodejs"));
  const std::string api = site + "api/";
  fs::create_directories(api + "assets");
  WriteNoServerDetails(api);
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().extension() != ".html") continue;
    const std::string name = entry.path().filename().string();
    // The menu's division, as newer pages write it and as Debian's copy does.
    std::string text = ReadFile(entry.path().string());
    for (const char* column : {"<div role=\"navigation\" id=\"column2\" class=\"interior\">",
                               "<div id=\"column2\" class=\"interior\">"}) {
      text = ReplaceAll(text, column, "<div id=\"menu\">", true);
    }
    WriteFile(api + name, text);
    pages.push_back(name);
  }
  WriteFile(api + "assets/style.css",
            ReadFile(from + "assets/style.css") + "\n.ThisMenu {\n  font-weight: bold;\n}\n");
  Open("api/fs.html");
  ASSERT_EQ(CurrentFolder, api);
  // The menu is edited in the open editor and left unsaved, so the run copies the editor's text
  // rather than the file on disk.
  const std::string edited =
      ReplaceAll(CurrentEditor->GetText(), ">Buffer</a>", ">Buffers</a>", true);
  ASSERT_NE(edited, CurrentEditor->GetText());
  CurrentEditor->SetText(edited);
  CurrentEditor->SetModified(true);
  Run({true, true});
  ASSERT_EQ(views.size(), 2u);
  int updated = 0;
  for (const std::string& name : pages) {
    const std::string text = ReadFile(api + name);
    const std::optional<TMenuBlock> block = FindMenuBlock(text, 0);
    ASSERT_TRUE(block) << name;
    const std::string menu = text.substr(block->start, block->length);
    EXPECT_NE(menu.find(">Buffers</a>"), std::string::npos) << name;
    // A page may have no mark, but never more than one. The mark is joined to the link's own
    // "nav-" class, or is added as a new attribute on the index page's link.
    const size_t marker = menu.find("ThisMenu");
    if (marker != std::string::npos) {
      EXPECT_EQ(menu.find("ThisMenu", marker + 1), std::string::npos) << name;
      // Joined to the link's own class; the index page's link, which has none, is
      // the site's "/" in newer pages and "index.html" in Debian's.
      EXPECT_TRUE(
          menu.find("<a href=\"" + name + "\" class=\"ThisMenu nav-") != std::string::npos ||
          (name == "index.html" &&
           (menu.find("<a href=\"/\" Class=ThisMenu ") != std::string::npos ||
            menu.find("<a href=\"index.html\" Class=ThisMenu ") != std::string::npos)))
          << name;
    }
    updated += fs::exists(api + name + ".Bak") ? 1 : 0;
  }
  // Every page but at most one has a backup, so all but one page at most was written.
  EXPECT_GE(updated, static_cast<int>(pages.size()) - 1);

  // Each page's write time is recorded before a second run, which must report no update and leave
  // every time as it was.
  std::vector<fs::file_time_type> times;
  for (const std::string& name : pages) times.push_back(fs::last_write_time(api + name));
  views.clear();
  Run({true, true});
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[1].memo.find("Updated"), std::string::npos) << views[1].memo;
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(fs::last_write_time(api + pages[i]), times[i]) << pages[i];
  }
}

// A line break goes before each "<a". The 90-character link line keeps its first 61 characters
// followed by "...". With "<nav>" and 20 links the memo has 21 lines and gets a vertical bar;
// dropping one 19-character link leaves 20 lines and no bar.
TEST(MenuConfirmationTest, LinesSplitAndCut) {
  const TMenuFormView few =
      MenuConfirmation("<ul><li><a href=a.htm>A</a></li><a href=b.htm>B</a></ul>");
  EXPECT_EQ(few.memo, "<ul><li>\r\n<a href=a.htm>A</a></li>\r\n<a href=b.htm>B</a></ul>");
  EXPECT_FALSE(few.verticalBar);
  const std::string longLink = "<a href=\"" + std::string(70, 'x') + ".htm\">X</a>";
  EXPECT_EQ(MenuConfirmation("<p>" + longLink).memo, "<p>\r\n" + longLink.substr(0, 61) + "...");
  std::string many = "<nav>";
  for (int i = 0; i < 20; ++i) many += "<a href=p.htm>P</a>";
  EXPECT_TRUE(MenuConfirmation(many).verticalBar);  // 21 lines
  EXPECT_FALSE(MenuConfirmation(many.substr(0, many.size() - 19)).verticalBar);
}

}  // namespace
}  // namespace quorrel::test
