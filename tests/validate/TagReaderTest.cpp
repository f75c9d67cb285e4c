// The tag checker's reader of tags: names written in the page's case, values put in
// or out of quotes, what an attribute must not be, the A tag without a link, and the
// script and PRE elements a tag opens and closes.
#include <gtest/gtest.h>

#include "validate/TagTestKit.h"

namespace quorrel::test {
namespace {

constexpr int HrefHelp = 20762;

const std::string kXhtmlHead =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";

std::string XhtmlPage(const std::string& body) {
  return kXhtmlHead + "<html>\n<head>\n<title>t</title>\n</head>\n<body>\n" + body +
         "</body>\n</html>\n";
}

std::string AttributeList(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += " Data" + std::to_string(i) + "=1";
  return list;
}

class TagReaderTest : public TagCheckerTest {};

// What the reader writes of a tag that passes.
TEST_F(TagReaderTest, TagsAsThePageWantsThem) {
  enum Kind { Html, HtmlLower, Xhtml };
  struct Case {
    const char* what;
    Kind kind;
    std::string body;
    std::string expected;  // "" when the body stays as it is
    const char* page = "page.htm";
  };
  const Case cases[] = {
      {"quotes go where nothing needs them", Html,
       "<Table Width=\"120\" Class=\"a b\">\n</Table>\n",
       "<Table Width=120 Class=\"a b\">\n</Table>\n"},
      {"single quotes too", Html, "<P Id='main'>a</P>\n", "<P Id=main>a</P>\n"},
      {"quotes kept round what needs them", Html,
       "<A Href=\"x.htm\" Title=\"\" Class=\"a-b\" Rel=\"x\"Id=y>a</A>\n", ""},
      {"quotes put round what needs them", Html, "<Td Width=50% Align=left>a</Td>\n",
       "<TD Width=\"50%\" Align=left>a</TD>\n"},
      {"blanks round \"=\" go", Html, "<Td Width = 1  Align =left>a</Td>\n",
       "<TD Width=1 Align=left>a</TD>\n"},
      {"XHTML quotes every value", Xhtml, "<table width=120 class=\"a b\">\n</table>\n",
       "<table width=\"120\" class=\"a b\">\n</table>\n"},
      {"mixed case from the lists", Html,
       "<blockquote>\n<table cellpadding=2 onclick=\"f()\" data-x=1>\n</table>\n</blockquote>\n"
       "<div>a</div>\n",
       "<BlockQuote>\n<Table CellPadding=2 OnClick=\"f()\" Data-x=1>\n</Table>\n</BlockQuote>\n"
       "<Div>a</Div>\n"},
      {"mixed case off", HtmlLower,
       "<BlockQuote>\n<Table CellPadding=2>\n</Table>\n</BlockQuote>\n<DIV>a</DIV>\n",
       "<blockquote>\n<table cellpadding=2>\n</table>\n</blockquote>\n<div>a</div>\n"},
      {"lower case in XHTML", Xhtml,
       "<BlockQuote>\n<Table CellPadding=\"2\">\n</Table>\n</BlockQuote>\n",
       "<blockquote>\n<table cellpadding=\"2\">\n</table>\n</blockquote>\n"},
      {"XHTML keeps \" /\"", Xhtml, "<p>a<br /><img src=\"#\" alt=\"x\" /></p>\n", ""},
      {"names with \":\" are their own", Html, "<asp:Label runat=server ID=\"x\">a</asp:Label>\n",
       "<asp:Label runat=server ID=x>a</asp:Label>\n"},
      {"\"\\>\" ends a tag as \"/>\"", Html, "<P>a<BR \\></P>\n", "<P>a<Br /></P>\n"},
      {"fifty attributes", Html, "<P" + AttributeList(50) + ">a</P>\n", ""},
      {"server code in values", Html,
       "<A Href=\"<%=u%>\" Title=<% =t %>>a</A>\n<Input Value=\"<%=v%>\">\n<% x %>\n", "",
       "page.asp"},
      {"server code between attributes", Html,
       "<Select>\n<Option Value=1 <%if s then%>Selected<%end if%>>a</Option>\n</Select>\n<% x %>\n",
       "", "page.asp"},
      {"the 51st attribute of a server page", Html, "<P" + AttributeList(51) + ">a</P>\n<% x %>\n",
       "", "page.asp"},
      {"an XML prologue", Xhtml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p>a</p>\n", ""},
  };
  Write("x.htm", "");  // the page the link names
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenu().SetChecked("MixedCase", c.kind != HtmlLower);
    const auto page = [&](const std::string& body) {
      if (c.kind == HtmlLower) {
        return "<html>\n<head>\n<title>t</title>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
      }
      return c.kind == Xhtml ? XhtmlPage(body) : Page(body);
    };
    const TChecked checked = Check(page(c.body), c.page);
    EXPECT_TRUE(checked.passed);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
    EXPECT_EQ(checked.text, page(c.expected.empty() ? c.body : c.expected));
    // What the reader wrote it reads again as it stands.
    EXPECT_EQ(Check(checked.text, std::string("again") + c.page).text, checked.text);
  }
}

// Each message of the reader with the smallest tag that shows it: the walk stops,
// the caret on what is wrong, the tag corrected up to there.
TEST_F(TagReaderTest, WhatATagMustNotBe) {
  struct Case {
    const char* what;
    std::string body;
    std::string box;
    std::string caretAt;  // the caret stands on the first occurrence of this in the page
    const char* page = "page.htm";
  };
  const Case cases[] = {
      {"a blank after \"<\"", "<P>a < b></P>\n",
       Centred("\"<\" at end of line or blank at start of tag."), "< b>"},
      {"\"<\" at a line end", "<P>a <\nb></P>\n",
       Centred("\"<\" at end of line or blank at start of tag."), "<\nb>"},
      {"no name before \"=\"", "<P =x>a</P>\n", "Tag: P\rSomething wrong here!", "=x>"},
      {"a name not starting with a letter", "<P 1a=x>a</P>\n",
       "Tag: P\rNon-alphabetic at start of attribute: 1a", "1a="},
      {"a duplicate", "<P Class=a Title=t class=b>a</P>\n", "Duplicate attribute: class\rin P tag.",
       "class=b"},
      {"the 51st attribute", "<P" + AttributeList(51) + ">a</P>\n", Centred("Too many attributes"),
       "Data50="},
      {"nothing after \"=\"", "<P Class= >a</P>\n", Centred("Class has no value"), "Class=>"},
      {"a quote in a bare value", "<P Title=a\"b\">a</P>\n",
       "Attribute value needs to be in quotes because it contains a quote.\ra\"b\"", "Title=a"},
      {"a quoted value ending in server code", "<P Title=\"<%=\"%>>a</P>\n<% x %>\n",
       "Ending quote missing in tag P:\rTitle=<%=\"%", "Title=", "page.asp"},
      {"a script closed twice", "<Script>\nx();\n</Script>\n</Script>\n",
       Centred("Error - Missing <Script> tag"), "</Script>\n</Body>"},
      {"a name called by its own click", "<Form>\n<Input Name=go OnClick=\"go(1)\">\n</Form>\n",
       "go cannot be used as both Name and JavaScript procedure name.", "<Input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TChecked checked = Check(Page(c.body), c.page);
    EXPECT_FALSE(checked.passed);
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_EQ(checked.boxes[0].text, c.box);
    EXPECT_EQ(checked.caret, CurrentText.find(c.caretAt)) << CurrentText;
  }
}

// Corrections before an error stay, in the tag that failed too.
TEST_F(TagReaderTest, AnErrorKeepsTheCorrectionsBeforeIt) {
  const TChecked checked = Check(Page("<div class=\"a\">\n<P width=\"1\" =x>a</P>\n</div>\n"));
  EXPECT_FALSE(checked.passed);
  EXPECT_EQ(CurrentText, Page("<Div Class=a>\n<P Width=1 =x>a</P>\n</div>\n"));
  EXPECT_EQ(checked.caret, CurrentText.find("=x>"));
}

TEST_F(TagReaderTest, AnAnchorWithoutHref) {
  const std::string question =
      "No Href or Name in \r<A Class=top>up</A>\n</Body>\n</HTML>\n\rInsert Href=\"#\"?";
  Dialogs().Answer(mrYes);
  TChecked checked = Check(Page("<A class=top>up</A>\n"));
  EXPECT_TRUE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, question);
  EXPECT_EQ(checked.boxes[0].helpContext, HrefHelp);
  EXPECT_EQ(checked.text, Page("<A Href=\"#\" Class=top>up</A>\n"));

  // In an XHTML page the inserted name is written as the page writes names: a second
  // check leaves it alone.
  Dialogs().Answer(mrYes);
  checked = Check(XhtmlPage("<p><a class=\"top\">up</a></p>\n"), "xhtml.htm");
  EXPECT_EQ(checked.text, XhtmlPage("<p><a href=\"#\" class=\"top\">up</a></p>\n"));
  EXPECT_EQ(Check(checked.text, "again.htm").text, checked.text);

  Dialogs().Answer(mrNo);
  checked = Check(Page("<A class=top>up</A>\n"), "other.htm");
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 2u);
  EXPECT_EQ(checked.boxes[1].text, Centred("Missing Href attribute"));
  EXPECT_EQ(checked.caret, CurrentText.find("<A"));

