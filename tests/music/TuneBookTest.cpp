// The tune-book views of a document: the field analysis report, rhythms, the tune
// filter and the tune link, on small tune books and real ones.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <string>
#include <vector>

#include "music/AbcTestSupport.h"
#include "music/TuneBook.h"
#include "platform/CodePage.h"
#include "shell/TextLines.h"
#include "support/Installed.h"

namespace quorrel::test {
namespace {

// The fixed head of every analysis report; the real-book test compares it as a prefix.
const char kReportStart[] =
    "<!DOCTYPE HTML><HTML><Head><Title>ABC fields</Title><Style>*{Font-family: Lucida Sans "
    "Unicode, Arial, Helvetica, Sans-Serif}H1{Font-size: 18pt; Color: Purple}H2{Font-size: 15pt; "
    "Background: Purple; Color: White; Text-align: Center}Table {Border: 2px Solid #0000FF; "
    "Background: #DDEEF4 None; Border-collapse: Collapse; Margin-left: 20px; }TD {Padding: 4px "
    "6px; Border: 1px Solid #000000;}</Style></Head><Body><H1>Various ABC fields, with "
    "counts</H1>";

TEST(TuneBookTest, AnalysisCountsTheHeaderFields) {
  const std::string book = Crlf(
      "X:1\nT:One\nM:6/8 % jig time\nL:1/8\nR:jig\nK:G\nabc|\n\nX:2\nT:Two\nM:6/8\nL:1/8\n"
      "K:D\nw:<la>\nK: <ok>\nabc|\nZ:x\n");
  // Each field letter gets a heading and a table of its distinct lines with counts. "M:6/8 % jig
  // time" is counted with "M:6/8", giving 2. Angle brackets become square ones, so "K: <ok>" is
  // shown as "K: [ok]". A K: line inside the music counts too. X:, T: and w: lines are not
  // counted, and within a table the lines are sorted.
  EXPECT_EQ(AnalysisReport(book),
            std::string(kReportStart) +
                "<H2> &nbsp; &nbsp; M &nbsp; &nbsp; </H2><Table><TR><TD>M:6/8</TD><TD>2</TD></TR>"
                "</Table>"
                "<H2> &nbsp; &nbsp; L &nbsp; &nbsp; </H2><Table><TR><TD>L:1/8</TD><TD>2</TD></TR>"
                "</Table>"
                "<H2> &nbsp; &nbsp; R &nbsp; &nbsp; </H2><Table><TR><TD>R:jig</TD><TD>1</TD></TR>"
                "</Table>"
                "<H2> &nbsp; &nbsp; K &nbsp; &nbsp; </H2><Table><TR><TD>K: [ok]</TD><TD>1</TD></TR>"
                "<TR><TD>K:D</TD><TD>1</TD></TR><TR><TD>K:G</TD><TD>1</TD></TR></Table>"
                "<H2> &nbsp; &nbsp; Z &nbsp; &nbsp; </H2><Table><TR><TD>Z:x</TD><TD>1</TD></TR>"
                "</Table></Body></HTML>");
}

TEST(TuneBookTest, AnalysisOfARealTuneBook) {
  const std::string book =
      Crlf(Lf(InstalledFile("/usr/share/doc/abcm2ps/examples/sample2.abc", "abcm2ps")));
  const std::string report = AnalysisReport(book);
  EXPECT_EQ(report.rfind(kReportStart, 0), 0u);
  // Each distinct value once, with the number of lines holding it.
  size_t keys = 0;
  // Only K: lines with something after "K:" count.
  for (const std::string& line : LinesWithoutEnds(book))
    keys += line.size() > 2 && line.starts_with("K:") ? 1 : 0;
  size_t counted = 0;
  const size_t k = report.find(" K &nbsp;");
  ASSERT_NE(k, std::string::npos);
  const size_t end = report.find("</Table>", k);
  // Each row's count follows the nine-character "</TD><TD>". stoul reads the digits and stops at
  // the '<' that follows them.
  for (size_t at = report.find("</TD><TD>", k); at < end; at = report.find("</TD><TD>", at + 1)) {
    counted += std::stoul(report.substr(at + 9));
  }
  // The counts in the K table add up to the number of K: lines in the book.
  EXPECT_EQ(counted, keys);
  EXPECT_EQ(report.find("<TD>T:"), std::string::npos) << "titles are not counted";
}

TEST(TuneBookTest, RhythmsFromTheMetre) {
  struct Case {
    const char* tune;
    const char* result;
    std::vector<std::string> unknown;
  } cases[] = {
      {"X:1\nT:A\nM:C|\nK:G\nabc|\n", "X:1\nT:A\nM:C|\nR:Reel\nK:G\nabc|\n", {}},
      {"X:1\nT:A\nM:6/8\nK:G\nabc|\n", "X:1\nT:A\nM:6/8\nR:Jig\nK:G\nabc|\n", {}},
      {"X:1\nT:A\nM:9/8\nK:G\nabc|\n", "X:1\nT:A\nM:9/8\nR:Slip-jig\nK:G\nabc|\n", {}},
      {"X:1\nT:A\nM:7/8\nK:G\nabc|\n", "X:1\nT:A\nM:7/8\nK:G\nabc|\n", {"7/8"}},
      {"X:1\nT:A\nM:none\nK:G\nabc|\n", "X:1\nT:A\nM:none\nK:G\nabc|\n", {}},
      {"X:1\nT:A\nM:3/4\nR:Mazurka\nK:G\nabc|\n", "X:1\nT:A\nM:3/4\nR:Mazurka\nK:G\nabc|\n", {}},
      {"% book\nX:1\nT:A\nM:3/2\nK:G\nab|\nX:2\nT:B\nM:5/4\nK:G\nab|\n",
       "% book\nX:1\nT:A\nM:3/2\nR:Triple-time\nK:G\nab|\nX:2\nT:B\nM:5/4\nR:5-time\nK:G\nab|\n",
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unknown;
    // AddRhythms puts an R: line after M: for the metres it knows: C| gives Reel, 6/8 Jig, 9/8
    // Slip-jig, 3/2 Triple-time and 5/4 5-time. A numeric metre it does not know, such as 7/8, is
    // returned in unknown. "none" is not reported, and a tune that already has R: keeps it.
    EXPECT_EQ(Lf(AddRhythms(Crlf(c.tune), unknown)), c.result) << c.tune;
    EXPECT_EQ(unknown, c.unknown) << c.tune;
  }
}

TEST(TuneBookTest, ListRhythmsOfARealTuneBook) {
  const std::string book =
      Crlf(Lf(InstalledFile("/usr/share/doc/abcmidi/examples/demo.abc", "abcmidi")));
  const std::vector<TRhythmEntry> entries = RhythmEntries(book);
  // There is one entry for each tune of the book.
  ASSERT_EQ(entries.size(), TunesOf(book).size());
  size_t counted = 0;
  for (const std::string& item : RhythmMenuItems(entries)) {
    const size_t open = item.rfind("   (");
    ASSERT_NE(open, std::string::npos) << item;
    // Each menu item ends with "   (n tune)" or "   (n tunes)". The +4 skips the three spaces and
    // the bracket.
    const size_t tunes = std::stoul(item.substr(open + 4));
    EXPECT_EQ(item.substr(open),
              tunes == 1 ? "   (1 tune)" : "   (" + std::to_string(tunes) + " tunes)");
    size_t of = 0;
    // RhythmOfMenuItem turns a label back into its rhythm. The count in the label must equal the
    // number of entries with that rhythm.
    for (const TRhythmEntry& entry : entries) of += entry.rhythm == RhythmOfMenuItem(item) ? 1 : 0;
    EXPECT_EQ(of, tunes) << item;
    counted += tunes;
  }
  EXPECT_EQ(counted, entries.size());
}

TEST(TuneBookTest, TheReportOfOneRhythm) {
  const std::vector<TRhythmEntry> entries = {
      {"Jig", "The Kesh", "Trad"},
      {"Jig", "A title much longer than the forty characters of its column", "Me"},
      {"Reel", "Other", ""},
      {NoField, "Lost", "Nobody"}};
  // Only the given rhythm is listed. Titles take a column of 40 characters, and a longer title is
  // cut so the composer follows at once.
  EXPECT_EQ(Lf(RhythmReport(entries, "Jig")),
            "Dances with Rhythm: Jig\n          Title                         Composer\n\n"
            "The Kesh                                Trad\n"
            "A title much longer than the forty chara"
            "Me\n");
  EXPECT_EQ(
      Lf(RhythmReport(entries, NoField))
          .rfind("NOTE: Use ABC | Modify source | Add rhythm to correct these.\n\nDances with "
                 "Rhythm: [None]\n",
                 0),
      0u);
}

TEST(TuneBookTest, TheFilterKeepsTunesThatMeetEveryCondition) {
  const std::string book = Crlf(
      "X:1\nT:Jig One\nR:jig\nK:G\nabc|\nX:2\nT:Reel\nR:reel\nK:D\nabc|\nX:3\nT:Jig Two\nR:jig\n"
      "C:Trad\nK:A\nabc|\n");
  struct Case {
    std::vector<std::string> conditions;
    bool caseSensitive;
    std::vector<std::string> titles;
  } cases[] = {
      {{"R:jig", "Not C:Trad"}, false, {"Jig One"}},
      {{"r:JIG"}, false, {"Jig One", "Jig Two"}},
      {{"r:JIG"}, true, {}},
      {{"R:jig", ""}, true, {"Jig One", "Jig Two"}},
      {{"not "}, false, {"Jig One", "Reel", "Jig Two"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> titles;
    for (const std::string& tune : TunesOf(FilterTunes(book, c.conditions, c.caseSensitive))) {
      titles.push_back(GetRhythmField(tune, 'T'));
    }
    EXPECT_EQ(titles, c.titles) << c.conditions[0] << " " << c.caseSensitive;
  }
}

TEST(TuneBookTest, TheTuneLinkParsesBackToTheTitleAndFile) {
  const std::string title = "Rock & Roll #1 caf\xE9";
  // The file part of the link is the file name without folder or extension, and its '?' is encoded
  // so it survives parsing.
  const std::string link = TuneLink(title, "/home/me/My Tunes?.abc");
  EXPECT_EQ(link.rfind(TunePageAddress, 0), 0u);
  const QUrl url(QString::fromStdString(link));
  ASSERT_TRUE(url.isValid());
  EXPECT_TRUE(url.path().endsWith("abc.aspx"));
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItemValue("T", QUrl::FullyDecoded).toStdString(),
            AnsiToUtf8("Rock_&_Roll_#1_caf\xE9"));
  EXPECT_EQ(query.queryItemValue("F", QUrl::FullyDecoded).toStdString(), "My Tunes?");

  // For this file the link carries only the title parameter.
  EXPECT_EQ(TuneLink("A", "/site/ABC.txt"), std::string(TunePageAddress) + "?T=A");
}

}  // namespace
}  // namespace quorrel::test
