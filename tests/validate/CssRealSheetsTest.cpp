// The CSS validator on style sheets that Debian ships: each is laid out without an
// error, a second run changes nothing, and Debian's tinycss2 reads the same
// declarations from the sheet and from its layout.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "validate/TextMarkers.h"
#include "validate/ValidateCss.h"

namespace quorrel::test {
namespace {

// A real fault of a sheet that the validator stops at: a property named twice whose
// first declaration has no effect (it is no fallback standing straight before its
// repeat). The dead declaration is taken out before the sheet is laid out.
struct DeadDeclaration {
  const char* line;
  const char* name;
  const char* repeat;
};

struct Sheet {
  const char* path;
  const char* package;
  std::vector<DeadDeclaration> dead = {};
};

const Sheet kSheets[] = {
    // calc(), seven @media blocks, custom properties, "z-index: 999999"
    {"/usr/share/doc/nodejs/api/assets/style.css", "nodejs-doc"},
    {"/usr/share/doc/python3/_static/basic.css", "python3-doc"},
    {"/usr/share/doc/python3/_static/nature.css", "python3-doc"},
    {"/usr/share/doc/python3/_static/pygments.css", "python3-doc"},
    {"/usr/share/doc/libjack-dev/HTML/doxygen.css",
     "libjack-dev",
     {{"        font-size:  9pt;\n", "font-size", "font-size: 105%;"},
      {"        background-color: #FBFCFD;\n        border-top-width", "background-color",
       "background-color: #FFFFFF;"},
      {"\ttext-decoration: none;\n\toutline: none;\n\tcolor: #283A5D;", "text-decoration",
       "text-decoration: none;        "}}},
    // "z-index:100000000 !important"
    {"/usr/share/qt6/doc/global/template/style/cookie-confirm.css", "qt6-base-dev"},
    // clip-path: polygon() with calc() and 0%
    {"/usr/share/qt6/doc/global/template/style/htmltabs.css", "qt6-base-dev"},
};

TValidation Check(const std::string& text) {
  TPage page;
  page.text = text;
  page.kind = TDocumentKind::Css;
  // A sheet with no file is in no site, so its links are not looked for.
  NotInSite = true;
  return ValidateCss(page);
}

std::string Declarations(const std::string& name, const std::string& css) {
  const std::string path = TestHome() + "/" + name;
  WriteFile(path, css);
  return ProgramOutput("/usr/bin/python3 " QUORREL_FIXTURES "/css/declarations.py " + path);
}

// The first line where two listings differ, both versions; "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "";
  const size_t start = at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
  return a.substr(start, a.find('\n', at) - start) + "\n  against\n" +
         b.substr(start, b.find('\n', at) - start);
}

TEST(CssRealSheetsTest, LaidOutOnceKeepingEveryDeclaration) {
  MainMenu().SetChecked("MixedCase", false);
  for (const Sheet& sheet : kSheets) {
    SCOPED_TRACE(sheet.path);
    std::string css = InstalledFile(sheet.path, sheet.package);
    Dialogs().Clear();
    for (const DeadDeclaration& dead : sheet.dead) {
      SCOPED_TRACE(dead.repeat);
      const TValidation stopped = Check(css);
      ASSERT_TRUE(stopped.error);
      EXPECT_EQ(stopped.error->message,
                std::string(dead.name) + " appears twice in this CSS element.");
      // The offset is into the text the editor shows: the sheet with its commas spaced.
      const std::string& shown = stopped.text ? *stopped.text : css;
      EXPECT_EQ(stopped.error->offset, shown.find(dead.repeat));
      const size_t at = css.find(dead.line);
      ASSERT_NE(at, std::string::npos);
      css.erase(at, std::string_view(dead.line).find('\n') + 1);
    }
    const TValidation first = Check(css);
    ASSERT_FALSE(first.error) << first.error->message << " at " << first.error->offset << ": "
                              << css.substr(first.error->offset, 60);
    ASSERT_TRUE(first.text);
    EXPECT_TRUE(Dialogs().Calls().empty());
    const TValidation second = Check(*first.text);
    EXPECT_FALSE(second.error);
    EXPECT_FALSE(second.text) << "a second run changed the layout";

    const std::string before = Declarations("in.css", css);
    const std::string after = Declarations("out.css", *first.text);
    ASSERT_GT(before.size(), 100u);
    EXPECT_EQ(FirstDifference(after, before), "");
  }
  MainMenu().SetChecked("MixedCase", true);
}

// Rules nested in a rule are not read: the first nested selector stops the check
// where its second word stands, in the sheet as the tab shows it (commas spaced).
// The sheet opens as the code-colouring sheet of Node.js's newer API pages does
// (Debian's own copy of those pages has no nesting).
TEST(CssRealSheetsTest, NestedRulesStopAtTheirSelector) {
  MainMenu().SetChecked("MixedCase", false);
  const std::string css =
      ":not(.dark-mode) {\n  pre code.hljs {\n    display: block;\n    overflow-x: auto;\n  }\n"
      "  code.hljs {\n    padding: 3px 5px;\n  }\n}\n";
  const TValidation result = Check(css);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->message, "Missing colon after property name pre");
  const std::string& shown = result.text ? *result.text : css;
  EXPECT_EQ(result.error->offset, shown.find("code.hljs"));
  MainMenu().SetChecked("MixedCase", true);
}

// Its inline images ("url(\"data:") make it a sheet to check and leave as it is.
TEST(CssRealSheetsTest, AMinifiedSheetWithInlineImagesStaysAsItIs) {
  const std::string css =
      InstalledFile("/usr/share/doc/libexpat1-dev/expat.html/ok.min.css", "libexpat1-dev");
  ASSERT_NE(css.find("url(\"data:"), std::string::npos);
  const TValidation result = Check(css);
  EXPECT_FALSE(result.error) << result.error->message << " at " << css.substr(result.error->offset, 80);
  EXPECT_FALSE(result.text);
  EXPECT_EQ(result.status, std::string(ValidatedStatus));
}

}  // namespace
}  // namespace quorrel::test
