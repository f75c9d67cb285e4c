// The CSS validator on small style sheets that show each rule and each message:
// the house layout byte for byte, and every error with the offset the caret goes to.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "validate/CssBlock.h"
#include "validate/CssNormalise.h"
#include "validate/CssTokens.h"
#include "validate/StyleBlock.h"
#include "validate/TextMarkers.h"
#include "validate/ValUnit.h"
#include "validate/ValidateCss.h"

namespace quorrel::test {
namespace {

// Every test here runs with the capitals option off and no dialog calls left over from earlier
// tests; the option is checked again afterwards, so a test that turns it on leaves it as the other
// tests find it.
class CssValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first matters because several tests check that no dialog was shown at all, and only
    // this test's calls may count.
    Dialogs().Clear();
    MainMenu().SetChecked("MixedCase", false);
  }
  void TearDown() override { MainMenu().SetChecked("MixedCase", true); }

  // Builds an unsaved CSS page from the text and runs the validator on it. With checkOnly set, an
  // error leaves the text alone and its offset is mapped back into the text as given; a run with
  // no error still returns the layout but does not ask for recolouring.
  static TValidation Check(const std::string& text, bool checkOnly = false) {
    TPage page;
    page.text = text;
    page.kind = TDocumentKind::Css;
    // A sheet with no file is in no site, so its links are not looked for.
    NotInSite = true;
    // The flag passes straight through to ValidateCss; it is the only difference between a normal
    // run and a check-only run of this helper.
    page.checkOnly = checkOnly;
    return ValidateCss(page);
  }
};

// The expected output is the exact layout, byte for byte: CRLF line ends, two blanks per nesting
// level, and a CRLF after the last line.
struct LayoutCase {
  const char* name;
  std::string in;
  std::string out;
};

