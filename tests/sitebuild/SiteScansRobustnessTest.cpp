// The scans of the site checks and of Update Menu on text that is not what they
// expect: cut-off tags, lone quotes and brackets, unclosed comments, random bytes.
// Each returns (or stops the command with its message) and never hangs.
#include <gtest/gtest.h>

#include <random>

#include "platform/Abort.h"
#include "sitebuild/CssReport.h"
#include "sitebuild/MenuBlocks.h"
#include "sitebuild/SiteReports.h"
#include "sitebuild/TabUnit.h"
#include "validate/SiteCss.h"

namespace quorrel::test {
namespace {

// Every scan over one text; a stop with a message is an answer too.
void ScanAll(const std::string& text) {
  CssSelectorNames(text);
  ShowsEmptyCells(text);
  SelectorsUsedInPage(text, false);
  SelectorsUsedInPage(text, true);
  PageStyleText(text);
  IsCondensedPage(text);
  FragmentLinks(text);
  HasMetaDescription(text);
  CountTextLines(text);
  StripMenuMarkers(text);
  MarkOwnLink(text, "a.htm", "ThisMenu", false);
  MarkSubMenuOwnLink(text, "index.htm", "ThisMenu", true);
  RebaseMenuLinks(text, "a/", "b/c/");
  try {
    FindSubMenuBlock(text);
  } catch (const EAbort&) {
  }
  try {
    ReplaceMenuBlocks(text, "<menu>m</menu>", "p.htm");
  } catch (const EAbort&) {
  }
  // The table grid reads from a table start: random text behind one.
  try {
    size_t end = 0;
    const TTableGrid grid = GenGrid("<Table>" + text + "</Table>", 0, end);
    TableRows(grid, false, false);
  } catch (const EAbort&) {
  }
  CellMarkup(text, true);
}

TEST(SiteScansRobustnessTest, MalformedTexts) {
  const char* texts[] = {
      "",
      "<",
      "<a",
      "<a class=",
      "<a class=\"",
      "<a class='x",
      "<p id=>",
      "<!--",
      "<!-- <p class=x",
      "<script>",
      "<style>.a{",
      "/*",
      "@media print",
      "@media print {\n  .a {",
      "[",
      ".",
      "#",
      "}",
      "<div class=SubMenu",
      "<div class=SubMenu Id=",
      "<div class=\"SubMenu\" id=\"",
      "<menu>",
      "<nav>",
      "<div id=menu><div>",
      "href=",
      "href=\"",
      "a.htm#",
      ".htm#",
      "href=#",
      "<meta",
      "<Head",
      "<%",
      "<?php",
      "Click to close",
      "&",
      "\r",
      "\r\n\r\n",
      "ThisMenu ",
      "<a href=\"../../../../x.htm\">",
      "<a href=\"a.htm\" class=",
      "<a href=\"a.htm\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ScanAll(text);
  }
}

TEST(SiteScansRobustnessTest, RandomBytesFromTheMarkupAlphabet) {
  const std::string alphabet = "<>/=\"' \n\r\t#.:;{}[]()-_&@%?!*aAbBcCdDiImMnNsStTvVhHrRwW1";
  std::mt19937 random(20261212);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    SCOPED_TRACE(text);
    ScanAll(text);
  }
}

}  // namespace
}  // namespace quorrel::test