  // A tags that name something or run a script, closing tags, server pages and
  // ASP.NET forms ask nothing.
  const std::pair<const char*, std::string> quiet[] = {
      {"page.htm", "<A Name=x>a</A>\n<A Id=y>b</A>\n<A OnClick=\"f()\">c</A>\n"},
      {"page.asp", "<A>a</A>\n<% x %>\n"},
      {"page.htm", "<Input Name=__VIEWSTATE>\n<A>a</A>\n"},
  };
  for (const auto& [name, body] : quiet) {
    SCOPED_TRACE(body);
    checked = Check(Page(body), name);
    EXPECT_TRUE(checked.passed);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  }
}

// A tag too big for any page, and one with more attributes than a tag may have:
// the reader reads them to their end and no further.
TEST_F(TagReaderTest, HugeTags) {
  const std::string big = "<P Title=\"" + std::string(1 << 20, '-') + "\">a</P>\n";
  TChecked checked = Check(Page(big));
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.text == Page(big));

  const std::string many = "<P" + AttributeList(10000) + ">a</P>\n<% x %>\n";
  checked = Check(Page(many), "page.asp");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.text == Page(many));

  // Cut off inside its value, at the end of the text.
  checked = Check("<P>a</P>\n<P Title=\"" + std::string(100000, 'x'));
  EXPECT_FALSE(checked.passed);
}

}  // namespace
}  // namespace quorrel::test