// Each case shows one layout rule. The loop also checks that the layout is stable (running it
// again changes nothing) and that none of these inputs brings up a dialog.
TEST_F(CssValidateTest, LaysOutTheHouseLayout) {
  const LayoutCase cases[] = {
      {"two semicolons keep one, one blank after the colon", "a{color:red;;}",
       "a {\r\n  color: red;\r\n}\r\n"},
      {"a comma in a selector list gets a blank, and \"{\" one before it", "h1,h2{margin:0}",
       "h1, h2 {\r\n  margin: 0;\r\n}\r\n"},
      {"blanks before commas and around colons go", "a:hover , b::before\n{ x :  y }",
       "a:hover, b::before {\r\n  x: y;\r\n}\r\n"},
      {"the last declaration gets its semicolon", "p{margin:0 auto;padding:1em 2em}",
       "p {\r\n  margin: 0 auto;\r\n  padding: 1em 2em;\r\n}\r\n"},
      {"a three-digit colour is written with each digit doubled", "a{color:#a1F}",
       "a {\r\n  color: #aa11FF;\r\n}\r\n"},
      {"a zero length loses its unit", "a{margin:0px 0pt 0% 0EM;width:10px}",
       "a {\r\n  margin: 0 0 0 0;\r\n  width: 10px;\r\n}\r\n"},
      {"zero units stay inside function brackets", "a{color:hsl(0,0%,50%);width:calc(0px + 5%)}",
       "a {\r\n  color: hsl(0, 0%, 50%);\r\n  width: calc(0px + 5%);\r\n}\r\n"},
      {"six digits are a number outside colours", "a{z-index:999999;line-height:100000}",
       "a {\r\n  z-index: 999999;\r\n  line-height: 100000;\r\n}\r\n"},
      {"an empty rule", "a{}", "a {\r\n}\r\n"},
      {"@charset and @import on lines of their own",
       "@charset \"utf-8\";@import url(x.css)  screen,print;a{x:y}",
       "@charset \"utf-8\";\r\n@import url(x.css) screen, print;\r\na {\r\n  x: y;\r\n}\r\n"},
      {"@media indents its rules two blanks",
       "@media screen and (max-width:600px){a{color:red}b{x:y}}c{x:y}",
       "@media screen and (max-width: 600px) {\r\n  a {\r\n    color: red;\r\n  }\r\n  b {\r\n"
       "    x: y;\r\n  }\r\n}\r\nc {\r\n  x: y;\r\n}\r\n"},
      {"@supports and keyframes are blocks too",
       "@supports (display:grid){@-webkit-keyframes spin{from{opacity:0}to{opacity:1}}}",
       "@supports (display: grid) {\r\n  @-webkit-keyframes spin {\r\n    from {\r\n      opacity: "
       "0;\r\n"
       "    }\r\n    to {\r\n      opacity: 1;\r\n    }\r\n  }\r\n}\r\n"},
      {"comments: on their own line, or after a declaration on its line",
       "/* head */\na{color:red; /* same */\n/* own\nlines */\nmargin:0} /* end */\n\n",
       "  /* head */\r\na {\r\n  color: red; /* same */\r\n  /* own\r\n  lines */\r\n  margin: "
       "0;\r\n"
       "} /* end */\r\n"},
      {"a comment's later lines keep their place against its start",
       "a{x:y}\n    /*\n     * k\n\n     */",
       "a {\r\n  x: y;\r\n}\r\n  /*\r\n   * k\r\n\r\n   */\r\n"},
      {"two comments on a line of their own stay together", "a{x:y}\n/* one */ /* two */\nb{x:y}",
       "a {\r\n  x: y;\r\n}\r\n  /* one */ /* two */\r\nb {\r\n  x: y;\r\n}\r\n"},
      {"a comment inside a value stays there", "a{color:red /* why */ !important}",
       "a {\r\n  color: red /* why */ !important;\r\n}\r\n"},
      {"strings, attribute selectors and comments keep their commas and semicolons",
       "a[title=\"a,b\"]{content:\"x,y;;z\";quotes:'a,,b'} /* a,b;; */",
       "a[title=\"a,b\"] {\r\n  content: \"x,y;;z\";\r\n  quotes: 'a,,b';\r\n} /* a,b;; */\r\n"},
      {"a filter keeps its colons", "a{filter:progid:DXImageTransform.Microsoft.Alpha(opacity=50)}",
       "a {\r\n  filter: progid:DXImageTransform.Microsoft.Alpha(opacity=50);\r\n}\r\n"},
      {"commas inside brackets of lengths are fine",
       "a{border:1px solid rgba(0,0,0,.5);margin:var(--m,0)}",
       "a {\r\n  border: 1px solid rgba(0, 0, 0, .5);\r\n  margin: var(--m, 0);\r\n}\r\n"},
      {"url values: keyword in capitals, a blank quoted, quotes kept",
       "a{background:url(my pic.png);b:url( 'x y.png' );c:url( data:image/png;base64,AA== )}",
       "a {\r\n  background: URL(\"my pic.png\");\r\n  b: URL('x y.png');\r\n"
       "  c: URL(data:image/png;base64,AA==);\r\n}\r\n"},
      {"a fallback with a vendor's version between",
       "a{text-decoration:underline;-webkit-text-decoration:underline dotted;"
       "text-decoration:underline dotted}",
       "a {\r\n  text-decoration: underline;\r\n  -webkit-text-decoration: underline dotted;\r\n"
       "  text-decoration: underline dotted;\r\n}\r\n"},
      {"a repeat straight after its first is a fallback",
       "td{word-break:break-all;word-break:break-word}",
       "td {\r\n  word-break: break-all;\r\n  word-break: break-word;\r\n}\r\n"},
      {"a blank before a pseudo-class in a selector is a descendant's",
       "div :hover,a > :first-child,p:not(.x){x:y}",
       "div :hover, a > :first-child, p:not(.x) {\r\n  x: y;\r\n}\r\n"},
      {"@media written against its bracket", "@media(min-width:600px){a{x:y}}",
       "@media (min-width: 600px) {\r\n  a {\r\n    x: y;\r\n  }\r\n}\r\n"},
      {"a protocol-relative url is no comment", "a{background:url(//example.org/a.png)}",
       "a {\r\n  background: URL(//example.org/a.png);\r\n}\r\n"},
      {"custom properties", "a{--main-color:#abc;color:var(--main-color)}",
       "a {\r\n  --main-color: #aabbcc;\r\n  color: var(--main-color);\r\n}\r\n"},
      {"HTML comment markers after the first word stay on lines of their own",
       "a{x:y}\n<!--\nb{x:y}\n-->",
       "a {\r\n  x: y;\r\n}\r\n<!--\r\nb {\r\n  x: y;\r\n}\r\n-->\r\n"},
      {"a comment left open runs to the end, where it is closed", "a{x:y}\n/* open\n x y\n\n",
       "a {\r\n  x: y;\r\n}\r\n  /* open\r\n   x y */\r\n"},
      {"a statement before a comment left open", "@import x /* open",
       "  /* open */\r\n@import x\r\n"},
      {"the keyword stands apart from a comma after it", "@import ,x;", "@import , x;\r\n"},
      {"an @import whose url runs to the end", "@import url(x.css\n\n", "@import url(x.css\r\n"},
      {"a bracket in calc keeps its blank", "a{width:calc(1px + (2px * 3))}",
       "a {\r\n  width: calc(1px + (2px * 3));\r\n}\r\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TValidation result = Check(c.in);
    // gtest evaluates the streamed message only when the assertion fails, so error is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(result.error) << result.error->message;
    ASSERT_TRUE(result.text);
    EXPECT_EQ(*result.text, c.out);
    // A successful layout reports the validated status and asks for the text to be recoloured.
    // CheckOnlyReturnsTheLayout shows that a check-only run does not ask for recolouring.
    EXPECT_EQ(result.status, std::string(ValidatedStatus));
    EXPECT_TRUE(result.recolour);
    // The layout is where the layout ends: a second run changes nothing.
    const TValidation again = Check(*result.text);
    EXPECT_FALSE(again.error);
    // As above, the streamed text is read only on failure, which is exactly when text holds a
    // value.
    EXPECT_FALSE(again.text) << *again.text;
  }
  // The dialog log is checked once after every case, so any case that raised a message would fail
  // here.
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// With the option on, the first letter of each name and keyword becomes a capital, but letters
// after a hyphen do not ("Sans-serif"). The url keyword stays all capitals, and punctuation such
// as "!" stays before the capitalised word.
TEST_F(CssValidateTest, MixedCaseCapitalisesNamesAndWords) {
  MainMenu().SetChecked("MixedCase", true);
  const TValidation result =
      Check("a{color:red !important;font-family:arial,sans-serif;background:url(x.png) no-repeat}");
  ASSERT_TRUE(result.text);
  EXPECT_EQ(*result.text,
            "a {\r\n  Color: Red !Important;\r\n  Font-family: Arial, Sans-serif;\r\n"
            "  Background: URL(x.png) No-repeat;\r\n}\r\n");
  // Names differing only in case are the same property.
  const TValidation twice = Check("a{color:red;margin:0;Color:blue}");
  ASSERT_TRUE(twice.error);
  EXPECT_EQ(twice.error->message, "Color appears twice in this CSS element.");
}

// The offset is where the caret goes, counted in the text that the result belongs to.
struct ErrorCase {
  const char* name;
  std::string in;
  std::string message;
  size_t offset;
};

// Worked offsets: in "a{color:red;margin:0;color:blue}", "a{" is 2 characters, "color:red;" is 10
// and "margin:0;" is 9, so the repeat starts at 21. In the 80-x case the input has 84 characters,
// so the open rule is reported at its end. The message holds the last 70 characters of the output,
// which are 66 x's followed by ": y;".
TEST_F(CssValidateTest, StopsAtTheFirstErrorWithItsOffset) {
  const ErrorCase cases[] = {
      {"a second close", "a{color:red}}", "Extraneous \"}\".", 12},
      {"a rule without selector", "{color:red}", "No selector name.", 0},
      {"a semicolon in a selector", "a;b{x:y}", "Semicolon within selector name.", 1},
      {"a comma before {", "a, {x:y}", "Extraneous comma before {", 3},
      {"no { at all", "a b", "Missing \"{\"", 3},
      {"a rule left open", "a{color:red", "Missing \"}\" after a {\r\n  color: red;", 11},
      {"the last 70 characters of the output", "a{" + std::string(80, 'x') + ":y",
       "Missing \"}\" after " + std::string(66, 'x') + ": y;", 84},
      {"the same property twice", "a{color:red;margin:0;color:blue}",
       "color appears twice in this CSS element.", 21},
      {"the same property in other capitals", "a{Color:red;margin:0;COLOR:blue}",
       "COLOR appears twice in this CSS element.", 21},
      {"a name that ends another is no repeat of it", "a{border-color:red;color:blue;margin:0;color:x}",
       "color appears twice in this CSS element.", 39},
      {"no colon after the name", "a{color red}", "Missing colon after property name color", 8},
      {"no value", "a{color:;}", "color\rProperty has no value.", 8},
      {"no value before }", "a{color:}", "color\rProperty has no value.", 8},
      {"a semicolon missing", "a{color:red margin:0}",
       "Missing semicolon before keyword in section color", 18},
      {"six hex digits in a colour", "a{color:999999}", "Colour value must be preceded by \"#\"",
       8},
      {"six hex digits with a letter anywhere", "a{z-index:abc123}",
       "Colour value must be preceded by \"#\"", 10},
      {"six hex digits in a background", "a{background:red 00ff00}",
       "Colour value must be preceded by \"#\"", 17},
      {"an open bracket", "a{width:calc(1px}", "An open-bracket has not been closed.", 16},
      {"a close bracket", "a{width:1px)}", "A close-bracket has not been opened.", 12},
      {"a comma in margin", "a{margin:1px, 2px}", "Erroneous comma.", 9},
      {"a comma in a border", "a{border:1px solid red, blue}", "Erroneous comma.", 19},
      {"url without brackets", "a{background:url x.png}",
       "Value needs to be in brackets immediately after URL keyword.", 13},
      {"url with one quote", "a{background:url('x.png)}", "URL needs matching start and end quotes",
       13},
      {"url with two kinds of quote", "a{background:url('x.png\")}",
       "URL needs matching start and end quotes", 13},
      {"@media left open", "@media print{a{x:y}",
       "Missing \"}\" at end of file.\rIf you doubt this, switch tabs and back.", 19},
      {"@media without {", "@media print;", "Missing \"{\"", 12},
      {"a // comment", "a{x:y} // note", CssSlashCommentMessage, 7},
      {"a // comment after a url", "a{b:url(//x/a.png)} //", CssSlashCommentMessage, 20},
  };
  // Each case must stop at its first fault. The sheet is never rewritten and no status is given.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TValidation result = Check(c.in);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, c.message);
    EXPECT_EQ(result.error->offset, c.offset);
    // When there is an error, the result holds no text, so the editor keeps the user's own bytes.
    EXPECT_FALSE(result.text) << "the sheet stays as the user wrote it";
    EXPECT_FALSE(result.status);
  }
}

// An error found after the commas were spaced: the editor shows the spaced text, and
// the offset is into it; a run that only checks keeps the text and maps the offset back.
TEST_F(CssValidateTest, AnErrorAfterNormalisingPointsIntoTheRightText) {
  // "a,b{x:y;;}}" becomes "a, b{x:y;}}": the comma gains a blank (+1) and the two semicolons
  // become one (−1). The stray "}" therefore sits at index 10 in the shown text.
  const TValidation shown = Check("a,b{x:y;;}}");
  ASSERT_TRUE(shown.error);
  EXPECT_EQ(shown.error->message, "Extraneous \"}\".");
  ASSERT_TRUE(shown.text);
  EXPECT_EQ(*shown.text, "a, b{x:y;}}");
  EXPECT_EQ(shown.error->offset, 10u);

  // A check-only run returns no text, so the offset must point into the original text. Here the
  // second "}" is at 10 there too.
  const TValidation checked = Check("a,b{x:y;;}}", true);
  ASSERT_TRUE(checked.error);
  EXPECT_FALSE(checked.text);
  EXPECT_EQ(checked.error->offset, 10u) << "the \"}\" of the text as given";
  // Here the offsets differ. "a,,,b" is spaced to "a, , , b", which puts the "}" at 13 in the
  // normalised text. Origin maps it back to 10 in the text as given.
  EXPECT_EQ(Check("a,,,b{x:y}}", true).error->offset, 10u);
}

// Each index of the normalised text, its end too, leads back to the character of the
// original it came from: a blank added after a comma to the character after the
// comma, a dropped blank or semicolon to nothing.
TEST(NormaliseCssTest, EachIndexLeadsBackToTheOriginal) {
  // The origin list has one entry per index of the output plus one for its end index. Each entry
  // is the index in the input that the output character came from.
  struct Case {
    const char* name;
    std::string in;
    std::string out;
    std::vector<size_t> origin;  // for each index of out and its end
  } cases[] = {
      {"nothing to change", "a{x:y}", "a{x:y}", {0, 1, 2, 3, 4, 5, 6}},
      {"a blank added after a comma", "a,b", "a, b", {0, 1, 2, 2, 3}},
      {"blanks after a comma made one", "a,   b", "a, b", {0, 1, 2, 5, 6}},
      {"commas in a row", "a,,b", "a, , b", {0, 1, 2, 2, 3, 3, 4}},
      {"a run of semicolons", "x;;;y", "x;y", {0, 1, 4, 5}},
      {"a comma at the end", "a,", "a, ", {0, 1, 2, 2}},
      {"strings and links keep their commas", "\"a,b\",url(c,d)",
       "\"a,b\", url(c,d)", {0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"the empty text", "", "", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TCssNormalised normalised = NormaliseCss(c.in);
    EXPECT_EQ(normalised.text, c.out);
    // This guards the table itself, so that a missing end entry cannot make the loop skip the end
    // index.
    ASSERT_EQ(c.origin.size(), c.out.size() + 1);
    for (size_t i = 0; i < c.origin.size(); ++i) {
      EXPECT_EQ(normalised.Origin(i), c.origin[i]) << "index " << i;
    }
  }
}

// The marker, Shift+F10 and inline images: the sheet is checked and left as it is.
TEST_F(CssValidateTest, SheetsCheckedButLeftAsTheyAre) {
  // The sender is the command that started the run. A "noreformat" marker comment is recognised in
  // any case of letters, and an inline image ("data:" in a url, quoted or not) also keeps the
  // sheet as it is.
  struct Case {
    const char* name;
    std::string in;
    std::string sender;
    std::optional<std::string> error;
  } cases[] = {
      {"NoReformat in any case", "/* noreformat */ a{x:y;;}", "Validate", std::nullopt},
      {"an inline image", "a{background:URL(data:image/png;base64,AA==)}", "Validate",
       std::nullopt},
      {"a quoted inline image", "a{background:url('data:image/png;base64,AA==')}", "Validate",
       std::nullopt},
      {"Validate: no reformat", "a,b{x:y;;}", "NoReformat", std::nullopt},
      {"an error is still found", "/* NoReformat */ a,b{x:y}}", "Validate", "Extraneous \"}\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    page.text = c.in;
    page.sender = c.sender;
    // This calls ValidateCss directly rather than through Check, so that the page's sender is set
    // for each case.
    const TValidation result = ValidateCss(page);
    EXPECT_FALSE(result.text);
    if (c.error) {
      ASSERT_TRUE(result.error);
      EXPECT_EQ(result.error->message, *c.error);
      // No normalising happens here, so the offset is into the text as it stands; the stray brace
      // is the last "}" in it.
      EXPECT_EQ(result.error->offset, c.in.rfind('}')) << "an offset into the text as it stands";
    } else {
      EXPECT_FALSE(result.error);
      EXPECT_EQ(result.status, std::string(ValidatedStatus));
    }
  }
}

// A sheet that starts with an HTML comment's "<!--" is left alone, and says nothing.
TEST_F(CssValidateTest, AnHtmlCommentFirstEndsTheCheck) {
  // The check ends at the leading "<!--": there is no error, no layout and no status. Compare the
  // layout case where "<!--" comes after the first word and is kept on a line of its own.
  const TValidation result = Check("<!-- a{x:y} -->");
  EXPECT_FALSE(result.error);
  EXPECT_FALSE(result.text);
  EXPECT_FALSE(result.status);
}

TEST_F(CssValidateTest, TheVoiceFamilyHackStopsSilently) {
  // The sheet holds the voice-family construct with an escaped quote and brace inside its string.
  // The validator must stop at it rather than lay it out.
  const std::string sheet = "a{width:1px;voice-family: \"\\\"}\\\"\";width:2px}";
  const TValidation result = Check(sheet);
  ASSERT_TRUE(result.error);
  // An empty message is how the stop is made silent: the result carries an error with an offset,
  // but no dialog is shown.
  EXPECT_EQ(result.error->message, "");
  EXPECT_EQ(result.error->offset, sheet.find("voice-family"));
  EXPECT_FALSE(result.text);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST_F(CssValidateTest, ANameWithoutValueIsAWarning) {
  // A bare name in a rule is only a warning. The warning's offset counts "a{x:y}" (6), the line
  // end (1) and "b{" (2), which gives 9, where "color" starts.
  const TValidation result = Check("a{x:y}\nb{color}");
  EXPECT_FALSE(result.error);
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Warning: no properties found at offset 9");
  ASSERT_TRUE(result.text);
  // The bare name keeps its own line in the layout, and no semicolon is added to it.
  EXPECT_EQ(*result.text, "a {\r\n  x: y;\r\n}\r\nb {\r\n  color\r\n}\r\n");
}

// Check-only still hands back the layout and the validated status. Only the recolour request is
// left off.
TEST_F(CssValidateTest, CheckOnlyReturnsTheLayout) {
  const TValidation result = Check("a{x:y}", true);
  EXPECT_FALSE(result.error);
  ASSERT_TRUE(result.text);
  EXPECT_EQ(*result.text, "a {\r\n  x: y;\r\n}\r\n");
  EXPECT_EQ(result.status, std::string(ValidatedStatus));
  EXPECT_FALSE(result.recolour);
}

// A block's layout is settled when the HTML validator can write it into the page and
// the next pass, reading it back, lays it out as it stands with nothing to show or
// check: that pass may then take the layout as it was. Where a line end the layout
// did not make, a comment's lines or a string left open would read otherwise, or a
// link, a warning or a help topic waits, it is not.
TEST_F(CssValidateTest, ABlockLaidOutIsSettledWhenThePageGivesItBack) {
  // Settled: the layout reads back unchanged. ReadsOtherwise: written into a page and read back,
  // it lays out differently. MoreToDo: the block has a link, an expression, a warning or an HTML
  // comment waiting, so it can never be settled.
  enum TExpect { kSettled, kReadsOtherwise, kMoreToDo };
  struct Case {
    const char* name;
    std::string in;
    TExpect expect;
  } cases[] = {
      {"rules, a string and comments on their lines", "a,b{color:red;content:\"x;y\"}/* c */p{x:y}",
       kSettled},
      {"an indented comment over lines", "a{x:y}\n  /* one\n       two\n   */\nb{x:y}", kSettled},
      {"a comment over lines after a rule, on its line", "a{x:y} /* one\n        two */\nb{x:y}",
       kSettled},
      {"a comment over lines that starts the block", "/* one\n     two */\na{x:y}",
       kReadsOtherwise},
      {"a comment over lines after a comma normalising spaces",
       "a{x:a,(b); /* one\n              two */ y:z}", kReadsOtherwise},
      {"a comment over lines with a line of blanks", "a{x:y}\n/* one\n        \n two */",
       kReadsOtherwise},
      {"a string left open at its line's end", "a{content:\"x\n}", kReadsOtherwise},
      {"a string over two lines", "a{content:\"x\\\ny\"}", kReadsOtherwise},
      {"a link", "a{background:url(x.png)}", kMoreToDo},
      {"an expression", "a{width:expression(1+2)}", kMoreToDo},
      {"a name without value", "a{x:y}\nb{color}", kMoreToDo},
      {"an HTML comment", "a{x:y}\n<!--\nb{x:y}", kMoreToDo},
  };
  // The flags are set only for the length of one call and then cleared, so the other tests in this
  // suite see ordinary sheets. StyleBlockOffset is counted from 1, so 1 puts the block at the very
  // start of the page.
  auto block = [](const std::string& text) {
    CheckingStyleBlock = true;
    StyleBlockOffset = 1;
    const TValidation result = Check(text);
    CheckingStyleBlock = false;
    return result;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TValidation first = block(c.in);
    ASSERT_FALSE(first.error);
    ASSERT_TRUE(first.text);
    // StyleBlockSettled is left by the first run. It must be true only for the settled cases, so a
    // later pass may reuse their layout.
    EXPECT_EQ(StyleBlockSettled, c.expect == kSettled);
    for (bool serverPage : {false, true}) {
      // MoreToDo cases skip the round trip, because those blocks are re-checked anyway.
      if (c.expect == kMoreToDo) break;
      SCOPED_TRACE(serverPage ? "on a server page" : "on a page");
      const std::string written = StyleBlockInPage(*first.text, serverPage);
      // Drops the blanks and line ends that StyleBlockInPage puts in front of the first line, as
      // the walk hands the block over without them.
      const std::string read = written.substr(written.find_first_not_of(" \n"));
      Dialogs().Clear();
      const TValidation again = block(read);
      ASSERT_FALSE(again.error);
      ASSERT_TRUE(again.text);
      // A settled block must read back to the same layout and show nothing. Only then is reusing
      // it the same as laying it out again.
      if (c.expect == kSettled) {
        EXPECT_EQ(*again.text, *first.text);
        EXPECT_TRUE(Dialogs().Calls().empty());
      } else if (!serverPage) {
        // Not all of them on a server page, which keeps the blanks before a line's words.
        EXPECT_NE(*again.text, *first.text);
      }
    }
  }
}

// Whatever the text, each word starts where the last ended or after blanks and
// comments, so a walk always ends.
TEST(CssNextTokenTest, SplitsWordsAndKeepsStringsWhole) {
  // The cases show how words are split: comments are dropped between words, and url( and
  // expression( take everything up to their matching bracket. A string left open ends at its line
  // end, and a comment that is never closed yields no words.
  struct Case {
    std::string in;
    std::vector<std::string> words;
  } cases[] = {
      {"a:hover{x:y;}", {"a", ":", "hover", "{", "x", ":", "y", ";", "}"}},
      {"content: \"a; b}\" 'c\\'d'", {"content", ":", "\"a; b}\"", "'c\\'d'"}},
      {"b:url( 'a b.png' ) x", {"b", ":", "url( 'a b.png' )", "x"}},
      {"w:expression(a(b) ? 1 : 2);", {"w", ":", "expression(a(b) ? 1 : 2)", ";"}},
      {"red/*c*/blue", {"red", "blue"}},
      {"\"open\nnext", {"\"open", "next"}},
      {"/* never closed", {}},
      {"url(", {"url("}},
      {"URL(a b) Expression(f(1) 2)", {"URL(a b)", "Expression(f(1) 2)"}},
      {"1/2 a/*c*/b", {"1/2", "a", "b"}},
      {"urn:x", {"urn", ":", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::vector<std::string> words;
    size_t pos = 0;
    std::vector<TCssComment> comments;
    // CssNextToken moves pos forward itself and collects the comments it skips. The walk stops at
    // the token flagged end, not at an empty word.
    for (TCssToken token = CssNextToken(c.in, pos, comments); !token.end;
         token = CssNextToken(c.in, pos, comments)) {
      words.emplace_back(token.text);
    }
    EXPECT_EQ(words, c.words);
    // pos must land exactly on the text's end, which shows that every character was used and that
    // none was read twice.
    EXPECT_EQ(pos, c.in.size());
  }
}

// Only the first braced block is read, with each entry given as "name=value". Text after the
// closing brace is ignored, and a block left open is read to the end of the text.
TEST(ParseCssBlockTest, ReadsNameValueEntries) {
  struct Case {
    std::string in;
    std::vector<std::string> entries;
  } cases[] = {
      {"{ color: red; margin : 0 auto }", {"color=red", "margin=0 auto"}},
      {"{\r\n  font-size: 12px;\r\n  x: y;\r\n}\r\nb { z: w }", {"font-size=12px", "x=y"}},
      {"{}", {}},
      {"", {}},
      {"{ color: red", {"color=red"}},
      {"{ ;;Color: red; b: c }", {"=Color: red", "b=c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The whole entry list is compared at once, so both the order of the entries and their count
    // must match.
    EXPECT_EQ(ParseCssBlock(c.in), c.entries);
  }
}

}  // namespace
}  // namespace quorrel::test
