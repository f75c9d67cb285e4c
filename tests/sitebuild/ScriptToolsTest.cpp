// The Script menu's reports from a play script's text: the lyrics booklet, the line
// guide and the scene pages, their edge cases and stops, and the pages read by tidy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "sitebuild/ScriptTools.h"
#include "support/PageCheckers.h"
#include "validate/ScriptCharacters.h"

namespace quorrel::test {
namespace {

// A script head as the tools read it, every line ending in CR LF: title, a line naming the kind of
// play, a blank line, then a Characters list of NAME, colon, tab, description, closed by a blank
// line. JEAN LE BRUN gives a name with spaces; nearly every script below starts with this head.
const std::string kHead =
    "Harbour Lights\r\nA Stage musical\r\n\r\n"
    "Characters\r\nJOHN:\tthe keeper\r\nMARY:\this daughter\r\nPOSTMAN:\ta visitor\r\n"
    "JEAN LE BRUN:\ta sailor\r\nSAM:\tnever speaks\r\n\r\n";

// Tidy's errors and warnings about a page; "" when it has none.
std::string TidyComplaints(const std::string& page) {
  // One fixed file name serves every call, and the file is removed once tidy has read it.
  const std::string path = TempFolder() + "script-tools-page.htm";
  // Binary mode writes the page's bytes unchanged, so tidy sees the CR LF endings the tools built.
  std::ofstream(path, std::ios::binary) << page;
  // -q drops tidy's chatter and -e reports errors and warnings without printing the tidied page,
  // so a clean page gives an empty string.
  const std::string complaints = CheckerComplaints({"tidy", "-q", "-e"}, path);
  std::filesystem::remove(path);
  return complaints;
}

// ---- lyrics ------------------------------------------------------------------------

// A song whose length, from "SONG:" to its end, is length characters.
std::string SongOf(size_t length, const std::string& title = "Tide") {
  // length counts the head, the filler and the CR LF after it, but not "End of song". With "Tide"
  // the head is 7 + 4 + 3 + 6 = 20 characters, so SongOf(100) adds 78 'o's: 20 + 78 + 2 = 100.
  // length must be at least the head's size plus 2.
  const std::string head = "SONG:\t\"" + title + "\"\r\nMARY:\t";
  return head + std::string(length - head.size() - 2, 'o') + "\r\nEnd of song\r\n";
}

TEST(ScriptLyrics, SongsOutsideTheirLengthsAreLeftOutWithAWarning) {
  // The four lengths sit on either side of both limits: 100 and 10000 are left out, while 101 and
  // 9999 are kept, so the kept range is 101 to 9999.
  const TLyricsBooklet booklet = LyricsBooklet(
      kHead + "Scene 1: (Deck)\r\n" + SongOf(100, "Short") + SongOf(101, "Long enough") +
      SongOf(9999, "Longest") + SongOf(10000, "Too long") + "END");
  // Warnings name each song by its title and follow the order of the text.
  EXPECT_EQ(booklet.warnings,
            (std::vector<std::string>{"Warning: Short is 100 characters long.  Ignored.",
                                      "Warning: Too long is 10000 characters long.  Ignored."}));
  // The first song kept carries the page-break style, even though "Short" comes before it in the
  // text; every later song gets a bare H1.
  EXPECT_NE(booklet.page.find("<H1 Style=\"Page-break-before: Auto\">Long enough</H1>"),
            std::string::npos);
  EXPECT_NE(booklet.page.find("<H1>Longest</H1>"), std::string::npos);
  EXPECT_EQ(booklet.page.find("Short</H1>"), std::string::npos);
}

TEST(ScriptLyrics, ASongsLinesBecomeRowsAndDirections) {
  // \x0B is a soft line break inside a paragraph. The song mixes a sung line, a tab-only
  // continuation, a line with no speaker and a break right after the tab.
  const std::string song =
      "SONG:\t\"Morning light\"\r\n"
      "MARY:\tThe light\x0Bis on the sea. Look! Here (pointing) it comes.\r\n"
      "\tchorus & all.\r\n"
      "They dance.\r\n"
      "JOHN:\t\x0B"
      "CHORUS again <loud>\r\n"
      "End of song\r\n";
  const TLyricsBooklet booklet = LyricsBooklet(kHead + "Scene 1: (Deck)\r\n" + song + "END");
  EXPECT_TRUE(booklet.warnings.empty());
  // Traced: a soft break becomes <Br>; a space after "." or "!" inside a line becomes "&nbsp; "; a
  // bracketed aside is bold italic; the word chorus is bold in any case; &, < and > are escaped; a
  // tab-only line gets an empty name cell; a line with no speaker closes the table as a Direction
  // div and a new table opens; a soft break right after the tab is dropped.
  const std::string expected =
      "<H1 Style=\"Page-break-before: Auto\">Morning light</H1><Table>\r\n"
      "<TR><TD Class=Name>MARY</TD><TD>The light<Br>is on the sea.&nbsp; Look!&nbsp; Here "
      "<B><I>(pointing)</I></B> it comes.</TD></TR>\r\n"
      "<TR><TD></TD><TD><B>chorus</B> &amp; all.</TD></TR>\r\n"
      "</Table><Div Class=Direction>They dance.</Div><Table>\r\n"
      "<TR><TD Class=Name>JOHN</TD><TD><B>CHORUS</B> again &lt;loud&gt;</TD></TR>\r\n"
      "</Table>\r\n</Body></HTML>\r\n";
  // ends_with pins the last song as the page's final content before the closing tags.
  EXPECT_TRUE(booklet.page.ends_with(expected)) << booklet.page;
  EXPECT_NE(booklet.page.find("<Title>Harbour Lights: Lyrics</Title>"), std::string::npos);
  EXPECT_NE(booklet.page.find(std::string("<Div Class=Info><H1>Harbour Lights: Lyrics</H1>") +
                              LyricsBoxText + "</Div>"),
            std::string::npos);
  EXPECT_EQ(TidyComplaints(booklet.page), "");
}

// Songs that end with a direction, or begin with one, leave no empty tables.
TEST(ScriptLyrics, EmptyTablesAreRemoved) {
  // The song starts with a line with no speaker and ends with one, so a table opened at the start
  // or closed at the end would be empty.
  const std::string song =
      "SONG:\t\"Storm\"\r\nThunder rolls over the bay tonight.\r\n"
      "JOHN:\tBlow, wind, blow, and crack your cheeks, the song goes.\r\n"
      "All exit.\r\nEnd of song\r\n";
  // This text has no END line, so the song runs to the end of the text.
  const TLyricsBooklet booklet = LyricsBooklet(kHead + "Scene 1: (Deck)\r\n" + song);
  EXPECT_EQ(booklet.page.find("<Table>\r\n</Table>"), std::string::npos) << booklet.page;
  // The heading is followed straight by the direction, with no empty table between them.
  EXPECT_NE(booklet.page.find("Storm</H1><Div Class=Direction>Thunder"), std::string::npos);
  EXPECT_EQ(TidyComplaints(booklet.page), "");
}

// Where a song ends without "End of song": at the next scene, at "End", or at the
// end of the text; and the next song is looked for after the one found.
TEST(ScriptLyrics, SongsEndAtTheNextSceneAtEndOrAtTheEndOfTheText) {
  // 6 + 120 + 2 = 128 characters of words make each song longer than 100, so none is left out for
  // its length.
  const std::string words = "JOHN:\t" + std::string(120, 'a') + "\r\n";
  // "One" ends at the Scene 2 line, "Two" ends at "End", and "Three" comes after "End" and runs to
  // the end of the text.
  const std::string text = kHead + "Scene 1: (Deck)\r\nSONG:\t\"One\"\r\n" + words +
                           "Scene 2: (Quay)\r\nSONG:\t\"Two\"\r\n" + words + "End\r\n" +
                           "SONG:\t\"Three\"\r\n" + words;
  const TLyricsBooklet booklet = LyricsBooklet(text);
  EXPECT_TRUE(booklet.warnings.empty());
  // "One" is matched from ">" because its heading carries the page-break style.
  for (const char* title : {">One</H1>", "<H1>Two</H1>", "<H1>Three</H1>"}) {
    EXPECT_NE(booklet.page.find(title), std::string::npos) << title;
  }
  // The scene line and the End line that close the songs are not part of either song.
  EXPECT_EQ(booklet.page.find("Quay"), std::string::npos);
  EXPECT_EQ(booklet.page.find(">End<"), std::string::npos);
}

// ---- line guide -----------------------------------------------------------------------

TEST(ScriptLineGuide, CountsEachCharactersLines) {
  // Each case is a set of scenes appended to kHead and the exact report expected for it.
  struct Case {
    const char* name;
    std::string scenes;
    std::string report;
  } cases[] = {
      {"spoken lines, a speech going on over two lines",
       "Scene 1: (Deck)\r\nJOHN:\tAhoy.\r\n\tAnyone?\r\nMARY:\tMe.\r\nEND",
       "Character|Lines\r\nJOHN|2\r\nMARY|1\r\n"},
      {"equal totals in reverse alphabetical order",
       "Scene 1: (Deck)\r\nJOHN:\tA.\r\nMARY:\tB.\r\nSAM:\tC.\r\nSAM:\tD.\r\n",
       "Character|Lines\r\nSAM|2\r\nMARY|1\r\nJOHN|1\r\n"},
      {"two speakers joined by & count the line both",
       "Scene:  Deck\r\nMARY & JOHN:\tHello.\r\nJOHN, MARY:\tAgain.\r\n",
       "Character|Lines\r\nMARY|2\r\nJOHN|2\r\n"},
      {"a first speaker outside the list counts for nobody; later ones are passed over",
       "Scene 1: (Deck)\r\nCROWD & JOHN:\tHey.\r\nJOHN & CROWD:\tHo.\r\n\tHo.\r\n",
       "Character|Lines\r\nJOHN|2\r\n"},
      {"names in another case; speeches before the first scene do not count",
       "JOHN:\tProlog.\r\nScene 1: (Deck)\r\nMary:\tHi.\r\n", "Character|Lines\r\nMARY|1\r\n"},
      {"sung lines: one and one per soft break; a character who only sings",
       "Scene 1: (Deck)\r\nJOHN:\tHello.\r\nSONG:\t\"Tide\"\r\nMARY:\tLa\x0Bla\x0Bla.\r\n"
       "JOHN:\tLa.\r\n\tLa\x0Bla.\r\nEnd of song\r\nJOHN:\tBye.\r\n",
       "Character|Spoken lines|Sung lines\r\nJOHN|2|3\r\nMARY|0|3\r\n"},
      {"a scene line ends the song",
       "Scene 1: (Deck)\r\nSONG:\t\"Tide\"\r\nMARY:\tLa\x0Bla.\r\nScene 2: "
       "(Quay)\r\nMARY:\tHi.\r\n",
       "Character|Spoken lines|Sung lines\r\nMARY|1|2\r\n"},
  };
  // Sorting traced from the cases: higher totals come first and equal totals go in reverse
  // alphabetical order (SAM 2, then MARY 1, then JOHN 1). Once a script has a song, the report
  // splits into spoken and sung columns: JOHN speaks Hello and Bye (2) and sings La. plus
  // La\x0Bla. (1 + 2 = 3).
  for (const Case& c : cases) {
    const TLineGuide guide = LineGuide(kHead + c.scenes);
    // The message after << is built only when the assertion fails, so error is dereferenced only
    // when it holds a value.
    ASSERT_FALSE(guide.error) << c.name << ": " << *guide.error;
    EXPECT_EQ(guide.report, c.report) << c.name;
  }
}

TEST(ScriptLineGuide, Stops) {
  // Each stop message is the offending line up to and including its CR, followed by the message
  // constant. A script with no Characters section gives the constant alone.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {kHead + "Scene 1: (Deck)\r\nJOHN:\tLa\x0Bla.\r\n",
       std::string("JOHN:\tLa\x0Bla.\r") + NotInSongMessage},
      {kHead + "Scene 1: (Deck)\r\nJOHN:\tHi.\r\nMARY:\r\nHello.\r\n",
       std::string("MARY:\r") + ColonEndsLineMessage},
      {kHead + "Scene 1: (Deck)\r\nJOHN:\tHi.\r\nMARY:\x0BHello.\r\n",
       std::string("MARY:\x0BHello.\r") + ColonEndsLineMessage},
      {"A play\r\nScene 1: (Deck)\r\nJOHN:\tHi.\r\n", NoCharactersMessage},
  };
  for (const Case& c : cases) {
    const TLineGuide guide = LineGuide(c.text);
    // The loop stops at the first case that gives no error, since nothing could be compared after
    // it.
    ASSERT_TRUE(guide.error) << c.message;
    EXPECT_EQ(*guide.error, c.message);
  }
}

