// The classes of a tag by its name: the lists it is in, server controls with a
// namespace, and the names that only begin or hold a listed word.
#include <gtest/gtest.h>

#include "validate/HtmlTagLists.h"

namespace quorrel {
namespace {

TEST(HtmlTagListsTest, ClassesByName) {
  struct Case {
    const char* name;
    bool inlineTag, shortContent, voidTag;
  } cases[] = {
      {"A", true, true, false},
      {"!", false, false, true},  // shares its length and bucket with "A"
      {"B", true, true, false},
      {"X", false, false, false},
      {"P", false, true, true},
      {"IMG", true, true, true},
      {"BR", false, false, true},
      {"TT", true, true, false},
      {"SUP", true, true, false},
      {"DIV", false, true, false},
      {"TABLE", false, false, false},
      {"TEXTAREA", true, true, false},
      {"SELECTEDROWSTYLE", false, false, true},  // the longest listed name
      {"SELECTEDROWSTYLEX", false, false, false},
      {"THISNAMEISLONGERTHANANYLISTED", false, false, false},
      {"H6", false, true, false},
      {"H7", false, false, false},
      {"ASP:LABEL", true, true, false},
      {"ASP:PANEL", false, false, false},
      {"ASP:BOUNDCOLUMN", false, false, false},
      {"MYLISTITEM", false, true, false},
      {"DYNAMICFIELD", false, false, true},
      {"STATICTEXT", false, false, true},
      {"a", false, false, false},  // names are looked up in upper case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const THtmlTagClass cls = ClassifyHtmlTag(c.name, false, false);
    EXPECT_EQ(cls.inlineTag, c.inlineTag);
    EXPECT_EQ(cls.shortContent, c.shortContent);
    EXPECT_EQ(cls.voidTag, c.voidTag);
  }
}

TEST(HtmlTagListsTest, IndentAllAndSelfClosedTags) {
  const THtmlTagClass indented = ClassifyHtmlTag("IMG", true, false);
  EXPECT_FALSE(indented.inlineTag);
  EXPECT_TRUE(indented.shortContent);
  EXPECT_TRUE(indented.voidTag);
  const THtmlTagClass selfClosed = ClassifyHtmlTag("IMG", false, true);
  EXPECT_TRUE(selfClosed.inlineTag);
  EXPECT_FALSE(selfClosed.voidTag);
}

}  // namespace
}  // namespace quorrel
