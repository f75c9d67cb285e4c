// The Compact command's conversion of a play script between its compact and full
// layouts, stage and screen: round trips, the layouts' RTF, each stop with the
// smallest script, and what Debian's unrtf reads from both forms.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/Desktop.h"
#include "platform/RtfCompose.h"
#include "platform/RtfModel.h"
#include "platform/RtfParse.h"
#include "shell/MenuModel.h"
#include "shell/RtfView.h"
#include "support/PlayScripts.h"
#include "support/ProgramOutput.h"
#include "validate/ScriptLayouts.h"
#include "validate/ValidateRtf.h"

namespace quorrel::test {
namespace {

std::string Converted(const std::string& source, bool compact) {
  const TLayoutChange change = ChangeScriptLayout(source, compact);
  EXPECT_FALSE(change.error) << change.error->message;
  return change.rtf;
}

std::string Text(const std::string& source) {
  return RtfPlainText(ParseRtf(source));
}

TEST(ScriptLayouts, RoundTripsGiveTheScriptBack) {
  for (const char* script : {kMusical, kTelevision}) {
    SCOPED_TRACE(script);
    const std::string compact = Compact(script);
    ASSERT_TRUE(IsCompactScriptSource(compact));
    const std::string full = Converted(compact, true);
    EXPECT_FALSE(IsCompactScriptSource(full));
    const std::string back = Converted(full, false);
    EXPECT_EQ(back, compact);
    EXPECT_EQ(Converted(back, true), full);
    // Read back as the editor reads it, the full form is written the same.
    EXPECT_EQ(ComposeRtf(ParseRtf(full)), full);
  }
}

TEST(ScriptLayouts, StageLayoutNumbersScenesAndSetsItsParagraphs) {
  const std::string full = Converted(Compact(kMusical), true);
  for (const char* fragment :
       {"\\par "
        "\\pard\\keep\\keepn\\tx0\\hyphpar0\\li3600\\ri-331\\sl360\\sb240\\sa240\\caps0\\b\\i "
        "Scene 1:  The deck at dawn",
        "\\par \\pard\\plain\\tx0\\hyphpar0\\fi-2880\\li2880\\ri-331\\sl360\\sb240\\sa240",
        "\\qc\\i0\\fs32 ACT 1\\fs24", "\\qc\\i0\\fs32 ACT 2\\fs24",
        "Ahoy there \\caps0\\b\\i (waving his cap)\\i0\\b0 .", "Scene 3:  The lamp room",
        "{\\f0\\fnil\\fcharset0 Courier New;}"}) {
    EXPECT_NE(full.find(fragment), std::string::npos) << fragment << "\n" << full;
  }
  // The title page keeps its place and takes the full spacing.
  EXPECT_EQ(full.find("\\sb60"), std::string::npos);
  const std::string text = Text(full);
  EXPECT_NE(text.find("\r\n\tIs anyone about?\r\n"), std::string::npos);
  EXPECT_NE(text.find("The morning light\x0Bis on the sea."), std::string::npos);
}

TEST(ScriptLayouts, ScreenLayoutCentresSpeakersOverTheirSpeeches) {
  const std::string full = Converted(Compact(kTelevision), true);
  for (const char* fragment :
       {"\\par \\pard\\li720\\qc DOC\r\n\\par \\pard\\li2233\\ri2233 How is he "
        "\\caps0\\b\\i (checking the chart)\\i0\\b0 ?",
        "\\par \\pard\\li720\\qc DOC (CONT'D)\r\n\\par \\pard\\li2233\\ri2233 Still asleep?",
        "\\b Scene 2:  Ext. Car park - Day.\\b0"}) {
    EXPECT_NE(full.find(fragment), std::string::npos) << fragment << "\n" << full;
  }
}

// Scene headings of the screen name the inside or outside and the time of day; a
// script of one scene has no number.
TEST(ScriptLayouts, SceneHeadingsOfTheFullLayout) {
  struct Case {
    const char* layout;
    const char* scenes;
    const char* heading;
  } cases[] = {
      {"Stage", "Scene:  Deck\r\nA:\tHi.\r\n", "Scene:  Deck\r\n"},
      {"Stage", "SCENE:  Deck\r\nA:\tHi.\r\nScene:  Quay\r\n", "Scene 2:  Quay\r\n"},
      {"Film", "Scene:  Ward.\r\nA:\tHi.\r\n", "Scene:  Int. Ward - Day.\r\n"},
      {"Film", "Scene:  Ext. Yard at Night\r\n", "Scene:  Ext. Yard at Night\r\n"},
      {"Film", "Scene:  Int. Yard, Day\r\n", "Scene:  Int. Yard, Day\r\n"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("X\r\nA ") + c.layout +
                               " play\r\nCharacters\r\nA:\tone\r\n\r\n" + c.scenes + "END";
    const std::string text = Text(Converted(Compact(script), true));
    EXPECT_NE(text.find(c.heading), std::string::npos) << c.scenes << "\n" << text;
  }
}

// Each stop with the smallest script that reaches it: no layout comes back.
TEST(ScriptLayouts, StopsLeaveTheScriptAsItWas) {
  const std::string longTitle(60, 'x');
  struct Case {
    std::string source;
    bool compact;
    std::string message;
  } cases[] = {
      {Compact("A Stage play\r\nCharacters\r\nA:\tone\r\n\r\nA:\tHi.\r\nEND"), true,
       NoFirstSceneToConvertMessage},
      {"{\\rtf1\\ansi A Stage play\\par Scene: Deck\\par END\\par }", true, NoPardMessage},
      {Compact("A Film\r\nScene:  Int. " + longTitle + "\r\nEND"), true,
       std::string(SceneTitleTooLongMessage) + "Scene:  Int. " + longTitle + " - Day"},
      {Compact("A Stage play\r\nScene:  Deck\r\nWaves.\r\nEND"), true, ""},  // filled below
      {Compact("A Stage play\r\nScene:  Deck\r\nA:\tHi\tthere.\r\nEND"), true, ""},
      {Compact("A Film\r\nScene:  Int. Deck - Day.\r\nA:\tHi.\r\nEND", "Arial"), true,
       LayoutInternalErrorMessage},
  };
  {
    // Bold in a line that is no speech.
    TRtfDocument d = ParseRtf(cases[3].source);
    d.paragraphs[2].runs.front().format.bold = true;
    cases[3].source = ComposeRtf(d);
    cases[3].message = std::string(BoldInLineMessage) + "Waves.";
  }
  cases[4].message = std::string(SecondTabMessage) + "A:\tHi\tthere." + PrecedingRtfMessage +
                     cases[4].source.substr(0, cases[4].source.find("\\tab there"));
  for (const Case& c : cases) {
    const TLayoutChange change = ChangeScriptLayout(c.source, c.compact);
    ASSERT_TRUE(change.error) << c.message;
    EXPECT_EQ(change.error->message, c.message);
    EXPECT_TRUE(change.rtf.empty());
  }
}

TEST(ScriptLayouts, ActLinesMustNotBeCentredAlready) {
  TRtfDocument d =
      ParseRtf(Compact("A Stage play\r\nCharacters\r\nA:\tone\r\n\r\nACT 1\r\n"
                       "Scene:  Deck\r\nEND"));
  d.paragraphs[4].format.align = TRtfAlign::Center;
  const TLayoutChange change = ChangeScriptLayout(ComposeRtf(d), true);
  ASSERT_TRUE(change.error);
  EXPECT_EQ(change.error->message, CentredActMessage);
  EXPECT_EQ(change.error->offset, Text(ComposeRtf(d)).find("ACT 1"));
}

// A full script that a user has edited into a shape no layout has.
TEST(ScriptLayouts, FullScriptsOutOfShapeStop) {
  const std::string stage =
      Converted(Compact("A Stage play\r\nScene:  Deck\r\nA:\tHi.\r\nEND"), true);
  TRtfDocument broken = ParseRtf(stage);
  broken.paragraphs[2].runs.front().text = u"A: Hi.";  // the tab typed over
  TLayoutChange change = ChangeScriptLayout(ComposeRtf(broken), false);
  ASSERT_TRUE(change.error);
  EXPECT_EQ(change.error->message, std::string(NoTabInDialogueMessage) + "A: Hi.");

  const std::string screen =
      Converted(Compact("A Film\r\nScene:  Int. Deck - Day.\r\nA:\tHi.\r\nEND"), true);
  TRtfDocument lone = ParseRtf(screen);
  lone.paragraphs.erase(lone.paragraphs.begin() + 3);  // the speech under "A"
  change = ChangeScriptLayout(ComposeRtf(lone), false);
  ASSERT_TRUE(change.error);
  EXPECT_EQ(change.error->message, std::string(BadParagraphMessage) + "A");
  EXPECT_EQ(change.error->offset, Text(ComposeRtf(lone)).find("\r\nA\r\n") + 2);

  change = ChangeScriptLayout(Compact("A Film\r\nA:\tHi.\r\nEND", FullScriptFont), false);
  ASSERT_TRUE(change.error);
  EXPECT_EQ(change.error->message, NoFirstSceneToConvertMessage);
}

// The RTF shown before a second tab is the 600 characters before it, or all there
// is when the tab comes sooner.
TEST(ScriptLayouts, PrecedingRtfIsClampedToTheSource) {
  for (size_t padding : {0u, 2000u}) {
    const std::string title(padding, 'w');
    const std::string source =
        Compact("A Stage play " + title + "\r\nScene:  Deck\r\nA:\tHi\tthere.\r\nEND");
    const TLayoutChange change = ChangeScriptLayout(source, true);
    ASSERT_TRUE(change.error);
    const size_t tab = source.find("\\tab there");
    const size_t from = tab > kPrecedingRtfLength ? tab - kPrecedingRtfLength : 0;
    const std::string& message = change.error->message;
    EXPECT_TRUE(message.ends_with(PrecedingRtfMessage + source.substr(from, tab - from)))
        << padding;
  }
}

TEST(ScriptLayouts, PairsOfEmptyParagraphsInTheScenesGoOnce) {
  const std::string text = Text(Converted(
      Compact("A Stage play\r\n\r\n\r\nCharacters\r\nA:\tone\r\n\r\nScene:  Deck\r\n\r\n\r\n"
              "A:\tHi / ho.\r\nEND"),
      true));
  // The title page keeps its blank lines; the scene loses one of its pair.
  EXPECT_EQ(text.substr(0, 18), "A Stage play\r\n\r\n\r\n");
  EXPECT_NE(text.find("Scene:  Deck\r\n\r\nA:\tHi / ho."), std::string::npos) << text;
}

TEST(ScriptLayouts, SlashesBetweenBlanksTurnBold) {
  const std::string full =
      Converted(Compact("A Stage play\r\nScene:  Deck\r\nA:\tHi / ho.\r\nEND"), true);
  EXPECT_NE(full.find("Hi \\b /\\b0  ho."), std::string::npos) << full;
}

// unrtf reads the same words from both forms, but for the scene numbers and the
// screen's repeated speaker.
std::multiset<std::string> Words(const std::string& source) {
  static const std::regex word("[A-Za-z']+");
  std::multiset<std::string> words;
  const std::string text = UnrtfText(source);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    words.insert(it->str());
  }
  return words;
}

TEST(ScriptLayouts, UnrtfReadsTheSameWordsFromBothForms) {
  const std::string compact = Compact(kMusical);
  EXPECT_EQ(Words(Converted(compact, true)), Words(compact));
  std::multiset<std::string> screen = Words(Converted(Compact(kTelevision), true));
  screen.erase(screen.find("DOC"));
  screen.erase(screen.find("CONT'D"));
  EXPECT_EQ(screen, Words(Compact(kTelevision)));
}

// Through the validator: Compact converts a checked script, and a stop leaves no
// text to put into the editor.
TEST(ScriptLayouts, TheValidatorConvertsOnlyForCompact) {
  ResetValidateRtf();
  ResetDesktop();
  TPage page;
  page.kind = TDocumentKind::Script;
  page.text = Compact(kMusical);
  page.sender = CompactSender;
  TValidation v = ValidateRtf(page);
  ASSERT_FALSE(v.error) << v.error->message;
  ASSERT_TRUE(v.text);
  EXPECT_FALSE(IsCompactScriptSource(*v.text));
  page.text = *v.text;
  v = ValidateRtf(page);
  ASSERT_TRUE(v.text);
  EXPECT_EQ(*v.text, Compact(kMusical));

  page.sender = "Validate";
  EXPECT_FALSE(ValidateRtf(page).text);

  page.sender = CompactSender;
  page.text =
      Compact("A Stage play\r\nCharacters\r\nA:\tone\r\n\r\nScene:  Deck\r\nA:\tHi\tho.\r\nEND");
  v = ValidateRtf(page);
  ASSERT_TRUE(v.error);
  EXPECT_FALSE(v.text);
}

}  // namespace
}  // namespace quorrel::test