// ---- scene pages ------------------------------------------------------------------------

const std::string kScenes =
    "ACT 1\r\n"
    "Scene 1: (The deck)\r\n"
    "SYNOPSIS:\t!Dawn.  John waits.\r\n"
    "JOHN:\tAhoy.\r\nMARY & JOHN:\tMorning.\r\nJEAN LE BRUN:\tBonjour.\r\nJOHN:\tAgain.\r\n"
    "ALL:\tHurrah.\r\nMEN AT ARMS:\tHo.\r\nJOHN, MARY:\tHi.\r\n2ND SAILOR:\tAye.\r\n"
    "SONG:\t\"Morning light\"\r\nMARY:\tLa.\r\nEnd of song\r\n"
    "MUSIC:\t\"Shanty\" (short)\r\n"
    "Scene 2: (The quay)\r\n"
    "SYNOPSIS:\t?Letters arrive.\r\n"
    "POSTMAN:\tPost!\r\n"
    "ACT 2\r\n"
    "Scene 3:\r\n"
    "SAM:\t...\r\n"
    "END";

// kScenes covers both act rows, a joint speaker, names not in the Characters list, a song, music,
// a synopsis marked with "!" and one marked with "?", and a scene with no location.
TEST(ScriptScenes, TheTableHasARowAScene) {
  const TScenePage page = WhoWherePage(kHead + kScenes, "Who-Where-What", false);
  ASSERT_FALSE(page.error) << *page.error;
  // Traced: names are written in title case ("Jean le Brun"). ALL, MEN AT ARMS and 2ND SAILOR are
  // not in the list and are left out. A repeated JOHN appears once, MARY & JOHN stays one entry,
  // and the list ends with ". ". Spaces in a location become &nbsp;, the song and the music titles
  // are joined by <Br> without "(short)", and an act row spans all 5 columns.
  const std::string expected =
      "<TR><TH>Scene</TH><TH>Characters</TH><TH>Location</TH><TH>Synopsis</TH>"
      "<TH>Songs / Music</TH></TR>\r\n"
      "<TR><TH ColSpan=5>ACT 1</TH></TR>\r\n"
      "<TR><TD>1</TD><TD>John, Mary &amp; John, Jean le Brun, Mary. </TD><TD>The&nbsp;deck</TD>"
      "<TD>!Dawn.&nbsp; John waits.<Br></TD><TD>Morning light<Br>Shanty</TD></TR>\r\n"
      "<TR><TD>2</TD><TD>Postman. </TD><TD>The&nbsp;quay</TD><TD>?Letters arrive.<Br></TD>"
      "<TD></TD></TR>\r\n"
      "<TR><TH ColSpan=5>ACT 2</TH></TR>\r\n"
      "<TR><TD>3</TD><TD>Sam. </TD><TD></TD><TD></TD><TD></TD></TR>\r\n"
      "</Table>\r\n";
  EXPECT_NE(page.page.find(expected), std::string::npos) << page.page;
  EXPECT_NE(page.page.find("<Title>Harbour Lights: Who-Where-What</Title>"), std::string::npos);
  // A refresh meta reloads the page every 2 seconds.
  EXPECT_NE(page.page.find("<Meta Http-Equiv=Refresh Content=2>"), std::string::npos);
  EXPECT_EQ(TidyComplaints(page.page), "");
}

