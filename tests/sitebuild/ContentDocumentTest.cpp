// Page bodies as content documents and back: finding the content, the line rules
// both ways, the refusals, the characters, and real pages that must come back with
// the same words. "Through the editor" means read and written again by the RTF
// reader and writer, as the Content tab does to what it shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/RtfCompose.h"
#include "platform/RtfParse.h"
#include "shell/FastStrings.h"
#include "sitebuild/ContentDocument.h"
#include "support/AbortMessage.h"
#include "support/Installed.h"
#include "support/PageWords.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

// The text size each document here is made with; as a document made with 18 starts with \fs18,
// headings in the expected lines drop back to \fs24 after their text.
constexpr int kSize = 24;

// Parse then compose again, so any change the RTF reader or writer makes to a content document
// shows up in what the round trip gives back.
std::string ThroughEditor(const std::string& rtf) {
  return ComposeRtf(ParseRtf(rtf));
}

// With utf8 false the body's bytes are single code page characters, so "\xE9" becomes \'e9; with
// it true the two bytes "\xC3\xA9" make the same \'e9.
std::string Document(std::string_view body, bool utf8 = false) {
  return ContentDocumentOf(body, utf8, kSize);
}

// The body lines of a content document, "\par " and CR LF taken off.
std::vector<std::string> BodyLines(std::string_view body) {
  // ContentOfBody gives the paragraphs without the header, each ending in CR LF, the last being
  // "\par }" that closes the document.
  const std::string rtf = ContentOfBody(body, false, kSize);
  std::vector<std::string> lines;
  // The lambda splits on CR LF; since the text ends with CR LF, nothing after the last one is
  // lost.
  for (const std::string& line : [&] {
         std::vector<std::string> all;
         size_t start = 0;
         for (size_t end; (end = rtf.find("\r\n", start)) != std::string::npos; start = end + 2) {
           all.push_back(rtf.substr(start, end - start));
         }
         return all;
       }()) {
    EXPECT_TRUE(line.starts_with("\\par ")) << line;
    // Five is the length of "\par ", so only the paragraph's own text is compared.
    lines.push_back(line.substr(5));
  }
  // The closing "\par }" is checked and taken off, so the cases list only the lines that come from
  // the page.
  EXPECT_EQ(lines.back(), "}");
  lines.pop_back();
  return lines;
}

// Page body to content document, through the editor, and back to page markup: the whole path the
// Content tab takes.
std::string RoundTrip(std::string_view body, bool utf8 = false) {
  return ContentRtfToHtml(ThroughEditor(Document(body, utf8)));
}

class ContentDocumentTest : public ::testing::Test {
 protected:
  // Each test starts from an empty Dialogs(), so nothing one test leaves there is read by the
  // next.
  void SetUp() override { Dialogs().Clear(); }
};

// ---- where the content is ---------------------------------------------------------

TEST_F(ContentDocumentTest, ContentIsCutAtTheMatchingEndOfItsDivision) {
  // id is the opening tag sought; the cases show the match ignores case and that a bare "body"
  // finds "<BODY bgcolor=white>" with its attributes.
  struct Case {
    const char* page;
    const char* id;
    TContentRange::TFound found;
    const char* content;
  };
  // Inner divisions are counted, so "</div>" after b closes the inner one and "</DIV>" ends the
  // content; a div inside a comment and a "<divider>" tag are not counted; content starts after
  // the opening tag's ">".
  const Case cases[] = {
      {"<Div Class=Page>a<div>b</div>c</DIV>d</div>", "<Div Class=Page>", TContentRange::Found,
       "a<div>b</div>c"},
      {"<div class=page>x<!-- <div> -->y</div>", "<Div Class=Page>", TContentRange::Found,
       "x<!-- <div> -->y"},
      {"<div class=page>x<divider>y</div>", "<Div Class=Page>", TContentRange::Found,
       "x<divider>y"},
      {"<div id=\"Content\" class=a>q</div>", "<div id=\"Content\"", TContentRange::Found, "q"},
      {"<html><BODY bgcolor=white>\nall</body>", "body", TContentRange::Found, "\nall"},
      {"<div class=other>x</div>", "<Div Class=Page>", TContentRange::IdMissing, ""},
      {"<Div Class=Page>a<div>b</div>", "<Div Class=Page>", TContentRange::EndMissing, ""},
      {"<body>no end", "BODY", TContentRange::EndMissing, ""},
  };
  for (const Case& c : cases) {
    const TContentRange range = FindContent(c.page, c.id);
    EXPECT_EQ(range.found, c.found) << c.page;
    // start and end mean something only when Found; end is exclusive, so the content is
    // substr(start, end - start).
    if (range.found == TContentRange::Found) {
      EXPECT_EQ(std::string(c.page).substr(range.start, range.end - range.start), c.content);
    }
  }
}

