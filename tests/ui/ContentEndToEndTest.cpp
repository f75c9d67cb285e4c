// Content documents on the real program: "Update content" from the Web menu opens
// the page's content in a Content tab with its tool bar, the tool bar's buttons add
// headings, lists and tables, and the document goes back into its page on disk.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "commands/ContentCommands.h"
#include "shell/CommandNames.h"
#include "commands/OpenDocs.h"
#include "platform/IniFile.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/Commands.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/PageWords.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "sitebuild/ContentDocument.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

std::string Page(const std::string& content) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Walks</title>\n</head>\n<body>\n<div id=menu><a href=\"index.htm\">Home</a>"
         "</div>\n<Div Class=Page>\n" +
         content + "\n</Div>\n</body>\n</html>\n";
}

class ContentEndToEndTest : public test::ReportWindowTest {
 protected:
  ContentEndToEndTest() : ReportWindowTest("content/") {}
  // Each test starts with no scripted answers left over from the previous one, on a site whose
  // only page is index.htm, with the ValSave menu item unticked.
  void SetUp() override {
    Dialogs().Clear();
    OpenSite({{"index.htm", Page("<h1>Walks</h1>\n<p>Caf&#233; by the lake. Then home.</p>")}});
    MainMenu().SetChecked("ValSave", false);
  }
  // Finds the button by object name among the content tool bar's children; it yields null when no
  // such button exists, which Click asserts against.
  QToolButton* Button(const char* name) {
    return form->ContentBar()->findChild<QToolButton*>(name);
  }
  // The name is streamed into both assertions so a missing or disabled button fails naming itself.
  // An ASSERT here returns only from this helper, not from the calling test. processEvents lets
  // the work queued by the click finish before the caller checks the result.
  void Click(const char* name) {
    QToolButton* button = Button(name);
    ASSERT_TRUE(button) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    QApplication::processEvents();
  }
  // "Generate web page from content" runs the Run command, which makes the page and
  // previews it.
  void Generate() {
    // Both the Run action and the tool bar button must be enabled, since the button is expected to
    // go through that command.
    QAction* run = form->Action(RunCommandName);
    ASSERT_TRUE(run->isEnabled());
    ASSERT_TRUE(Button("GenerateBtn")->isEnabled());
    Click("GenerateBtn");
  }
  void TypeAtEnd(const std::string& text) {
    // A zero-length selection at the end, so SetSelText inserts without replacing anything.
    CurrentEditor->Select(CurrentEditor->TextLength(), 0);
    CurrentEditor->SetSelText(text);
  }
  std::string OnDisk() { return test::ReadFile(site + "index.htm"); }
  // The page without the line ends and indents the validator lays it out with.
  std::string Compact() {
    std::string out;
    bool lineStart = false;
    for (const char c : OnDisk()) {
      if (c == '\n') {
        lineStart = true;
      } else if (!(lineStart && c == ' ')) {
        out += c;
        lineStart = false;
      }
    }
    return out;
  }
};