// Locations in brackets, as the full layout writes them, short or missing.
TEST(ScriptScenes, LocationsOfSceneLines) {
  // Each line is the whole scene line. cells holds the number, characters and location cells it
  // must give.
  struct Case {
    const char* line;
    const char* cells;
  } cases[] = {
      {"Scene 4: (The deck)", "<TD>4</TD><TD>John. </TD><TD>The&nbsp;deck</TD>"},
      {"Scene 12:  The deck at dawn",
       "<TD>12</TD><TD>John. </TD><TD>The&nbsp;deck&nbsp;at&nbsp;dawn</TD>"},
      {"Scene:  (Yard)", "<TD>?</TD><TD>John. </TD><TD>Yard</TD>"},
      {"Scene 3:", "<TD>3</TD><TD>John. </TD><TD></TD>"},
      {"Scene 5: ()", "<TD>5</TD><TD>John. </TD><TD></TD>"},
  };
  for (const Case& c : cases) {
    const TScenePage page =
        WhoWherePage(kHead + "ACT 1\r\n" + c.line + "\r\nJOHN:\tHi.\r\n", "Who-Where-What", false);
    ASSERT_FALSE(page.error) << c.line;
    EXPECT_NE(page.page.find(c.cells), std::string::npos) << c.line << "\n" << page.page;
  }
}

