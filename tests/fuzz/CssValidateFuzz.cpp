// libFuzzer target of the CSS validator, as a style sheet and as a page's style
// block, and of the rule reader ParseCssBlock: any text ends laid out or with one
// error inside the text - never a crash, an overrun or a hang - and the layout of a
// sheet whose strings all close on their line, whose url() and expression() words
// each keep to a line and whose comments over lines follow no comma on their line,
// before and after, is laid out again as it stands (a string left open ends at its
// line's end, and a layout moves line ends and blanks). A block's layout that the validator calls settled, written into
// a page as the HTML validator writes it and read back, is laid out as it stands,
// with no link checked and nothing to show. Built and run by
// scripts/fuzz with the target "css", outside the suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/OkDialogs.h"
#include "platform/Abort.h"
#include "shell/MenuModel.h"
#include "validate/CssBlock.h"
#include "validate/CssLayout.h"
#include "validate/CssNormalise.h"
#include "validate/CssTokens.h"
#include "validate/StyleBlock.h"
#include "validate/ValUnit.h"
#include "validate/ValidateCss.h"

namespace {

bool StringLeftOpen(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '"' && text[at] != '\'') continue;
    const size_t end = quorrel::CssStringEnd(text, at);
    if (end == at + 1 || text[end - 1] != text[at] || (end >= 2 && text[end - 2] == '\\'))
      return true;
    at = end - 1;
  }
  return false;
}

// A url() or expression() read whole over a line end: a comment's lines after it
// are placed by that line end, which the layout does not keep where it was.
bool FunctionOverLines(const std::string& text) {
  std::vector<quorrel::TCssComment> comments;
  size_t pos = 0;
  for (quorrel::TCssToken token = quorrel::CssNextToken(text, pos, comments); !token.end;
       token = quorrel::CssNextToken(text, pos, comments)) {
    if (token.function && token.text.find_first_of("\r\n") != std::string_view::npos) return true;
  }
  return false;
}

// A comment over lines after a comma or ";;" on its line: normalising the layout
// moves its start along the line, and its later lines with it.
bool CommentOverLinesAfterComma(const std::string& text) {
  for (size_t at = text.find("/*"); at != std::string::npos; at = text.find("/*", at + 2)) {
    const size_t close = text.find("*/", at + 2);
    const size_t lineEnd = text.find_first_of("\r\n", at);
    if (lineEnd != std::string::npos && (close == std::string::npos || close > lineEnd)) {
      const size_t lineStart = text.find_last_of("\r\n", at);
      const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
      const std::string before = text.substr(from, at - from);
      if (before.find(',') != std::string::npos || before.find(";;") != std::string::npos)
        return true;
    }
    if (close == std::string::npos) break;
    at = close;
  }
  return false;
}

// The settled layout, written into a page and read back by the next pass, gives
// itself again.
void ExpectSettled(const std::string& layout, bool serverPage) {
  using namespace quorrel;
  const std::string written = StyleBlockInPage(layout, serverPage);
  const std::string read = written.substr(std::min(written.find_first_not_of(" \t\r\n"),
                                                   written.size()));
  TCssLayoutOptions options;
  options.mixedCase = MainMenu().Ticked("MixedCase");
  options.checkLink = [](const std::string&) -> int {
    std::fprintf(stderr, "a settled layout has a link to check\n");
    std::abort();
  };
  const TCssLayout again = LayOutCss(NormaliseCss(read).text, options);
  if (again.error || again.leftAlone || again.helpTopic != 0 || !again.nameWithoutValue.empty() ||
      again.out != layout || !again.settled) {
    std::fprintf(stderr, "a settled layout reads otherwise from the page\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorrel;
  static fuzz::OkDialogs user;
  static const bool installed = (SetUserDialogs(&user), true);
  (void)installed;
  if (size < 1) return 0;
  const bool block = data[0] & 1;
  MainMenu().SetChecked("MixedCase", data[0] & 2);
  TPage page;
  page.text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  page.checkOnly = data[0] & 4;
  ParseCssBlock(page.text);
  CheckingStyleBlock = block;
  StyleBlockSettled = false;
  StyleBlockOffset = 1;
  try {
    const TValidation first = ValidateCss(page);
    if (block && StyleBlockSettled) {
      if (first.error || !first.text) {
        std::fprintf(stderr, "a settled block without its layout\n");
        std::abort();
      }
      ExpectSettled(*first.text, data[0] & 8);
    }
    const size_t shown = first.text && first.error ? first.text->size() : page.text.size();
    if (first.error && first.error->offset > shown) {
      std::fprintf(stderr, "an error beyond the text\n");
      std::abort();
    }
    // "r://x" becomes "r: //x", which the "//" comment check then refuses: it reads
    // the text, not its syntax.
    if (first.text && !first.error && !StringLeftOpen(page.text) && !StringLeftOpen(*first.text) &&
        first.text->find("//") == std::string::npos && !FunctionOverLines(*first.text) &&
        !CommentOverLinesAfterComma(*first.text)) {
      page.text = *first.text;
      const TValidation second = ValidateCss(page);
      if (second.error || (second.text && *second.text != page.text)) {
        std::fprintf(stderr, "the layout is not stable\n");
        std::abort();
      }
    }
  } catch (const EAbort&) {
  }
  CheckingStyleBlock = false;
  return 0;
}