TEST_F(ContentEndToEndTest, HeaderAndListFromTheToolBarReachThePage) {
  // The page as it was before any command, kept to compare against the backup written later.
  const std::string old = OnDisk();
  Choose(UpContentCommand);
  ASSERT_TRUE(IsContentDoc);
  EXPECT_EQ(CurrentFileName, ContentTabName);
  EXPECT_EQ(form->TabCaption(form->ActiveTab()), ContentTabName);
  EXPECT_TRUE(form->ContentBar()->isVisible());
  EXPECT_EQ(ContentPagePath(), site + "index.htm");
  // The reference shows as its character.
  EXPECT_NE(CurrentEditor->GetText().find("Caf\xE9 by the lake"), std::string::npos)
      << CurrentEditor->GetText();

  TypeAtEnd("\r\nRoutes");
  // "Routes" is six characters and is the last thing typed, so this selection covers exactly that
  // word for the heading button.
  const size_t start = CurrentEditor->TextLength() - 6;
  CurrentEditor->Select(start, 6);
  Click("Hdr2Btn");
  TypeAtEnd("\r\n");
  // The answer is queued before the click. The prompt's own default is "3" (checked below), and
  // answering "2" makes two items.
  Dialogs().AnswerText("2");
  Click("ListBtn");
  ASSERT_EQ(Dialogs().Inputs().size(), 1u);
  EXPECT_EQ(Dialogs().Inputs()[0].prompt, "How many list items?");
  EXPECT_EQ(Dialogs().Inputs()[0].value, "3");
  // The caret is on the line after the two items; the items are typed into.
  std::string text = CurrentEditor->GetText();
  // Each inserted item line starts with this two-byte prefix; +2 puts the caret just after it.
  // OffsetToPos maps a byte offset in GetText's string to an editor position, because the two need
  // not agree.
  const size_t first = text.find("\xB0 ");
  ASSERT_NE(first, std::string::npos) << text;
  CurrentEditor->Select(CurrentEditor->OffsetToPos(first + 2), 0);
  CurrentEditor->SetSelText("Hill");
  // The text is read again because typing "Hill" moved every later offset; the search starts at
  // first + 1 so it finds the second item.
  text = CurrentEditor->GetText();
  const size_t second = text.find("\xB0 ", first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  CurrentEditor->Select(CurrentEditor->OffsetToPos(second + 2), 0);
  CurrentEditor->SetSelText("Lake");

  Generate();
  // The streamed message is only evaluated on failure, and failure means Calls is not empty, so
  // back() has an element.
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().UncentredTexts().back();
  const std::string page = OnDisk();
  // The page as the validator lays it out.
  const size_t heading = page.find("<H2>Routes</H2>");
  const size_t list = page.find("<UL>", heading);
  const size_t hill = page.find("<LI>Hill</LI>", list);
  const size_t lake = page.find("<LI>Lake</LI>", hill);
  EXPECT_NE(heading, std::string::npos) << page;
  EXPECT_NE(list, std::string::npos) << page;
  EXPECT_NE(hill, std::string::npos) << page;
  EXPECT_NE(lake, std::string::npos) << page;
  EXPECT_NE(page.find("</UL>", lake), std::string::npos) << page;
  // The reference in the page is written back as &#233;, and the sentence break comes out as
  // &nbsp; followed by a space.
  EXPECT_NE(page.find("Caf&#233; by the lake.&nbsp; Then home."), std::string::npos) << page;
  EXPECT_NE(page.find("<A Href=\"index.htm\">Home</A>"), std::string::npos) << page;
  // The editor's \r\n line ends are written to disk as \n alone.
  EXPECT_EQ(page.find('\r'), std::string::npos);
  // The backup holds the page exactly as it was before the run.
  EXPECT_EQ(test::ReadFile(BackupPath(site + "index.htm")), old);
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(ContentEndToEndTest, UnchangedContentLeavesThePageAndItsTimeAlone) {
  // The first run fixes the page in its generated form. The backup is then removed and the file's
  // time is set an hour back, so any second write would show in the file's time or as a new
  // backup.
  Choose(UpContentCommand);
  RunCommand(RunCommandName, [] { ContentToHtml(); });
  const std::string once = OnDisk();
  fs::remove(BackupPath(site + "index.htm"));
  const auto time = fs::last_write_time(site + "index.htm") - std::chrono::hours(1);
  fs::last_write_time(site + "index.htm", time);

  // Back on the page, whose file changed, the page is read again.
  Dialogs().Answer(mrYes);
  form->ActivateTab(0);
  PCChange();
  // The editor holds the disk text with each \n widened to \r\n.
  ASSERT_EQ(CurrentEditor->GetText(), ReplaceAll(once, "\n", "\r\n", true));
  Dialogs().Clear();
  Choose(UpContentCommand);
  ASSERT_TRUE(IsContentDoc);
  RunCommand(RunCommandName, [] { ContentToHtml(); });
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().UncentredTexts().back();
  EXPECT_EQ(OnDisk(), once);
  EXPECT_EQ(fs::last_write_time(site + "index.htm"), time);
  EXPECT_FALSE(fs::exists(BackupPath(site + "index.htm")));
}

TEST_F(ContentEndToEndTest, ContentIdMissingIsAskedAboutAndOpensNothing) {
  // A ContentId that is absent from the page; the message about it is answered Cancel, and only
  // the original tab remains.
  SettingsIni->WriteString("System", "ContentId", "<Div Class=Main>");
  Dialogs().Answer(mrCancel);
  Choose(UpContentCommand);
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().UncentredTexts()[0], "<Div Class=Main> not found in page.");
  EXPECT_EQ(Dialogs().Last().helpContext, ContentIdMissingHelp);
  EXPECT_EQ(Dialogs().Last().buttons, (std::vector<std::string>{"&OK", "&Help", "Cancel"}));
  EXPECT_EQ(form->TabCount(), 1);
  EXPECT_FALSE(IsContentDoc);
}

TEST_F(ContentEndToEndTest, WholeBodyWhenTheIdIsBody) {
  SettingsIni->WriteString("System", "ContentId", "body");
  Choose(UpContentCommand);
  ASSERT_TRUE(IsContentDoc);
  // The menu div lies outside the Div Class=Page block, so finding it proves the whole body was
  // taken.
  EXPECT_NE(CurrentEditor->GetText().find("<div id=menu>"), std::string::npos);
}

TEST_F(ContentEndToEndTest, AChangedContentTabIsNotOverwrittenUnasked) {
  struct Case {
    int answer;
    bool pageHasEdit;  // the edit went into the page first
    bool tabHasEdit;   // the Content tab shows it afterwards
  };
  // Per answer to "put them into that page first?": Cancel leaves the page alone but keeps the
  // edited tab, No discards the edit, and Yes writes it into the page.
  const Case cases[] = {{mrCancel, false, true}, {mrNo, false, false}, {mrYes, true, true}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case uses its own page file, numbered from 1, so one case's writes never reach the next
    // case's page.
    const std::string path = site + "page" + std::to_string(++n) + ".htm";
    test::WriteFile(path, Page("<h1>Walks</h1>\n<p>Start</p>"));
    RunCommand("Open", [&path] { OpenThis(path); });
    ASSERT_EQ(CurrentFileName, path);
    Choose(UpContentCommand);
    TypeAtEnd("\r\nEdited");
    RunCommand("Open", [&path] { OpenThis(path); });  // back to the page's tab
    ASSERT_EQ(CurrentFileName, path);
    Dialogs().Clear();
    Dialogs().Answer(c.answer);
    // The page's tab, its file written meanwhile, is read again.
    Dialogs().whileShowing = [](const DialogCall& call) {
      if (call.text.find("Timestamp has changed") != std::string::npos) Dialogs().Answer(mrYes);
    };
    Choose(UpContentCommand);
    Dialogs().whileShowing = nullptr;
    ASSERT_FALSE(Dialogs().Calls().empty());
    EXPECT_EQ(Dialogs().UncentredTexts()[0], "The Content tab holds changes not yet put into " +
                                                 path + ".\rPut them into that page first?");
    EXPECT_EQ(test::ReadFile(path).find("Edited") != std::string::npos, c.pageHasEdit)
        << c.answer << " " << Dialogs().UncentredTexts().back();
    // Index of the Content tab, or -1 when none is open, which the next assertion rejects.
    const int tab = [&] {
      for (int i = 0; i < form->TabCount(); ++i) {
        if (TabPath(i) == ContentTabName) return i;
      }
      return -1;
    }();
    ASSERT_GE(tab, 0);
    EXPECT_EQ(form->TabEditor(tab)->GetText().find("Edited") != std::string::npos, c.tabHasEdit)
        << c.answer;
    // Clearing the modified flag stops the next case's content command from asking about this
    // case's edit.
    form->TabEditor(tab)->SetModified(false);
  }
}

TEST_F(ContentEndToEndTest, ContentBarShowsOnlyWithTheContentTab) {
  EXPECT_FALSE(form->ContentBar()->isVisible());
  Choose(UpContentCommand);
  EXPECT_TRUE(form->ContentBar()->isVisible());
  form->ActivateTab(0);
  PCChange();
  EXPECT_FALSE(form->ContentBar()->isVisible());
  form->ActivateTab(1);
  PCChange();
  EXPECT_TRUE(form->ContentBar()->isVisible());
}

TEST_F(ContentEndToEndTest, ButtonsWithNothingBehindThemSaySo) {
  Choose(UpContentCommand);
  struct Case {
    const char* button;
    const char* message;
  };
  // Each button is expected to show exactly one message, with the page path appended after a \r;
  // Hdr1Btn with an empty selection shows HeaderHint.
  const Case cases[] = {
      {"ImageBtn", "Not currently implemented.\rPlease contact Varek Dask if you want this facility."},
      {"LinkBtn", "Not currently implemented.\rPlease contact Varek Dask if you want this facility."},
      {"PrevNextBtn",
       "Not currently implemented.\rPlease contact Varek Dask if you want this facility."},
      {"ManyBtn", "Not currently implemented.\rPlease contact Varek Dask if you want this facility."},
      {"EmailBtn", "Email address not yet implemented.\rLet me know if you want it."},
      {"Hdr1Btn", HeaderHint},
  };
  for (const Case& c : cases) {
    Dialogs().Clear();
    // An empty selection at the start, so no button has text to act on; the final Modified check
    // confirms that none of them edited.
    CurrentEditor->Select(0, 0);
    Click(c.button);
    ASSERT_EQ(Dialogs().Calls().size(), 1u) << c.button;
    // Messages about the content document name its page.
    EXPECT_EQ(Dialogs().UncentredTexts()[0], c.message + ("\r" + site + "index.htm")) << c.button;
  }
  EXPECT_FALSE(Button("BoxBtn")->isEnabled());
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(ContentEndToEndTest, TableButtonAsksForAClassAndCancelInsertsNothing) {
  Choose(UpContentCommand);
  const std::string before = CurrentEditor->GetText();
  // The first prompt is cancelled and must insert nothing. Inputs still counts it, which is why
  // two inputs are expected after the second click.
  Dialogs().CancelText();
  Click("TableBtn");
  EXPECT_EQ(CurrentEditor->GetText(), before);
  Dialogs().AnswerText("grid");
  TypeAtEnd("\r\n");
  Click("TableBtn");
  ASSERT_EQ(Dialogs().Inputs().size(), 2u);
  EXPECT_EQ(Dialogs().Inputs()[1].caption, "Quorrel");
  EXPECT_EQ(Dialogs().Inputs()[1].prompt, "CSS Class (or leave blank)");
  const std::string text = CurrentEditor->GetText();
  EXPECT_NE(text.find("[Table Class=grid]      Insert rows below here"), std::string::npos) << text;
  // The caret goes below the table; the row goes into its blank line.
  const size_t caretLine = CurrentEditor->LineFromChar(CurrentEditor->SelStart());
  // The line above the caret starts with "[/Table]", so the caret sits on the line right after the
  // table.
  EXPECT_EQ(CurrentEditor->TextRange(CurrentEditor->LineIndex(caretLine - 1), 8), "[/Table]");
  // The table is inserted with a blank line before its end marker; +2 skips the first \r\n,
  // putting the row on that blank line.
  const size_t blank = text.find("\r\n\r\n[/Table]");
  ASSERT_NE(blank, std::string::npos);
  CurrentEditor->Select(CurrentEditor->OffsetToPos(blank + 2), 0);
  CurrentEditor->SetSelText("a|b");
  RunCommand(RunCommandName, [] { ContentToHtml(); });
  EXPECT_NE(Compact().find("<Table Class=grid><TR><TD>a</TD><TD>b</TD></TR></Table>"),
            std::string::npos)
      << OnDisk();
}

TEST_F(ContentEndToEndTest, HeaderTakesTheSelectedLineWithoutItsEnd) {
  Choose(UpContentCommand);
  TypeAtEnd("\r\nFish & {chips} caf\xE9\r\nnext");
  const std::string text = CurrentEditor->GetText();
  const size_t start = text.find("Fish");
  // The selection runs on over the line end.
  CurrentEditor->Select(CurrentEditor->OffsetToPos(start),
                        CurrentEditor->OffsetToPos(text.find("next")) -
                            CurrentEditor->OffsetToPos(start));
  Click("Hdr2Btn");
  EXPECT_TRUE(Dialogs().Calls().empty());
  EXPECT_NE(CurrentEditor->GetText().find("Fish & {chips} caf\xE9\r\nnext"), std::string::npos)
      << CurrentEditor->GetText();
  RunCommand(RunCommandName, [] { ContentToHtml(); });
  // In the generated page & is escaped to &amp;, braces are kept, and the reference is written as
  // &#233;. After compaction "next" directly follows </H2>.
  EXPECT_NE(Compact().find("<H2>Fish &amp; {chips} caf&#233;</H2>next"), std::string::npos)
      << OnDisk();
}

TEST_F(ContentEndToEndTest, ErrorsAreShownOverTheFormattedView) {
  Choose(UpContentCommand);
  TypeAtEnd("\r\n[Table]\r\na|b");
  // Raw switches the editor to its plain-text view. The failed run must bring back the formatted
  // view and leave the file untouched.
  Choose("Raw");
  ASSERT_TRUE(CurrentEditor->PlainText());
  const std::string before = OnDisk();
  EXPECT_FALSE(RunCommand(RunCommandName, [] { ContentToHtml(); }));
  const std::string message = Dialogs().UncentredTexts().back();
  EXPECT_TRUE(message.starts_with(kTableEndMissing)) << message;
  EXPECT_TRUE(message.ends_with("\r" + site + "index.htm")) << message;
  EXPECT_FALSE(CurrentEditor->PlainText());
  EXPECT_EQ(OnDisk(), before);
}

TEST_F(ContentEndToEndTest, ContentWithoutItsEndIsRefused) {
  // The content block opens but never closes, so the command is refused with kCorruptEnd as its
  // only message.
  test::WriteFile(site + "broken.htm", "<html><body><Div Class=Page><p>a<div>b</div></body></html>");
  RunCommand("Open", [this] { OpenThis(site + "broken.htm"); });
  ASSERT_EQ(CurrentFileName, site + "broken.htm");
  Dialogs().Clear();  // what opening the page had to say of it
  Choose(UpContentCommand);
  EXPECT_EQ(Dialogs().UncentredTexts(), std::vector<std::string>{kCorruptEnd});
  EXPECT_FALSE(IsContentDoc);
  // Two tabs means the first page and broken.htm; no Content tab was added.
  EXPECT_EQ(form->TabCount(), 2);
}

// A real site's pages, each its whole body as the content, through the commands:
// the page on disk keeps the words of its body, or the command stops with a
// message and the page stays as it was.
TEST_F(ContentEndToEndTest, RealPagesKeepTheirWordsOrAreLeftAlone) {
  const std::string folder = "/usr/share/doc/libvorbis-dev/html/";
  ASSERT_TRUE(test::Installed(folder, "libvorbis-dev"));
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Every regular file in the folder is copied, not only the .html pages that are tested.
    if (entry.is_regular_file()) fs::copy_file(entry.path(), site + entry.path().filename().string());
  }
  SettingsIni->WriteString("System", "ContentId", kWholeBody);
  // The validator's questions about these pages (blank lines, titles, anchors) are
  // answered No: the page is to stay as it was wherever the user is asked.
  const auto answerNo = [](const DialogCall& call) {
    // Plain and timed messages need no answer; any other dialog is answered No.
    if (call.kind != DialogKind::Message && call.kind != DialogKind::TimedMessage) {
      Dialogs().Answer(mrNo);
    }
  };
  int pages = 0, written = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string path = site + entry.path().filename().string();
    const std::string before = test::ReadFile(path);
    Dialogs().Clear();
    Dialogs().whileShowing = answerNo;
    RunCommand("Open", [&] { OpenThis(path); });
    ASSERT_EQ(CurrentFileName, path);
    // The page is only generated when the content command succeeded; a failure at either step
    // counts as stopping.
    bool done = RunCommand(UpContentCommand, [] { UpContentClick(); });
    if (done) done = RunCommand(RunCommandName, [] { ContentToHtml(); });
    const std::string after = test::ReadFile(path);
    // A stopped command must have said something and left the file byte for byte as it was.
    if (!done) {
      EXPECT_FALSE(Dialogs().Calls().empty()) << path;
      EXPECT_EQ(after, before) << path;
      continue;
    }
    ++written;
    // Cuts out the whole-body range found by FindContent. Words are compared rather than bytes
    // because the validator lays the page out again.
    const auto body = [](const std::string& page) {
      const TContentRange range = FindContent(page, kWholeBody);
      return page.substr(range.start, range.end - range.start);
    };
    EXPECT_EQ(test::Words(body(after)), test::Words(body(before))) << path;
  }
  Dialogs().whileShowing = nullptr;
  // The folder must yield more than five pages, and at least one of them must make it all the way
  // to disk.
  EXPECT_GT(pages, 5);
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace quorrel