TEST(ScriptScenes, WithoutSongsThereIsNoSongsColumn) {
  // This play has no SONG or MUSIC line, so the table has four columns, and the unnumbered scene
  // shows "?". DOC becomes "Doc".
  const TScenePage page = WhoWherePage(
      "Night Radio\r\nA Radio play\r\n\r\nCharacters\r\nDOC:\tthe doctor\r\n\r\n"
      "Scene: (Ward)\r\nDOC:\tWell.\r\nEND",
      "Who-Where-What", false);
  ASSERT_FALSE(page.error);
  EXPECT_EQ(page.page.find("Songs / Music"), std::string::npos);
  EXPECT_NE(page.page.find("<TR><TD>?</TD><TD>Doc. </TD><TD>Ward</TD><TD></TD></TR>"),
            std::string::npos)
      << page.page;
}

TEST(ScriptScenes, CardsTwoARowSixAPageInPrint) {
  std::string scenes;
  // Seven scenes give one more than a full print page.
  for (int n = 1; n <= 7; ++n) {
    scenes += "Scene " + std::to_string(n) + ": (Room " + std::to_string(n) + ")\r\nJOHN:\tHi.\r\n";
  }
  const TScenePage page = WhoWherePage(kHead + scenes, "Scene cards", true);
  ASSERT_FALSE(page.error);
  // The count moves on one character after each match. None of these parts can overlap with
  // itself, so each is counted once.
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = page.page.find(part); at != std::string::npos;
         at = page.page.find(part, at + 1))
      ++n;
    return n;
  };
  // 7 scenes × 2 = 14 cards.
  EXPECT_EQ(count("<Div Class=Card>"), 14u);  // on the screen and in print
  // Six cards a page in print: the seventh scene starts a second page.
  EXPECT_EQ(count("<Table Class=Page>"), 2u);
  // Two cards a row: six cards make 3 rows and the last card 1 more, 4 rows in all.
  EXPECT_EQ(count("<TR>"), 4u);
  EXPECT_NE(
      page.page.find("<Div Class=Card><Div Class=\"Where\">7: Room 7</Div><HR><B>John. </B></Div>"),
      std::string::npos);
  EXPECT_NE(page.page.find(".Card {Width: 300px; Height: 310px"), std::string::npos);
  EXPECT_EQ(TidyComplaints(page.page), "");

  // In kScenes, Scene 1's synopsis starts with "!" and Scene 2's with "?". On the cards these give
  // the Where div a Stand class and a Note span, and the mark itself is not shown.
  const TScenePage marked = WhoWherePage(kHead + kScenes, "Scene cards", true);
  ASSERT_FALSE(marked.error);
  EXPECT_NE(marked.page.find("<Div Class=\"Where Stand\">1: The deck</Div>"), std::string::npos);
  EXPECT_NE(marked.page.find("<P><Span Class=Note>Letters arrive.<Br></Span></Div>"),
            std::string::npos);
  EXPECT_NE(marked.page.find("<Span Class=Song>Morning light<Br>Shanty</Span></Div>"),
            std::string::npos);
  EXPECT_EQ(TidyComplaints(marked.page), "");
}

TEST(ScriptScenes, Stops) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", BlankScriptMessage},
      {kHead + "JOHN:\tNo scene at all.\r\n", NoScenesMessage},
      {kHead + "Scene 1: (Deck)\r\nSONG:\tNo quotes\r\n",
       std::string("SONG:\tNo quotes\r") + TitleQuotesMessage},
      {kHead + "Scene 1: (Deck)\r\nMUSIC:\t\"Half\r\n",
       std::string("MUSIC:\t\"Half\r") + TitleQuotesMessage},
  };
  for (const Case& c : cases) {
    const TScenePage page = WhoWherePage(c.text, "Who-Where-What", false);
    ASSERT_TRUE(page.error) << c.message;
    EXPECT_EQ(*page.error, c.message);
  }
}

}  // namespace
}  // namespace quorrel::test
