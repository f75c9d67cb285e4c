// The page steps' small text searches: what stands at an index, letters in any case.
#include <gtest/gtest.h>

#include "validate/HtmlText.h"

namespace quorrel {
namespace {

TEST(HtmlTextTest, StartsAtNoCase) {
  struct Case {
    const char* text;
    size_t at;
    const char* part;
    bool expected;
  } cases[] = {
      {"<html>", 0, "<HTML", true},
      {"x<Script>", 1, "<sCRIPT", true},
      {"x<Script>", 0, "<SCRIPT", false},
      {"abc", 1, "BCD", false},  // runs past the end
      {"abc", 3, "", true},      // nothing stands anywhere up to the end
      {"abc", 4, "", false},
      {"abc", 4, "a", false},
      {"\xE9t\xE9", 0, "\xC9T\xC9", true},  // letters of the upper half
      {"\xE9", 0, "E", false},
      {"a-b", 1, "_", false},  // only letters have another case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(html::StartsAtNoCase(c.text, c.at, c.part), c.expected)
        << c.text << " " << c.at << " " << c.part;
  }
}

}  // namespace
}  // namespace quorrel
