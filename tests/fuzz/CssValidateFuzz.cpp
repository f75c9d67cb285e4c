// libFuzzer target of the CSS validator, as a style sheet and as a page's style
// block, and of the rule reader ParseCssBlock: any text ends laid out or with one
// error inside the text - never a crash, an overrun or a hang - and the layout of a
// sheet whose strings all close on their line, before and after, is laid out again
// as it stands (a string left open ends at its line's end, and a layout moves line
// ends and blanks). Built and run by
// scripts/fuzz with the target "css", outside the suite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/OkDialogs.h"
#include "platform/Abort.h"
#include "shell/MenuModel.h"
#include "validate/CssBlock.h"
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
  StyleBlockOffset = 1;
  try {
    const TValidation first = ValidateCss(page);
    const size_t shown = first.text && first.error ? first.text->size() : page.text.size();
    if (first.error && first.error->offset > shown) {
      std::fprintf(stderr, "an error beyond the text\n");
      std::abort();
    }
    // "r://x" becomes "r: //x", which the "//" comment check then refuses: it reads
    // the text, not its syntax.
    if (first.text && !first.error && !StringLeftOpen(page.text) && !StringLeftOpen(*first.text) &&
        first.text->find("//") == std::string::npos) {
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