TEST_F(ContentDocumentTest, SpliceKeepsTheWhiteSpaceRoundTheContentAndDropsCarriageReturns) {
  // The range here is "\r\n  old\r\n  "; the new content takes the place of "old" only, the blanks
  // round it stay, and every CR LF in the page becomes LF.
  const std::string page = "<body>\r\n  <div class=page>\r\n  old\r\n  </div>\r\n</body>";
  const TContentRange range = FindContent(page, "<Div Class=Page>");
  EXPECT_EQ(SpliceContent(page, range, "<P>\nnew"),
            "<body>\n  <div class=page>\n  <P>\nnew\n  </div>\n</body>");
}

// ---- page to content document -------------------------------------------------

TEST_F(ContentDocumentTest, HeaderCarriesTheColoursAndTheTextSize) {
  // A size of 18 shows as \fs18. The colour table holds four colours after its empty first entry,
  // which \highlight1 to \highlight4 pick for H1, H2, H3 and scripts in the cases below.
  const std::string rtf = ContentDocumentOf("x", false, 18);
  EXPECT_TRUE(rtf.starts_with(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Lucida Sans "
      "Unicode;}}\r\n{\\colortbl ;\\red0\\green128\\blue255;\\red66\\green160\\blue255;"
      "\\red168\\green211\\blue255;\\red0\\green255\\blue0;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs18"
      "\\lang1033\r\n"));
  // The page's single line "x" is the last paragraph before the closing "\par }".
  EXPECT_TRUE(rtf.ends_with("\\par x\r\n\\par }\r\n"));
}

TEST_F(ContentDocumentTest, LinesOfThePageBecomeParagraphs) {
  struct Case {
    const char* body;
    std::vector<std::string> lines;
  };
  // A <P>, "</p>" or "<p />" gives an empty paragraph before the text. A heading closed on its
  // line gets its highlight and size, then returns to \fs24, followed by an empty line; one not
  // closed stays as text. Each list item becomes a "\'b0 " line, table rows become cells joined by
  // "|" however the row was split over lines, script lines are highlighted with braces escaped,
  // and each line is trimmed.
  const Case cases[] = {
      {"<P>First <B>bold</B> and <i>it</i>.", {"", "First \\b bold\\b0  and \\i it\\i0  ."}},
      {"<p>Closed</p>", {"", "Closed"}},
      {"<p />Short", {"", "Short"}},
      {"<H1>Top</H1>\n<h2>Mid</h2>\n<H3>Low</H3>",
       {"\\highlight1\\fs40 Top\\highlight0\\fs24", "", "\\highlight2\\fs36 Mid\\highlight0\\fs24",
        "", "\\highlight3\\fs32 Low\\highlight0\\fs24", ""}},
      {"<H1>Not closed here", {"<H1>Not closed here"}},
      {"<UL>\n<LI>one</LI>\n<li><b>two</b></li>\n</UL>\nafter",
       {"\\'b0 one", "\\'b0 \\b two\\b0 ", "after"}},
      {"<Table Class=grid>\n<TR><TD>a</TD><TD>b</TD></TR>\n<tr>\n<td>c</td>\n<td>d</td>\n</tr>\n"
       "</Table>",
       {"[Table Class=grid]", "a|b", "c|d", "[/Table]"}},
      {"<table>\n<tr><td>x</td></tr>\n</table>", {"[Table]", "x", "[/Table]"}},
      {"<Script>\nif (a < b) { go(); }\n</Script>\ntext",
       {"\\highlight4 <Script>", "if (a < b) \\{ go(); \\}", "</Script>\\highlight0", "text"}},
      {"a&nbsp;b &mdash; c &ndash; d", {"a b - c - d"}},
      {"one<Br>two<br>", {"one\\line two"}},
      {"  spaced  \n\n  out ", {"spaced", "", "out"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BodyLines(c.body), c.lines) << c.body;
}

TEST_F(ContentDocumentTest, CharactersAreEscapedBeforeReferencesBecomeRtf) {
  struct Case {
    const char* body;
    const char* line;
    bool utf8 = false;
  };
  const Case cases[] = {
      {"caf&#233;", "caf\\'e9"},
      {"it&#8217;s", "it\\'92s"},
      {"&#8364;5", "\\'805"},
      {"&#945;", "\\u945?"},
      {"&#40960;", "\\u-24576?"},
      {"&#128512;", "&#128512;"},
      {"&#60;tag&#62;", "&#60;tag&#62;"},
      {"a\\b {c}", "a\\\\b \\{c\\}"},
      {"\\'e9", "\\\\'e9"},
      {"R&amp;D", "R&D"},
      {"&amp;lt; &amp;#233;", "&amp;lt; &amp;#233;"},
      {"\xE9t\xE9", "\\'e9t\\'e9"},
      {"\xC3\xA9t\xC3\xA9", "\\'e9t\\'e9", true},
      {"\xE2\x80\x99", "\\'92", true},
      {"\xC3(", "\\'c3(", true},
  };
  for (const Case& c : cases) {
    const std::string rtf = ContentOfBody(c.body, c.utf8, kSize);
    // Each body is one line, so the document is that one paragraph and the closing one.
    EXPECT_EQ(rtf, std::string("\\par ") + c.line + "\r\n\\par }\r\n") << c.body;
  }
}

TEST_F(ContentDocumentTest, MarkupThatWouldLoseTextIsRefused) {
  struct Case {
    const char* body;
    const char* message;
  };
  // A list is taken only with <UL>, each <LI>...</LI> and </UL> on lines of their own and an end
  // present. A table is refused for cell attributes, <TH>, a "|" in a cell (it would split the
  // cell), text outside cells, <tbody>, border=1 (Class=grid above is taken) and a missing
  // </Table>.
  const Case cases[] = {
      {"<UL><LI>a</LI></UL>", kSimpleListsOnly},
      {"<UL>\n<LI>a</LI>\nmore text</UL>", kSimpleListsOnly},
      {"<UL>\n<LI>a\nb</LI>\n</UL>", kSimpleListsOnly},
      {"<UL>\n<LI>a</LI>", kSimpleListsOnly},
      {"<Table>\n<TR><TD class=x>a</TD></TR>\n</Table>", kSimpleTablesOnly},
      {"<Table>\n<TR><TH>a</TH></TR>\n</Table>", kSimpleTablesOnly},
      {"<Table>\n<TR><TD>a|b</TD></TR>\n</Table>", kSimpleTablesOnly},
      {"<Table>\n<TR>loose<TD>a</TD></TR>\n</Table>", kSimpleTablesOnly},
      {"<Table>\n<tbody>\n<TR><TD>a</TD></TR>\n</tbody>\n</Table>", kSimpleTablesOnly},
      {"<Table border=1>\n<TR><TD>a</TD></TR>\n</Table>", kSimpleTablesOnly},
      {"<Table>\n<TR><TD>a</TD></TR>", kSimpleTablesOnly},
  };
  for (const Case& c : cases) {
    // Cleared for each case, as all cases run in one test.
    Dialogs().Clear();
    const std::string message = AbortMessage([&] { ContentOfBody(c.body, false, kSize); });
    // Only the start of the message is checked.
    EXPECT_TRUE(message.starts_with(c.message)) << c.body << " gave " << message;
  }
}

// ---- content document to page ---------------------------------------------------

TEST_F(ContentDocumentTest, ParagraphsBecomeMarkup) {
  struct Case {
    const char* paragraphs;  // body lines of a document, "\par " each
    const char* html;
  };
  // Size alone picks the heading: \fs36 H2, \fs32 H3, 40 or any other size H1. Bullet lines make
  // one list, closed before the next text, while a mid-line \'b0 gives &#176;. Text after "]" in a
  // table line and empty lines inside a table are dropped. Script lines keep && and the raw byte
  // \xE9. Lines join with <Br> unless the next starts a block such as <Div> or the line is a
  // closing tag; two empty lines give <P>. A bare & becomes &amp; while references stay, and an
  // RTF table row gives nothing.
  const Case cases[] = {
      {"\\par \\highlight1\\fs40 Big\\highlight0\\fs24\r\n\\par \r\n\\par after", "<H1>Big</H1>\nafter"},
      {"\\par \\fs36 Mid\\fs24\r\n\\par \\fs32 Low\\fs24\r\n\\par \\fs50 Odd\\fs24",
       "<H2>Mid</H2>\n<H3>Low</H3>\n<H1>Odd</H1>"},
      {"\\par \\'b0 one\r\n\\par \\'b0 two\r\n\\par text", "<UL>\n<LI>one</LI>\n<LI>two</LI>\n</UL>\ntext"},
      {"\\par 20\\'b0 C", "20&#176; C"},
      {"\\par [Table Class=x]   note\r\n\\par a|b\r\n\\par \r\n\\par [/Table]",
       "<Table Class=x>\n<TR><TD>a</TD><TD>b</TD></TR>\n</Table>"},
      {"\\par [Table]\r\n\\par c\r\n\\par [/Table]", "<Table>\n<TR><TD>c</TD></TR>\n</Table>"},
      {"\\par \\highlight4 <script>\r\n\\par if (a && b) x = '\\'e9';\r\n\\par </script>\\highlight0",
       "<script>\nif (a && b) x = '\xE9';\n</script>"},
      {"\\par one\r\n\\par two", "one<Br>\ntwo"},
      {"\\par <A Href=x>a</A>\r\n\\par <B>b</B>", "<A Href=x>a</A><Br>\n<B>b</B>"},
      {"\\par <A Href=x>a</A>\r\n\\par <Div>b</Div>", "<A Href=x>a</A>\n<Div>b</Div>"},
      {"\\par </Div>\r\n\\par text", "</Div>\ntext"},
      {"\\par \r\n\\par \r\n\\par a", "<P>\na"},
      {"\\par \\b bold\\b0  and \\i it\\i0  .", "<B>bold</B> and <I>it</I>."},
      {"\\par \\i\\b both\\b0\\i0  x", "<B><I>both</I></B>x"},
      {"\\par Tom & Jerry &amp; R&D &#233; &copy;", "Tom &amp; Jerry &amp; R&amp;D &#233; &copy;"},
      {"\\par caf\\'e9 \\'92 \\u945?\\u-24576?", "caf&#233; &#8217; &#945;&#40960;"},
      {"\\par a\\line b\\~c \\{\\}\\\\", "a<Br>b&nbsp;c {}\\"},
      {"\\par \\trowd\\cellx100 x\\cell\\row", ""},
  };
  for (const Case& c : cases) {
    // Each case is wrapped as a whole document: header, its paragraphs, then the closing "\par }".
    const std::string rtf = ContentHeader(kSize) + c.paragraphs + "\r\n\\par }\r\n";
    EXPECT_EQ(ContentRtfToHtml(rtf), c.html) << c.paragraphs;
  }
}

TEST_F(ContentDocumentTest, SentenceEndsKeepTheirBlankExceptAfterTitlesAndMidSentenceEtc) {
  struct Case {
    const char* text;
    const char* html;
  };
  // After ".", "!" or "?" with text following, the blanks become "&nbsp; ", so one blank or three
  // give the same. No &nbsp; after Mr., Dr., Mrs., a single letter, inside a tag, or after "etc."
  // before a lower case word; "etc." before "The" ends a sentence.
  const Case cases[] = {
      {"Ask Mr. Smith.", "Ask Mr. Smith."},
      {"Ask Dr. Who and Mrs. Hudson.", "Ask Dr. Who and Mrs. Hudson."},
      {"It ended. then more", "It ended.&nbsp; then more"},
      {"Really! Yes? No", "Really!&nbsp; Yes?&nbsp; No"},
      {"Pens, ink etc. are here", "Pens, ink etc. are here"},
      {"Pens, ink etc. The end", "Pens, ink etc.&nbsp; The end"},
      {"The End.   Wide", "The End.&nbsp; Wide"},
      {"A. b", "A. b"},
      {"<a href=\"x. y\">t</a>", "<a href=\"x. y\">t</a>"},
  };
  for (const Case& c : cases) {
    const std::string rtf = ContentHeader(kSize) + "\\par " + c.text + "\r\n\\par }\r\n";
    EXPECT_EQ(ContentRtfToHtml(rtf), c.html) << c.text;
  }
}

TEST_F(ContentDocumentTest, TableWithoutItsEndIsReported) {
  const std::string rtf = ContentHeader(kSize) + "\\par [Table]\r\n\\par a|b\r\n\\par }\r\n";
  // The whole message must match, not only its start.
  EXPECT_EQ(AbortMessage([&] { ContentRtfToHtml(rtf); }), kTableEndMissing);
}

TEST_F(ContentDocumentTest, TextTypedOnTheFirstLineIsKept) {
  const std::string header = ContentHeader(kSize);
  // The header is cut just before \viewkind and rebuilt with text after \fs24, as if typed into
  // the first paragraph; that text must come first, joined to "second" by <Br>.
  const std::string rtf = header.substr(0, header.find("\\viewkind")) +
                          "\\viewkind4\\uc1\\pard\\f0\\fs24 typed first\r\n\\par second\r\n\\par }\r\n";
  EXPECT_EQ(ContentRtfToHtml(rtf), "typed first<Br>\nsecond");
}

// ---- both ways ------------------------------------------------------------------

TEST_F(ContentDocumentTest, ReferencesComeBackAsTheyWere) {
  // &#233; comes back as the reference, not the character, and &#60;b&#62; does not become a tag.
  EXPECT_EQ(RoundTrip("caf&#233; &#8217; &#945; &#60;b&#62; R&amp;D &amp;lt;"),
            "caf&#233; &#8217; &#945; &#60;b&#62; R&amp;D &amp;lt;");
  // The editor shows the character, not its code.
  const TRtfDocument shown = ParseRtf(Document("caf&#233;"));
  // The text starts with CR LF from the document's empty first paragraph, then the byte \xE9.
  EXPECT_EQ(RtfPlainText(shown), "\r\ncaf\xE9");
}

TEST_F(ContentDocumentTest, GeneratedContentComesBackUnchanged) {
  const std::string first = RoundTrip(
      "<H1>Title</H1>\n<P>Some <B>bold</B> text\ncontinues here. Next one\n<UL>\n<LI>a</LI>\n"
      "<LI>b</LI>\n</UL>\n<Table Class=t>\n<TR><TD>1</TD><TD>2</TD></TR>\n</Table>\n"
      "<Script>\nvar a = 1;\n</Script>\n<P>Ask Mr. Jones etc. then go.");
  // The first round trip adds <P>, <Br> and &nbsp;; a second must change nothing, so the markup
  // made is a fixed point.
  EXPECT_EQ(RoundTrip(first), first);
  EXPECT_EQ(first,
            "<H1>Title</H1>\n<P>\nSome <B>bold</B> text<Br>\ncontinues here.&nbsp; Next one\n"
            "<UL>\n<LI>a</LI>\n<LI>b</LI>\n</UL>\n<Table Class=t>\n<TR><TD>1</TD><TD>2</TD></TR>\n"
            "</Table>\n<Script>\nvar a = 1;\n</Script>\n<P>\nAsk Mr. Jones etc. then go.");
}

TEST_F(ContentDocumentTest, Utf8PagesKeepTheirCharacters) {
  // UTF-8 characters come back as numeric references, the dash as &#8212;.
  EXPECT_EQ(RoundTrip("\xC3\xA9t\xC3\xA9 \xE2\x80\x94", true), "&#233;t&#233; &#8212;");
  EXPECT_TRUE(DeclaresUtf8("<head><meta charset=\"UTF-8\"></head><body>"));
  EXPECT_TRUE(DeclaresUtf8("<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"));
  // A charset in either meta form counts, whatever its case, but "utf-8" in the page text does
  // not.
  EXPECT_FALSE(DeclaresUtf8("<meta charset=iso-8859-1><body>utf-8 in text"));
}

// Every page of a real site, its whole body as the content: the same words come
// back, or the page is refused with a message.
TEST_F(ContentDocumentTest, RealPagesComeBackWithTheirWordsOrAreRefused) {
  const std::string folder = "/usr/share/doc/libvorbis-dev/html";
  // The test fails here, not later, when the package's pages are not installed.
  ASSERT_TRUE(Installed(folder, "libvorbis-dev"));
  int pages = 0, refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string page = InstalledFile(entry.path().string(), "libvorbis-dev");
    // The whole body is the content, as no page of this site has a content division.
    const TContentRange range = FindContent(page, "BODY");
    ASSERT_EQ(range.found, TContentRange::Found) << entry.path();
    const std::string body = page.substr(range.start, range.end - range.start);
    Dialogs().Clear();
    std::string html;
    // Each page is read as UTF-8 only when it declares it.
    const std::string message = AbortMessage([&] { html = RoundTrip(body, DeclaresUtf8(page)); });
    if (!message.empty()) {
      ++refused;
      EXPECT_TRUE(message.starts_with("Sorry, this code handles simple")) << message;
      continue;
    }
    // Markup may differ, but the sequence of words must be the same.
    EXPECT_EQ(Words(html), Words(body)) << entry.path();
    // The result must also be a fixed point.
    EXPECT_EQ(RoundTrip(html), html) << entry.path();
  }
  // At least six pages were read, and at least one of them was not refused.
  EXPECT_GT(pages, 5);
  EXPECT_LT(refused, pages);
}

}  // namespace
}  // namespace quorrel::test
